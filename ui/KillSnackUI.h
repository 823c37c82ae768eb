#pragma once
// The floating counter of a podium duel: a label over one of the two competing children that
// counts the snakes it eats. The label over the player's child takes slot 0 of the ranking, the
// one over the rival (a child whose object's name holds "New") slot 1; the match controller
// compares the two when the duel ends. Invisible for the first second of play, then it fades in.

#include "core/MyTimer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
class BaseControl;

class KillSnackUI : public engine::Component {
public:
    /// The character the label follows and counts for (set in the level).
    engine::Ref<engine::GameObject> fllowObject;
    static void describeFields(engine::Fields<KillSnackUI>& f);

    /// The label in slot 0 (the player's) or 1 (the rival's), or null: the run's, filled by the
    /// labels themselves on every podium level.
    static KillSnackUI* InSlot(int slot);
    /// Snakes eaten by the followed character.
    int KillSize() const { return m_killSize; }
    void SetKillSize(int value);

    void OnEatSnake(BaseControl* eater, BaseControl* eaten);

    static constexpr float kLift = 2.2f;
    static constexpr float kShownAlpha = 0.9f;
    static constexpr float kFadeInAfter = 1.0f;
    static constexpr float kFollowPlayerAfter = 0.1f;
    static constexpr const char* kRivalMark = "New";

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    /// The followed character is known for the first time: the flag label shows who it is.
    /// `player` says whether it is the player's label.
    virtual void OnFollow(BaseControl* character, bool player) {
        (void)character;
        (void)player;
    }

private:
    engine::Text* value = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    MyTimer myTimer{kFadeInAfter};
    int m_killSize = 0;
    bool m_listening = false;
};
