#include "engine/app/EngineComponents.h"

#include "engine/anim/RegisterAnim.h"
#include "engine/nav/RegisterNav.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/Highlighter.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    if (!registry.has("MeshFilter")) registry.add<MeshFilter>("MeshFilter");
    if (!registry.has("MeshRenderer")) registry.add<MeshRenderer>("MeshRenderer");
    if (!registry.has("Highlighter")) registry.add<Highlighter>("Highlighter");
    registerPhysicsComponents(registry);
    registerNavComponents(registry);
    registerAnimComponents(registry);
}

}  // namespace engine
