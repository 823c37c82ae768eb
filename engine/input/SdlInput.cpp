/*
 * Drains SDL's event queue and turns each event of interest into a call on the caller's handlers,
 * skipping handlers that are not set. Mouse and touch end up as one pointer in drawable pixels,
 * and window and app changes as one focus flag. KeyboardStick works from key names in the same
 * lower-case form: it remembers which direction keys are down and feeds the resulting direction to
 * the shared Joystick.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <string>

#include "engine/input/Joystick.h"

namespace engine {

namespace {
// Key names as the game and the input script write them: lower case, SDL's words.
void KeyName(SDL_Keycode k, char* out, size_t cap) {
    const char* n = SDL_GetKeyName(k);
    size_t i = 0;
    // Stops one short of cap to leave room for the terminator; a longer name is cut. The unsigned
    // char cast matters because tolower is undefined for negative values, which bytes of non-ASCII
    // names can be.
    for (; n[i] && i + 1 < cap; ++i) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(n[i])));
    out[i] = 0;
}

// From the window's units to its drawable pixels (a ratio of 1 but on high-density screens).
Vec2 ToDrawable(Uint32 windowId, float x, float y) {
    SDL_Window* win = SDL_GetWindowFromID(windowId);
    if (!win) return {x, y};
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(win, &w, &h);
    SDL_GL_GetDrawableSize(win, &dw, &dh);
    // Guards the division below, and keeps the point as it is when a size is unknown. With a
    // window 800 wide and a drawable 1600 wide, x = 100 becomes 200.
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return {x, y};
    return {x * static_cast<float>(dw) / static_cast<float>(w), y * static_cast<float>(dh) / static_cast<float>(h)};
}
}  // namespace

void SdlInput::pump(const InputHandlers& h) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (h.quit) h.quit();
                break;
            case SDL_WINDOWEVENT:
                // One change can bring several of these events, such as a minimised window that
                // also loses focus, so the focus handler must accept the same value twice in a
                // row.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && h.focus) h.focus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && h.focus) h.focus(true);
                // A browser tab put behind another, or a minimised window.
                if ((e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
                    h.focus)
                    h.focus(false);
                if ((e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) && h.focus)
                    h.focus(true);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (h.focus) h.focus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (h.focus) h.focus(true);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report touches as mouse events under SDL_TOUCH_MOUSEID. They are
                // skipped here because the finger cases handle them; otherwise one tap would count
                // twice.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && h.pointerDown)
                    h.pointerDown(
                        ToDrawable(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Only drags with the left button held are passed on, not hovering.
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK) && h.pointerMove)
                    h.pointerMove(
                        ToDrawable(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && h.pointerUp)
                    h.pointerUp(
                        ToDrawable(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the pointer until it lifts.
                const int64_t finger = static_cast<int64_t>(e.tfinger.fingerId);
                // A negative m_finger means no finger is followed. If finger 5 goes down and then
                // 6, only 5 is heard; once 5 lifts, 6 stays ignored until it is lifted and put
                // down again.
                if (e.type == SDL_FINGERDOWN && m_finger < 0) m_finger = finger;
                if (finger != m_finger) break;
                if (e.type == SDL_FINGERUP) m_finger = -1;
                // Fingers come in window fractions; the game works in drawable pixels.
                int w = 0, hgt = 0;
                if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GL_GetDrawableSize(win, &w, &hgt);
                Vec2 p{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(hgt)};
                // Binds a reference to the chosen handler, so the handler is not copied.
                auto& fn = e.type == SDL_FINGERDOWN ? h.pointerDown
                           : e.type == SDL_FINGERUP ? h.pointerUp
                                                    : h.pointerMove;
                if (fn) fn(p);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Key repeats are dropped, so a held key is reported down once. The name buffer
                // ends with this case; a handler must not keep a view of it.
                if (e.key.repeat) break;
                char name[32];
                KeyName(e.key.keysym.sym, name, sizeof name);
                if (h.key) h.key(name, e.type == SDL_KEYDOWN);
                break;
            }
            default: break;
        }
    }
}

KeyboardStick& KeyboardStick::get() {
    static KeyboardStick k;
    return k;
}

bool KeyboardStick::onKey(std::string_view key, bool down) {
    unsigned bit = 0;
    if (key == "w" || key == "up")
        bit = 1;
    else if (key == "s" || key == "down")
        bit = 2;
    else if (key == "a" || key == "left")
        bit = 4;
    else if (key == "d" || key == "right")
        bit = 8;
    if (!bit) return false;
    // One bit per direction: 1 up, 2 down, 4 left, 8 right. Holding up and then right gives 9;
    // letting up go leaves 8.
    m_held = down ? (m_held | bit) : (m_held & ~bit);
    Vec2 v{((m_held & 8) ? 1.0f : 0.0f) - ((m_held & 4) ? 1.0f : 0.0f),
           ((m_held & 1) ? 1.0f : 0.0f) - ((m_held & 2) ? 1.0f : 0.0f)};
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    // Opposite keys cancel to zero, which must not be divided by. Up with right is (1, 1), scaled
    // to about (0.71, 0.71) so that diagonals are no stronger than straight directions.
    if (len > 1e-6f) v = {v.x / len, v.y / len};
    // This also ends a running Joystick hold, even when the value is unchanged and listeners hear
    // nothing.
    Joystick::get().setValue(v);
    return true;
}

}  // namespace engine
