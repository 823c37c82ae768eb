#pragma once
// Puts the physics component types into a registry under their plain names ("BoxCollider",
// "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody"), the names scene files use.
namespace engine {

class ComponentRegistry;

/// Adds each type that `registry` does not know yet, so calling it twice is harmless.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
