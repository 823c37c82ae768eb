/*
 * Fills a registry with the component types listed here, then passes it on to the render, physics,
 * navigation and animation units, which add their own.
 */
#include "engine/app/EngineComponents.h"

#include "engine/anim/RegisterAnim.h"
#include "engine/log/LogConsole.h"
#include "engine/nav/RegisterNav.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/Highlighter.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RegisterRender.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    // The name is a string apart from the C++ type, so a renamed class must keep its old string
    // for existing scene files to find it.
    registry.addOnce<MeshFilter>("MeshFilter");
    registry.addOnce<MeshRenderer>("MeshRenderer");
    registry.addOnce<Highlighter>("Highlighter");
    registry.addOnce<ParticleEmitter>("ParticleEmitter");
    registry.addOnce<DynamicMesh>("DynamicMesh");
    registry.addOnce<LogConsole>("LogConsole");
    registerRenderComponents(registry);
    registerPhysicsComponents(registry);
    registerNavComponents(registry);
    registerAnimComponents(registry);
}

}  // namespace engine
