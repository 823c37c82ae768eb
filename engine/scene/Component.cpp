/*
 * Links a component to its object, the scene manager and the type registry.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Transform& Component::transform() const { return m_object->transform(); }

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The flag changes even without an active object, but the scene manager hears only of switches
    // that take effect now.
    if (!m_object || !m_object->activeInHierarchy()) return;
    if (enabled)
        SceneManager::get().activate(*this);
    else
        SceneManager::get().deactivate(*this);
}

std::string_view Component::typeName() const { return ComponentRegistry::get().nameOf(*this); }

}  // namespace engine
