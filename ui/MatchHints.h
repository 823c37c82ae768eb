#pragma once
// The HUD's hints, and when they show:
//  - the goal of the side ("Find the snakes and eat them all!", "Run and hide under the
//    furniture!", on a podium level "Eat more snakes than anyone!"): on the start screen and
//    at the start of the match, gone once the player's character has moved a step (it would
//    otherwise cover the room for the whole match);
//  - the flip: the first time that the player's child stands next to a piece a snake hides
//    under, how to flip it; it stays until the player's first flip. It is learned for good
//    (saved) once it has been on screen long enough to read, not before.
// One bubble at a time: while the tutorial shows one, these wait; each stands where it covers
// neither the player nor the snakes (HintSlot).
// Each showing and hiding is an event-log record {"type": "hint", "op": "show"|"hide", "name"}.
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Object.h"
#include "ui/HintSlot.h"

class BaseControl;
class GameManager;
namespace engine {
class GameObject;
}

class MatchHints {
public:
    /// The hint widgets (any may be missing).
    void Bind(engine::GameObject* runAway, engine::GameObject* eatThem, engine::GameObject* eatMore,
              engine::GameObject* flip);
    /// A fresh level: the goal hint shows again, the flip hint waits.
    void Reset();
    /// Play: from here a step of the player's character takes the goal hint away.
    void OnPlay(const BaseControl* player);
    /// Every frame of the HUD; `guideUp`: the tutorial shows a bubble now.
    void Update(GameManager& gm, BaseControl* player, bool podium, bool guideUp, float dt);
    /// The player's child has flipped a piece: the flip hint has done its work.
    void OnPlayerFlip();

    /// Metres the player's character moves before the goal hint goes.
    static constexpr float kStep = 0.3f;
    /// How close (metres, to the hiding box's edge) the child stands for the flip hint.
    static constexpr float kNear = 0.9f;
    /// Seconds on screen after which the flip hint counts as read (and learned).
    static constexpr float kFlipReadSeconds = 2.5f;

private:
    void Show(engine::GameObject* hint, std::string_view name, bool shown);
    bool NearHiddenSnake(GameManager& gm, const BaseControl& child) const;
    void Place(engine::GameObject* hint);

    engine::Ref<engine::GameObject> m_runAway, m_eatThem, m_eatMore, m_flip;
    bool m_playing = false;   ///< Play was pressed
    bool m_goalGone = false;  ///< the player has moved: no goal hint for the rest of the level
    engine::Vec3 m_from;      ///< where the player stood at Play
    bool m_flipUp = false;    ///< the flip hint is on (shown, or waiting behind a tutorial bubble)
    bool m_flipDone = false;  ///< the player flipped this level: no flip hint again
    float m_flipRead = 0;     ///< seconds the flip hint has been on screen
    HintSlot::Slot m_slot = HintSlot::Upper;
    std::vector<HintSlot::Box> m_boxes;  ///< reused every frame
};
