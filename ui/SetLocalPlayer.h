#pragma once
// Binds the player to the level's preset character on the level's first frame. Skins, the
// side choice and the markers build on it.
#include "core/Singleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "match/ChildOrSnack.h"

class BaseControl;

class SetLocalPlayer : public Singleton<SetLocalPlayer> {
public:
    static constexpr const char* kSingletonName = "SetLocalPlayer";

    engine::Ref<BaseControl> control;
    bool isUseThisModel = false;
    bool UseFllowNow = true;

    /// The side asked for on the command line; applied where the level offers a choice.
    static inline ChildOrSnack PreferredSide = ChildOrSnack::None;
    /// Moves the player to a character of `side` in the preset character's group.
    void SetPlayer(ChildOrSnack side);

    static void describeFields(engine::Fields<SetLocalPlayer>& f);

protected:
    void start() override;

private:
    /// Sets the player flag and points the follow camera at the character.
    void Bind(BaseControl* c);
};
