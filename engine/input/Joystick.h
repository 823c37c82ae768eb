#pragma once
// The on-screen joystick's value: a 2D direction (x right, y up, length up to 1). Listeners
// hear every change of value; a value that does not change is not reported again. The drawn
// joystick, the keyboard and the input script all feed it.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Object.h"

namespace engine {

class Joystick {
public:
    static Joystick& get();

    Vec2 value() const { return m_value; }
    void setValue(Vec2 v);
    /// Holds a direction for `seconds` of unscaled time, then lets go (the input script).
    void hold(Vec2 v, double seconds);
    /// Lets a held direction go once its time is up. Called in the input phase.
    void tick(double unscaledNow);

    /// Listeners are keyed by their owner; one per owner.
    void addListener(const Object* owner, std::function<void(Vec2)> fn);
    void removeListener(const Object* owner);
    void reset();

private:
    struct Listener {
        ObjectId owner;
        std::function<void(Vec2)> fn;
    };
    std::vector<Listener> m_listeners;
    Vec2 m_value{};
    double m_holdUntil = -1;
    double m_now = 0;
    bool m_dispatching = false;
};

/// Keys pressed this frame, by name ("l", "escape"): the input script and, later, the window.
class Keyboard {
public:
    static Keyboard& get();
    void press(std::string_view key);
    bool getKeyDown(std::string_view key) const;
    /// Forgets the frame's presses. Called at the frame's end, so that keys a window reads
    /// between frames (before the input phase) count in the next one.
    void endFrame() { m_count = 0; }
    void reset() { m_count = 0; }

private:
    static constexpr int kMax = 8;
    char m_keys[kMax][16]{};
    int m_count = 0;
};

}  // namespace engine
