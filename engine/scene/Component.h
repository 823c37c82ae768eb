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
//
// The frame visits only the components whose type has an update or a late update of its own, and
// physics tracks trigger contacts only where a type on either object has a trigger call: a type
// made by makeComponent<T> (the registry and addComponent<T> do) is looked at by the compiler for
// overrides. The calls a type declares out of the compiler's reach (an override kept private or
// protected) count as present.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Component;

/// Which of the per-frame and trigger calls a component type has (bits).
namespace calls {
inline constexpr uint8_t kUpdate = 1;
inline constexpr uint8_t kLateUpdate = 2;
inline constexpr uint8_t kTriggers = 4;
inline constexpr uint8_t kAll = kUpdate | kLateUpdate | kTriggers;
}  // namespace calls

template <class T>
constexpr uint8_t callsOf();
template <class T, class... A>
std::unique_ptr<T> makeComponent(A&&... args);

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *m_object; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    inline bool isActiveAndEnabled() const;
    bool hasStarted() const { return m_started; }
    /// The calls::k* bits of this component's type (all of them when it was not made by
    /// makeComponent).
    uint8_t calls() const { return m_calls; }

    /// The name the component registry knows this type by ("?" when unregistered).
    std::string_view typeName() const;

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

public:
    // Public only so that callsOf<T> can see whether a type overrides them: called by the scene
    // manager alone.
    virtual void update() {}
    virtual void lateUpdate() {}
    /// Trigger contact (physics step): called on the components of both objects, while active
    /// and enabled. `other` is the collider of the other object.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend struct SceneBuilder;
    template <class T, class... A>
    friend std::unique_ptr<T> makeComponent(A&&... args);

    GameObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_live = false;  ///< onEnable ran and onDisable has not
    bool m_destroying = false;
    uint8_t m_calls = calls::kAll;
    size_t m_updateIndex = SIZE_MAX;  ///< in the scene manager's update list, if there
    size_t m_lateIndex = SIZE_MAX;    ///< in its late-update list, if there
};

namespace detail {
/// `&T::member` names Component's own (`Own`) or is out of reach: true unless T has none.
template <class Own, class Named>
constexpr bool overrides() {
    return !std::is_same_v<Own, Named>;
}
}  // namespace detail

template <class T>
constexpr uint8_t callsOf() {
    static_assert(std::is_base_of_v<Component, T>);
    uint8_t bits = 0;
    if constexpr (requires { &T::update; }) {
        if (detail::overrides<void (Component::*)(), decltype(&T::update)>()) bits |= calls::kUpdate;
    } else {
        bits |= calls::kUpdate;
    }
    if constexpr (requires { &T::lateUpdate; }) {
        if (detail::overrides<void (Component::*)(), decltype(&T::lateUpdate)>()) bits |= calls::kLateUpdate;
    } else {
        bits |= calls::kLateUpdate;
    }
    if constexpr (requires {
                      &T::onTriggerEnter;
                      &T::onTriggerExit;
                  }) {
        using Own = void (Component::*)(Collider&);
        if (detail::overrides<Own, decltype(&T::onTriggerEnter)>() ||
            detail::overrides<Own, decltype(&T::onTriggerExit)>())
            bits |= calls::kTriggers;
    } else {
        bits |= calls::kTriggers;
    }
    return bits;
}

/// A new component of type T that knows which calls its type has (see the top of this file).
template <class T, class... A>
std::unique_ptr<T> makeComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    static_cast<Component&>(*c).m_calls = callsOf<T>();
    return c;
}

}  // namespace engine

// isActiveAndEnabled is defined inline there, once GameObject is complete.
#include "engine/scene/GameObject.h"
