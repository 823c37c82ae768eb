/*
 * Ties the four collider classes and Rigidbody to literal names; scene files refer to these
 * strings, so renaming a class must leave its string unchanged.
 */
#include "engine/physics/RegisterPhysics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.addOnce<BoxCollider>("BoxCollider");
    registry.addOnce<SphereCollider>("SphereCollider");
    registry.addOnce<CapsuleCollider>("CapsuleCollider");
    registry.addOnce<MeshCollider>("MeshCollider");
    registry.addOnce<Rigidbody>("Rigidbody");
}

}  // namespace engine
