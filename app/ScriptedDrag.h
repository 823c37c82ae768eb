#pragma once
// A finger drag from an input script: pressed on one frame, moved the next, held for its
// seconds, then let go. Positions are fractions of the screen (y down).
#include <functional>

#include "engine/math/Vec.h"

class ScriptedDrag {
public:
    /// `screen` gives the screen's size in pixels when the drag steps.
    explicit ScriptedDrag(std::function<engine::Vec2()> screen) : m_screen(std::move(screen)) {}

    /// Starts a drag (replacing one under way).
    void begin(engine::Vec2 from, engine::Vec2 to, float seconds);
    /// Once a frame, in the input step.
    void step();

private:
    std::function<engine::Vec2()> m_screen;
    bool m_active = false;
    int m_stage = 0;
    engine::Vec2 m_from, m_to;
    double m_until = 0;
};
