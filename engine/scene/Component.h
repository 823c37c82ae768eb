#pragma once
// A behaviour attached to a scene object. Lifecycle, in order:
//   awake      once, the first time its object is active in the scene (after the whole scene
//              or template it came with exists, so references between them are set)
//   onEnable   each time it becomes active and enabled
//   start      once, before its first update, in the frame after it was first enabled
//   update     every frame while active and enabled (creation order)
//   lateUpdate after the frame's simulation steps
//   onTriggerEnter/onTriggerExit  physics contact with a trigger, after the physics step
//   onDisable  each time it stops being active and enabled
//   onDestroy  once, when it or its object is destroyed (only if it had awoken)
// An exception thrown from any of these is caught by the frame loop, logged with the object
// and the component, and the frame goes on.
#include <string>
#include <string_view>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *m_object; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return m_started; }

    /// The name the component registry knows this type by ("?" when unregistered).
    std::string_view typeName() const;

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

public:
    /// Trigger contact (physics step): called on the components of both objects, while active
    /// and enabled. `other` is the collider of the other object.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }

protected:
private:
    friend class GameObject;
    friend class SceneManager;
    friend struct SceneBuilder;

    GameObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_live = false;  ///< onEnable ran and onDisable has not
    bool m_destroying = false;
    size_t m_scheduleIndex = 0;
};

}  // namespace engine
