#pragma once
// The window's input, read from SDL once a frame: a mouse drag counts as a touch, fingers and
// the mouse give their position in drawable pixels (what the interface is drawn in, which on a
// high-density screen is not the window's units), keys arrive by name ("w", "left", "escape"),
// and the window reports losing focus, being hidden (a browser tab) and the mobile app going
// to the background.
//
// One pointer: the first finger down is followed until it lifts, and other fingers meanwhile
// are ignored; SDL's copy of a touch as a mouse event is dropped, so a tap is counted once.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/math/Vec.h"

namespace engine {

struct InputHandlers {
    std::function<void()> quit;
    std::function<void(bool active)> focus;  ///< false on focus loss or background
    std::function<void(Vec2 px)> pointerDown, pointerMove, pointerUp;
    std::function<void(std::string_view key, bool down)> key;
};

class SdlInput {
public:
    /// Reads every pending event and calls the handlers. Needs an open window.
    void pump(const InputHandlers& handlers);

private:
    int64_t m_finger = -1;  ///< the finger the pointer follows, -1 for none
};

/// WASD and the arrow keys drive the joystick on a desktop.
class KeyboardStick {
public:
    static KeyboardStick& get();
    /// Returns true when the key is one of the stick's.
    bool onKey(std::string_view key, bool down);
    void reset() { m_held = 0; }

private:
    unsigned m_held = 0;  ///< bits: up, down, left, right
};

}  // namespace engine
