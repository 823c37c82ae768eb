#pragma once
// Puts the navigation component types into a registry under their plain names
// ("NavMeshAgent", "NavMeshModifierVolume"), the names the scene and template files use.
namespace engine {

class ComponentRegistry;

/// Adds each type that `registry` does not know yet, so calling it twice is harmless.
void registerNavComponents(ComponentRegistry& registry);

}  // namespace engine
