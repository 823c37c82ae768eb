#include "engine/anim/RegisterAnim.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void registerAnimComponents(ComponentRegistry& registry) {
    if (!registry.has("Animator")) registry.add<Animator>("Animator");
}

}  // namespace engine
