#include "engine/ui/OnScreenJoystick.h"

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
}

bool OnScreenJoystick::pointerDown(Vec2 canvasPos) {
    if (!isActiveAndEnabled() || !CanvasGroup::allowsInput(gameObject())) return false;
    const Rect area = RectTransform::worldRect(gameObject());
    if (!area.contains(canvasPos)) return false;
    if (!m_base || !m_knob) findParts();
    m_active = true;
    m_origin = {canvasPos.x - area.x, canvasPos.y - area.y};
    place({});
    show(true);
    m_direction = {};
    Joystick::get().setValue(m_direction);
    return true;
}

void OnScreenJoystick::pointerMove(Vec2 canvasPos) {
    if (!m_active) return;
    const Rect area = RectTransform::worldRect(gameObject());
    Vec2 d{canvasPos.x - area.x - m_origin.x, canvasPos.y - area.y - m_origin.y};
    const float r = m_radius > 0.0f ? m_radius : 1.0f;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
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
