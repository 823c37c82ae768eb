#pragma once
// The floating joystick: its object is the area that takes touches. A touch inside it puts the
// joystick's base there; dragging moves the knob within `radius` of the base's centre and
// reports the direction (x right, y up, length 0..1) to engine::Joystick. Letting go hides the
// base and reports (0, 0).
//
// The drawn parts are the descendants named "Base" and "Knob" (the knob may sit inside the
// base or beside it); when the template has none, plain ones are made on first wake. Where the
// base would cover the keep-clear rectangle (what the thumb steers, set by its user every
// frame) both are drawn faint, so that the thumb never hides what it steers.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

template <class T>
class Fields;
class RectTransform;

class OnScreenJoystick final : public Component {
public:
    static constexpr const char* kBaseSprite = "Sprites/JoystickBase";
    static constexpr const char* kKnobSprite = "Sprites/JoystickKnob";

    static void describeFields(Fields<OnScreenJoystick>& f);

    /// How far the knob may go from the base's centre, in canvas units.
    float radius() const { return m_radius; }
    void setRadius(float r) { m_radius = r; }

    /// A touch at `canvasPos` (the canvas this object is on). Takes it when the joystick is
    /// active and the point is inside its area; returns whether it did.
    bool pointerDown(Vec2 canvasPos);
    void pointerMove(Vec2 canvasPos);
    void pointerUp();
    /// Whether a touch is being dragged now.
    bool active() const { return m_active; }
    /// The direction reported last (x right, y up, length 0..1).
    Vec2 direction() const { return m_direction; }
    /// What the drawing keeps clear of, in canvas units; an empty rectangle keeps nothing.
    void setKeepClear(const Rect& canvasRect);
    /// Whether the drawing is faint now (over the keep-clear rectangle).
    bool faint() const { return m_faint; }
    /// How much of the parts' own opacity is left when faint.
    static constexpr float kFaint = 0.25f;

protected:
    void awake() override;
    void onDisable() override;

private:
    void findParts();
    void place(Vec2 knobOffset);
    void show(bool on);
    void fade();

    float m_radius = 150.0f;
    Ref<GameObject> m_base;
    Ref<GameObject> m_knob;
    bool m_active = false;
    Vec2 m_origin{};  ///< where the touch went down, in this object's local frame
    Vec2 m_direction{};
    Rect m_keepClear{};
    bool m_faint = false;
    float m_baseAlpha = 1, m_knobAlpha = 1;  ///< the parts' own opacity
};

}  // namespace engine
