#include "engine/app/EngineComponents.h"

#include "engine/anim/RegisterAnim.h"
#include "engine/nav/RegisterNav.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/Highlighter.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    registry.addOnce<MeshFilter>("MeshFilter");
    registry.addOnce<MeshRenderer>("MeshRenderer");
    registry.addOnce<Highlighter>("Highlighter");
    registerRenderComponents(registry);
    registerPhysicsComponents(registry);
    registerNavComponents(registry);
    registerAnimComponents(registry);
}

}  // namespace engine
