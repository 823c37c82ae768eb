/*
 * Turns one dragged touch into a direction and draws the base and knob that show it. pointerDown
 * records where the touch landed and starts the drag, pointerMove measures from that point, and
 * pointerUp ends it; move and up do nothing without a drag in progress. Each of the three, when it
 * acts, passes the current direction to the shared Joystick, so the value returns to zero on
 * release or when the component is disabled mid-drag. The parts are hidden between drags.
 */
#include "engine/ui/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/input/Joystick.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Depth-first search: a child is tested before its own descendants, and those before its next
// sibling. Inactive objects count too, which matters because the parts are inactive between
// touches.
GameObject* findDescendant(const GameObject& o, std::string_view name) {
    for (const Transform* t : o.transform().children()) {
        GameObject& c = t->gameObject();
        if (c.isDestroying()) continue;
        if (c.name() == name) return &c;
        if (GameObject* deeper = findDescendant(c, name)) return deeper;
    }
    return nullptr;
}

GameObject* makePart(GameObject& parent, const char* name, const char* sprite, float size) {
    GameObject* o = SceneManager::get().createObject(name, &parent.transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->setSizeDelta({size, size});
    auto* image = o->addComponent<Image>();
    image->setSprite(sprite);
    image->setRaycastTarget(false);  // the area takes the touches, not the drawing
    return o;
}

// Pins a part's pivot at `p` of its parent's lower-left corner; a part without a size gets one.
void pin(GameObject& part, Vec2 p, float defaultSize) {
    auto* rt = part.getComponent<RectTransform>();
    if (!rt) rt = part.addComponent<RectTransform>();
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0.5f, 0.5f});
    rt->setAnchoredPosition(p);
    // Both anchors coincide, so sizeDelta is the size itself and can be tested for a missing one.
    if (rt->sizeDelta().x <= 0.0f || rt->sizeDelta().y <= 0.0f) rt->setSizeDelta({defaultSize, defaultSize});
}

}  // namespace

void OnScreenJoystick::describeFields(Fields<OnScreenJoystick>& f) { f.add("radius", &OnScreenJoystick::m_radius); }

void OnScreenJoystick::awake() {
    findParts();
    show(false);
}

void OnScreenJoystick::onDisable() {
    // A panel hidden mid-drag must not leave the player walking.
    if (m_active) pointerUp();
}

void OnScreenJoystick::findParts() {
    GameObject& self = gameObject();
    GameObject* base = findDescendant(self, "Base");
    GameObject* knob = findDescendant(self, "Knob");
    if (!base) base = makePart(self, "Base", kBaseSprite, m_radius * 2.0f);
    if (!knob) knob = makePart(*base, "Knob", kKnobSprite, m_radius);
    m_base = base;
    m_knob = knob;
    if (auto* i = base->getComponent<Image>()) m_baseAlpha = i->color().a;
    if (auto* i = knob->getComponent<Image>()) m_knobAlpha = i->color().a;
}

void OnScreenJoystick::setKeepClear(const Rect& canvasRect) {
    m_keepClear = canvasRect;
    // Outside a drag the rectangle is only stored; pointerDown applies it when the parts appear.
    if (m_active) fade();
}

void OnScreenJoystick::fade() {
    GameObject* base = m_base.get();
    if (!base) return;
    // The base's disc against the rectangle: the nearest point of the rectangle to its centre.
    const Rect b = RectTransform::worldRect(*base);
    const float r = std::min(b.width, b.height) * 0.5f;
    const Vec2 c = b.center();
    const Rect& k = m_keepClear;
    bool over = false;
    if (k.width > 0 && k.height > 0) {
        // Clamping the centre to the rectangle gives its nearest point, or the centre itself when
        // it lies inside, at distance 0. For a base 300 wide and high, r is 150: a nearest point
        // 100 away fades it, one exactly 150 away does not.
        const float nx = std::clamp(c.x, k.x, k.xMax()), ny = std::clamp(c.y, k.y, k.yMax());
        over = (nx - c.x) * (nx - c.x) + (ny - c.y) * (ny - c.y) < r * r;
    }
    m_faint = over;
    auto setAlpha = [](GameObject* o, float a) {
        if (auto* i = o ? o->getComponent<Image>() : nullptr) {
            Color col = i->color();
            col.a = a;
            i->setColor(col);
        }
    };
    setAlpha(base, m_baseAlpha * (over ? kFaint : 1.0f));
    setAlpha(m_knob.get(), m_knobAlpha * (over ? kFaint : 1.0f));
}

bool OnScreenJoystick::pointerDown(Vec2 canvasPos) {
    if (!isActiveAndEnabled() || !CanvasGroup::allowsInput(gameObject())) return false;
    const Rect area = RectTransform::worldRect(gameObject());
    if (!area.contains(canvasPos)) return false;
    if (!m_base || !m_knob) findParts();
    m_active = true;
    m_origin = {canvasPos.x - area.x, canvasPos.y - area.y};
    // m_origin must be set before this, and the base pinned before fade(), which reads the base's
    // rectangle.
    place({});
    show(true);
    fade();
    m_direction = {};
    Joystick::get().setValue(m_direction);
    return true;
}

void OnScreenJoystick::pointerMove(Vec2 canvasPos) {
    if (!m_active) return;
    const Rect area = RectTransform::worldRect(gameObject());
    Vec2 d{canvasPos.x - area.x - m_origin.x, canvasPos.y - area.y - m_origin.y};
    // 1 replaces a radius of zero or less, which would divide by zero or flip the direction.
    const float r = m_radius > 0.0f ? m_radius : 1.0f;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // With radius 150, a drag of (300, 0) is cut to (150, 0) and reported as (1, 0); a drag of
    // (90, 120) has length 150, stays uncut and reports (0.6, 0.8).
    if (len > r) {
        d.x *= r / len;
        d.y *= r / len;
    }
    place(d);
    m_direction = {d.x / r, d.y / r};
    Joystick::get().setValue(m_direction);
}

void OnScreenJoystick::pointerUp() {
    if (!m_active) return;
    m_active = false;
    m_direction = {};
    show(false);
    Joystick::get().setValue(m_direction);
}

void OnScreenJoystick::place(Vec2 knobOffset) {
    GameObject* base = m_base.get();
    GameObject* knob = m_knob.get();
    // The base goes first, since a knob inside it is placed from the base's size.
    if (base) pin(*base, m_origin, m_radius * 2.0f);
    if (!knob) return;
    if (base && knob->transform().parent() == &base->transform()) {
        // Inside the base: offset from the base's centre.
        const Rect b = RectTransform::worldRect(*base);
        pin(*knob, {b.width * 0.5f + knobOffset.x, b.height * 0.5f + knobOffset.y}, m_radius);
    } else {
        pin(*knob, {m_origin.x + knobOffset.x, m_origin.y + knobOffset.y}, m_radius);
    }
}

void OnScreenJoystick::show(bool on) {
    if (GameObject* base = m_base.get()) base->setActive(on);
    if (GameObject* knob = m_knob.get()) knob->setActive(on);
}

}  // namespace engine
