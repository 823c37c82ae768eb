/*
 * Owns the scene's objects in one flat list, searched in creation order. adopt takes an object in
 * and sets its back pointer; release hands it out again and clears that pointer.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::findByName(std::string_view name) const {
    for (auto& o : m_objects)
        if (o->activeInHierarchy() && !o->isDestroying() && o->name() == name) return o.get();
    return nullptr;
}

GameObject* Scene::adopt(std::unique_ptr<GameObject> object) {
    object->m_scene = this;
    m_objects.push_back(std::move(object));
    return m_objects.back().get();
}

std::unique_ptr<GameObject> Scene::release(GameObject* object) {
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](auto& p) { return p.get() == object; });
    if (it == m_objects.end()) return nullptr;
    // Ownership leaves the list before the erase, which would otherwise destroy the object.
    auto out = std::move(*it);
    m_objects.erase(it);
    out->m_scene = nullptr;
    return out;
}

}  // namespace engine
