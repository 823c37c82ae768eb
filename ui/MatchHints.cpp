/*
 * Decides each frame which HUD hint is visible and where it stands. Update handles the goal hint
 * first and the flip hint second, and the flip hint can start only after the goal hint is gone for
 * good, so the two never share the screen. OnPlay records the position from which the first step
 * is measured, OnPlayerFlip ends the flip hint, and Reset rearms everything for a level.
 * Visibility changes go through Show, which also logs them.
 */
#include "ui/MatchHints.h"

#include <algorithm>
#include <cmath>

#include "characters/BaseControl.h"
#include "characters/SnackControl.h"
#include "engine/log/EventLog.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "match/GameData.h"
#include "match/GameManager.h"

void MatchHints::Bind(engine::GameObject* runAway, engine::GameObject* eatThem, engine::GameObject* eatMore,
                      engine::GameObject* flip) {
    m_runAway = runAway;
    m_eatThem = eatThem;
    m_eatMore = eatMore;
    m_flip = flip;
}

void MatchHints::Reset() {
    m_playing = false;
    m_goalGone = false;
    m_flipUp = false;
    m_flipDone = false;
    m_flipRead = 0;
    // Hidden by hand, because Update leaves the flip widget alone once m_flipUp is false. The goal
    // widgets need no such care: Update sets them each frame.
    Show(m_flip.get(), "Flip", false);
}

void MatchHints::OnPlayerFlip() {
    // Set even when the hint was not up: this level then goes without it, but nothing is saved, so
    // a later level can still teach the flip.
    m_flipDone = true;
    if (!m_flipUp) return;
    m_flipUp = false;
    Show(m_flip.get(), "Flip", false);
    GameData::SetFlipHintSeen(1);
}

void MatchHints::Place(engine::GameObject* hint) {
    // A hidden hint returns before the boxes are gathered, so Update can call this for each
    // widget.
    if (!hint || !hint->activeSelf()) return;
    HintSlot::Gather(m_boxes);
    m_slot = HintSlot::Choose(m_boxes, m_slot);
    HintSlot::Place(*hint, m_slot);
}

void MatchHints::OnPlay(const BaseControl* player) {
    m_playing = true;
    if (player) m_from = player->transform().position();
}

void MatchHints::Show(engine::GameObject* hint, std::string_view name, bool shown) {
    // Does nothing when the state already fits, so calls made each frame log only real changes.
    if (!hint || hint->activeSelf() == shown) return;
    hint->setActive(shown);
    if (auto& log = engine::EventLog::get(); log.enabled())
        log.write("hint", engine::Json{{"op", shown ? "show" : "hide"}, {"name", name}});
}

bool MatchHints::NearHiddenSnake(GameManager& gm, const BaseControl& child) const {
    const engine::Vec3 p = child.transform().position();
    for (BaseControl* c : gm.SnackList()) {
        auto* snake = dynamic_cast<SnackControl*>(c);
        if (!snake || !snake->gameObject().activeInHierarchy() || !snake->IsHiding()) continue;
        const engine::NavMeshModifierVolume* v = snake->OcclusionLayer().Value();
        if (!v) continue;
        // The hiding box on the floor, as the hide test sees it; how far the child is from it.
        const engine::Transform& t = v->transform();
        const engine::Vec3 s = t.lossyScale(), c0 = t.position() + v->center;
        // Half extents, made positive so that a mirrored scale does not turn the box inside out.
        const float hx = std::fabs(v->size.x * s.x) * 0.5f, hz = std::fabs(v->size.z * s.z) * 0.5f;
        // Distance beyond the box edge on each axis, 0 within it. With half extents 1 and 0.5, a
        // child 1.6 and 0.4 from the centre gets 0.6 and 0, and 0.36 is within 0.81, so it is
        // near. At 1.8 and 1.2 it gets 0.8 and 0.7, and 1.13 is too far.
        const float dx = std::max(std::fabs(p.x - c0.x) - hx, 0.0f), dz = std::max(std::fabs(p.z - c0.z) - hz, 0.0f);
        if (dx * dx + dz * dz <= kNear * kNear) return true;
    }
    return false;
}

void MatchHints::Update(GameManager& gm, BaseControl* player, bool podium, bool guideUp, float dt) {
    // 1. The goal: the side's own, until the player's first step after Play.
    if (m_playing && !m_goalGone && player) {
        // Only movement across the floor counts. Moving 0.2 on both axes gives 0.08, below the
        // 0.09 needed; 0.25 and 0.2 give 0.1025 and end the hint.
        const engine::Vec3 d = player->transform().position() - m_from;
        if (d.x * d.x + d.z * d.z >= kStep * kStep) m_goalGone = true;
    }
    // A tutorial bubble hides the goal only for the time being, whereas m_goalGone lasts until
    // Reset. Before Play the goal shows as well, since no step is counted yet.
    const bool goal = !m_goalGone && player && !guideUp;
    const bool snake = player && player->IsSnack();
    Show(m_eatMore.get(), "EatMoreSnacks", goal && podium);
    Show(m_runAway.get(), "RunAway", goal && !podium && snake);
    Show(m_eatThem.get(), "EatThem", goal && !podium && !snake);
    Place(m_eatMore.get());
    Place(m_runAway.get());
    Place(m_eatThem.get());

    // 2. The flip, to a child in a running match, until the player's first flip.
    if (m_flipUp) {
        if (gm.IsGameOver() || !player || snake) {
            // Gone with the match: learned only if it was up long enough to read.
            m_flipUp = false;
            Show(m_flip.get(), "Flip", false);
            if (m_flipRead >= kFlipReadSeconds) GameData::SetFlipHintSeen(1);
            return;
        }
        // Behind a tutorial bubble it waits, and its reading time with it.
        Show(m_flip.get(), "Flip", !guideUp);
        // Returns before the time is added, so seconds spent behind the bubble do not count as
        // reading.
        if (guideUp) return;
        m_flipRead += dt;
        Place(m_flip.get());
        return;
    }
    // With a player present and no bubble up, a false goal means that the first step has been
    // made. A GameSpeed of 0 also keeps the hint from starting.
    if (!m_flip.get() || !player || snake || !m_playing || m_flipDone || guideUp || goal || gm.IsGameOver() ||
        gm.GameSpeed() <= 0)
        return;
    // The walk over the snakes comes last, and is skipped once the hint has been learned.
    if (GameData::GetFlipHintSeen() != 0 || !NearHiddenSnake(gm, *player)) return;
    m_flipUp = true;
    m_flipRead = 0;
    Show(m_flip.get(), "Flip", true);
    Place(m_flip.get());
}
