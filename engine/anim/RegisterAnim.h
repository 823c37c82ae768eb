#pragma once
// Puts the animation unit's component types into a registry under their plain names
// ("Animator"), the names scene files and templates use.
namespace engine {

class ComponentRegistry;

/// Adds each type that `registry` does not know yet, so calling it twice is harmless.
void registerAnimComponents(ComponentRegistry& registry);

}  // namespace engine
