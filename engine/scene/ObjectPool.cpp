/*
 * Reuses hidden template instances before building new ones. Spawn drops dead entries, looks for
 * an idle one with the same path and otherwise instantiates the template; Despawn marks the entry
 * idle and deactivates the object. The list holds handles, not ownership, so objects can be
 * destroyed without the pool's help.
 */
#include "engine/scene/ObjectPool.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {

ObjectPool& ObjectPool::get() {
    static ObjectPool pool;
    return pool;
}

GameObject* ObjectPool::Spawn(std::string_view templatePath, const Vec3& position) {
    // What a scene load destroyed is of no more use.
    std::erase_if(m_made, [](const Made& m) { return !m.object; });
    for (Made& m : m_made) {
        if (!m.idle || m.path != templatePath) continue;
        GameObject* o = m.object.get();
        // An object queued for destruction still resolves until it is really destroyed, so the
        // handle alone does not rule it out.
        if (o->isDestroying()) continue;
        m.idle = false;
        // Moved before activation, so that callbacks run by setActive already see the new
        // position.
        o->transform().setPosition(position);
        o->setActive(true);
        return o;
    }
    GameObject* o = SceneManager::get().instantiate(templatePath);
    if (!o) return nullptr;
    o->transform().setPosition(position);
    m_made.push_back({Ref<GameObject>(o), std::string(templatePath), false});
    return o;
}

void ObjectPool::Despawn(GameObject* instance) {
    if (!instance) return;
    for (Made& m : m_made)
        if (m.object.get() == instance && !m.idle) {
            m.idle = true;
            instance->setActive(false);
            return;
        }
}

size_t ObjectPool::idleCount(std::string_view templatePath) const {
    return static_cast<size_t>(std::count_if(m_made.begin(), m_made.end(), [&](const Made& m) {
        return m.idle && m.path == templatePath && m.object && !m.object->isDestroying();
    }));
}

void ObjectPool::clear() { m_made.clear(); }

}  // namespace engine
