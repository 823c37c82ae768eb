#pragma once
// Registers the drawing unit's component types ("Camera", "ScreenMaterial", "ContactShadow") with the
// registry.
// The mesh model's types (MeshFilter, MeshRenderer, Highlighter) are registered with the
// engine's other components.
namespace engine {

class ComponentRegistry;

void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
