#pragma once
// Binds the player to the level's preset character on the level's first frame, moves the
// player to a character of a chosen side, and dresses the bound character in the skin chosen
// for its side. One in each level scene; lives with it.
#include "core/ChildOrSnack.h"
#include "core/Singleton.h"
#include "engine/scene/ComponentRegistry.h"

class BaseControl;

class SetLocalPlayer : public Singleton<SetLocalPlayer> {
public:
    static constexpr const char* kSingletonName = "SetLocalPlayer";

    /// The character bound as the player: the preset one in the level, then each new instance
    /// a skin is put on.
    engine::Ref<BaseControl> control;
    /// Keep the preset character with its own model: no skin, and a side choice keeps it.
    bool isUseThisModel = false;
    /// On binding, point the follow camera at the character and move it there at once.
    bool UseFllowNow = true;

    /// Moves the player to a character of `side` in the preset character's group (a random
    /// snake, or the first child found) and dresses it. With no character of that side there,
    /// nobody is bound.
    void SetPlayer(ChildOrSnack side);
    /// Swaps the bound character for a fresh instance of its side's chosen skin, at the same
    /// pose in the same group; the old one stays in the scene, inactive and out of the match's
    /// character list. When the skin's template cannot be made, the old character stays bound.
    virtual void ReplaceModel();

    static void describeFields(engine::Fields<SetLocalPlayer>& f);

protected:
    void start() override;

private:
    /// Sets the player flag and points the follow camera at the character.
    void Bind(BaseControl* c);
    /// The level reopened on its win panel: the side that won is bound (where the level lets
    /// the player choose), posed as a winner and framed in the close-up.
    void ShowTheWinner(bool sideChoice);
};
