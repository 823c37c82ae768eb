#pragma once
// A scene object: a name, a transform, an active flag and the components it owns.
// Owned by its scene; everyone else holds a Ref<GameObject> or a frame-local pointer.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Runs awake/onEnable or onDisable on this object and its children as their state changes.
    void setActive(bool active);
    bool isDestroying() const { return m_destroying; }
    /// 0..31; physics masks select by it.
    int layer() const { return m_layer; }
    void setLayer(int layer) {
        const int l = layer < 0 || layer > 31 ? 0 : layer;
        if (l == m_layer) return;
        m_layer = l;
        m_transform.tellWatchers();  // physics files its colliders by layer
    }
    /// Where hidden behind other geometry, this object and everything under it are drawn again
    /// in the renderer's x-ray tint (what stands behind something opaque).
    bool xray() const { return m_xray; }
    void setXRay(bool on) { m_xray = on; }

    template <class T, class... A>
    T* addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(addComponent(makeComponent<T>(std::forward<A>(args)...)));
    }
    Component* addComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroying) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    /// Appends every T on this object and below, depth first in child order.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    /// Components here (enabled or not, not destroyed) whose type has a trigger call: physics
    /// works out the trigger contacts of this object's colliders only while there are some, or
    /// some on the other object.
    int triggerListeners() const { return m_triggerListeners; }

    /// Queues destruction at the end of the frame (children too). onDisable and onDestroy run then.
    static void destroy(GameObject* object);
    static void destroy(Component* component);
    /// Finds an active object by name in the loaded scenes (the active scene, then the persistent one).
    static GameObject* find(std::string_view name);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend struct SceneBuilder;

    void onParentChanged();
    void refreshActive(bool parentActive);

    std::string m_name;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    Scene* m_scene = nullptr;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroying = false;
    bool m_building = false;
    bool m_xray = false;
    int m_layer = 0;  ///< being instantiated: activation waits until the whole set exists
    int m_triggerListeners = 0;
};

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* c : m_transform.children())
        if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroying) out.push_back(t);
    for (Transform* c : m_transform.children()) c->gameObject().getComponentsInChildren<T>(out, includeInactive);
}

inline bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroying && m_object && m_object->activeInHierarchy();
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
