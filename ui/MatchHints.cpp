/*
 * Decides each frame which hint widgets are on, from the player's side, its movement and the
 * hidden snakes nearby. Reset prepares a level, OnPlay marks where the player stood, and Update
 * then derives the goal hint afresh and runs the flip hint as a small countdown. Widget changes go
 * through Show, which also logs them.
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
    m_flipLeft = -1;
    // Only the flip is hidden here; the next Update sets the goal hints from the cleared flags.
    Show(m_flip.get(), "Flip", false);
}

void MatchHints::OnPlay(const BaseControl* player) {
    m_playing = true;
    if (player) m_from = player->transform().position();
}

void MatchHints::Show(engine::GameObject* hint, std::string_view name, bool shown) {
    // Update asks every frame, so this test limits switching and logging to real changes.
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
        const float hx = std::fabs(v->size.x * s.x) * 0.5f, hz = std::fabs(v->size.z * s.z) * 0.5f;
        // Distance to the box's edge on each axis, 0 within its extent. With a half width of 1 and
        // the child 1.5 from the centre along x alone, dx is 0.5, and 0.25 is within 0.81, so it
        // is near.
        const float dx = std::max(std::fabs(p.x - c0.x) - hx, 0.0f), dz = std::max(std::fabs(p.z - c0.z) - hz, 0.0f);
        if (dx * dx + dz * dz <= kNear * kNear) return true;
    }
    return false;
}

void MatchHints::Update(GameManager& gm, BaseControl* player, bool podium, float dt) {
    // 1. The goal: the side's own, until the player's first step after Play.
    if (m_playing && !m_goalGone && player) {
        const engine::Vec3 d = player->transform().position() - m_from;
        // Height is ignored. A move of 0.2 by 0.25 gives 0.1025, past the 0.09 limit, so the hint
        // goes.
        if (d.x * d.x + d.z * d.z >= kStep * kStep) m_goalGone = true;
    }
    const bool goal = !m_goalGone && player;
    const bool snake = player && player->IsSnack();
    // The three conditions exclude one another, and podium outranks the side, so at most one goal
    // hint is wanted.
    Show(m_eatMore.get(), "EatMoreSnacks", goal && podium);
    Show(m_runAway.get(), "RunAway", goal && !podium && snake);
    Show(m_eatThem.get(), "EatThem", goal && !podium && !snake);

    // 2. The flip, once ever, to a child in a running match.
    if (m_flipLeft >= 0) {
        m_flipLeft -= dt;
        // Losing the player does not end the hint by itself; the time still does.
        if (m_flipLeft < 0 || (player && player->IsCharge.Value()) || gm.IsGameOver()) {
            m_flipLeft = -1;
            Show(m_flip.get(), "Flip", false);
        }
        return;
    }
    if (!m_flip.get() || !player || snake || !m_playing || gm.IsGameOver() || gm.GameSpeed() <= 0) return;
    // The saved flag is tested first, so the snakes are searched only until the hint has been
    // seen.
    if (GameData::GetFlipHintSeen() != 0 || !NearHiddenSnake(gm, *player)) return;
    // Saved on showing, not on finishing, so a hint cut short does not return.
    GameData::SetFlipHintSeen(1);
    m_flipLeft = kFlipSeconds;
    Show(m_flip.get(), "Flip", true);
}
