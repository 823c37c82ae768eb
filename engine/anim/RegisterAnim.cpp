/*
 * Registers Animator as a component, leaving an entry the registry already has alone.
 */
#include "engine/anim/RegisterAnim.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void registerAnimComponents(ComponentRegistry& registry) { registry.addOnce<Animator>("Animator"); }

}  // namespace engine
