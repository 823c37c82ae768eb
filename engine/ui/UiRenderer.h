#pragma once
// Draws the interface and routes the pointer to its widgets. Each canvas is laid out at its
// reference resolution and scaled to the screen height (a portrait column centred in a
// landscape window; fitted to the width too when the window is narrower than that). An
// unfilled image turned about z (its local rotation) is drawn turned about its pivot; what is
// below it is not turned, and taps ignore turns.
//
// Canvases draw in ascending sorting order, then in creation order; inside a canvas objects
// draw in hierarchy order, so later siblings and children lie on top. A canvas nested in
// another one draws in its own turn, not with its parent. A widget's localScale scales its
// rectangle, and everything below it, about its pivot.
//
// One pointer at a time. A press goes to the topmost widget under it whose fading groups all
// take input; a Button or Toggle under the pointer wins over the floating joystick even when
// the joystick's area lies above it.
//
// A ScrollRect clips what lies below it to its own rectangle (what falls outside is not drawn
// and takes no taps), and a press inside it that moves more than a few pixels drags its
// content along the axes it allows, kept within the content's extent, instead of pressing.
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Batch2D;
class Canvas;
class GameObject;
class InputField;
class OnScreenJoystick;
class ScrollRect;
class Selectable;

class UiRenderer {
public:
    static UiRenderer& get();

    /// How a canvas of `reference` size lands on a screen: canvas unit -> pixels, and where the
    /// canvas's top-left corner lands (pixels, y down).
    struct Fit {
        float scale = 1;
        float offsetX = 0;
        float offsetY = 0;
    };
    static Fit fit(Vec2 reference, int screenW, int screenH);

    /// Canvas units (y up, origin lower-left) to screen pixels (y down, origin top-left).
    static Vec2 screenToCanvas(const Canvas& canvas, Vec2 px, int screenW, int screenH);
    static Rect canvasToScreen(const Canvas& canvas, const Rect& r, int screenW, int screenH);
    static Rect canvasToScreen(Vec2 reference, const Rect& r, int screenW, int screenH);

    /// The object's rectangle as drawn, in canvas units: RectTransform::worldRect with the
    /// localScale of the object and of its parents applied about their pivots.
    static Rect drawnRect(const GameObject& object);
    /// The object's drawn rectangle in screen pixels (top-left origin); the default canvas
    /// size when it has no Canvas above.
    static Rect screenRect(const GameObject& object, int screenW, int screenH);

    /// The part of an image drawn at `fill` (screen pixels, y down; uv with v = 0 at the top
    /// of the sprite). Horizontal keeps the left part, Vertical the bottom part; the other
    /// methods leave both untouched (Radial360 is cut by the batch).
    struct Cropped {
        Rect rect;
        Rect uv;
    };
    static Cropped cropFill(const Rect& screen, FillMethod method, float fill);

    /// Draws every active canvas. Also remembers the screen size for the pointer calls.
    void draw(Batch2D& batch, int screenW, int screenH);
    /// The screen size the pointer calls convert with until the next draw (headless runs, tests).
    void setScreenSize(int screenW, int screenH);
    int screenWidth() const { return m_screenW; }
    int screenHeight() const { return m_screenH; }

    /// The topmost object under the pointer that takes taps (an Image that is a raycast target
    /// or a widget), or null. The joystick's area counts too.
    GameObject* hitTest(Vec2 screenPx);

    /// Returns whether the interface took the pointer: a widget, the joystick, or an image
    /// that stops taps (what is below it, the 3D view included, does not get it).
    bool pointerDown(Vec2 screenPx);
    void pointerMove(Vec2 screenPx);
    /// Clicks the pressed Button, flips the pressed Toggle or starts editing the pressed
    /// InputField when released over it. Returns whether the interface had the pointer.
    bool pointerUp(Vec2 screenPx);
    /// A key pressed in the window: typed into the field being edited, if any (a press anywhere
    /// else ends its editing). Returns whether the field took it.
    bool typeKey(std::string_view key);
    /// Forgets the pointer without clicking (scene change, tests).
    void cancelPointer();
    /// The pointer is pressed, wherever it went down (the interface, the joystick or the 3D view).
    bool isPointerDown() const { return m_touching; }
    /// A pointer held down that nothing took (it went down on the 3D view, or on a joystick that
    /// was hidden then) is taken as a touch that went down where it did and has moved to where it
    /// is now: a joystick that appears under a held finger steers at once. Returns whether a
    /// joystick took it.
    bool offerHeldPointer();

    /// The widget held down now (tinted while the pointer is over it), or null.
    Selectable* pressed() const;

private:
    UiRenderer() = default;

    struct Hit {
        GameObject* object = nullptr;          ///< topmost target, the joystick's area left out
        Selectable* widget = nullptr;          ///< the widget that target belongs to
        OnScreenJoystick* joystick = nullptr;  ///< a joystick area above `object`, if any
        GameObject* joystickObject = nullptr;
        Canvas* canvas = nullptr;
        Canvas* joystickCanvas = nullptr;
    };

    void collectCanvases();
    Hit findHit(Vec2 screenPx);
    bool pressedIsUnderPointer(Vec2 screenPx) const;
    void dragSlider(Vec2 screenPx);

    std::vector<Canvas*> m_canvases;
    int m_screenW = 1080;
    int m_screenH = 1920;

    Ref<Selectable> m_pressed;
    Ref<InputField> m_editing;
    Ref<OnScreenJoystick> m_joystick;
    Ref<Canvas> m_joystickCanvas;
    bool m_pointerHeld = false;
    bool m_touching = false;
    bool m_pressedInside = false;
    Vec2 m_pointerAt{};  ///< where the pointer is now (screen pixels), while it is down
    Vec2 m_downAt{};     ///< where it went down
    // A press inside a scroll view: past a few pixels it drags the content instead of pressing.
    Ref<ScrollRect> m_scroll;
    Vec2 m_scrollFrom{}, m_scrollLast{};
    bool m_scrolling = false;
};

}  // namespace engine
