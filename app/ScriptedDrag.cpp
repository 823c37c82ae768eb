/*
 * Plays a drag as pointer events: begin() arms it, then successive step() calls send the press,
 * the move and, once the time is up, the release.
 */
#include "app/ScriptedDrag.h"

#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"

void ScriptedDrag::begin(engine::Vec2 from, engine::Vec2 to, float seconds) {
    m_active = true;
    m_stage = 0;
    m_from = from;
    m_to = to;
    // Counted from begin(), not from the press; even zero seconds take three steps.
    m_until = engine::Time::unscaledTime() + seconds;
}

void ScriptedDrag::step() {
    if (!m_active) return;
    const engine::Vec2 s = m_screen();
    auto px = [s](engine::Vec2 f) { return engine::Vec2{f.x * s.x, f.y * s.y}; };
    auto& ui = engine::UiRenderer::get();
    if (m_stage == 0) {
        ui.pointerDown(px(m_from));
        m_stage = 1;
    } else if (m_stage == 1) {
        ui.pointerMove(px(m_to));
        m_stage = 2;
    } else if (engine::Time::unscaledTime() >= m_until - 1e-9) {
        ui.pointerUp(px(m_to));
        m_active = false;
    }
}
