/*
 * Registers the navigation component types by name through addOnce, so a repeated call leaves an
 * existing entry in place.
 */
#include "engine/nav/RegisterNav.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void registerNavComponents(ComponentRegistry& registry) {
    registry.addOnce<NavMeshAgent>("NavMeshAgent");
    registry.addOnce<NavMeshModifierVolume>("NavMeshModifierVolume");
}

}  // namespace engine
