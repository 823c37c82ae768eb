#include "engine/nav/RegisterNav.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void registerNavComponents(ComponentRegistry& registry) {
    if (!registry.has("NavMeshAgent")) registry.add<NavMeshAgent>("NavMeshAgent");
    if (!registry.has("NavMeshModifierVolume")) registry.add<NavMeshModifierVolume>("NavMeshModifierVolume");
}

}  // namespace engine
