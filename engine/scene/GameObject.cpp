#include "engine/scene/GameObject.h"

#include "engine/scene/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() {
    // Children are owned by the scene too and are destroyed with it; unhook so nobody points here.
    if (m_transform.parent()) {
        auto* p = m_transform.parent();
        m_building = true;  // no activation calls while tearing down
        m_transform.setParent(nullptr);
        (void)p;
    }
    for (Transform* c : m_transform.children()) c->m_parent = nullptr;
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    const Transform* p = m_transform.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::onParentChanged() {
    if (m_building) return;
    const Transform* p = m_transform.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = !m_building && !m_destroying && parentActive && m_activeSelf;
    if (now != m_activeInHierarchy) {
        m_activeInHierarchy = now;
        auto& sm = SceneManager::get();
        // By index: a component's awake may add another component to this object.
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component& c = *m_components[i];
            if (now)
                sm.activate(c);
            else
                sm.deactivate(c);
            if (m_activeInHierarchy != now) return;  // a callback flipped us again; it did the rest
        }
    }
    for (size_t i = 0; i < m_transform.children().size(); ++i)
        m_transform.children()[i]->gameObject().refreshActive(m_activeInHierarchy);
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_object = this;
    m_components.push_back(std::move(component));
    if (c->calls() & calls::kTriggers) ++m_triggerListeners;
    auto& sm = SceneManager::get();
    sm.registerComponent(*c);
    if (m_activeInHierarchy) sm.activate(*c);
    return c;
}

void GameObject::destroy(GameObject* object) {
    if (object && !object->m_destroying) SceneManager::get().queueDestroy(*object);
}

void GameObject::destroy(Component* component) {
    if (component && !component->m_destroying) SceneManager::get().queueDestroy(*component);
}

GameObject* GameObject::find(std::string_view name) { return SceneManager::get().findByName(name); }

}  // namespace engine
