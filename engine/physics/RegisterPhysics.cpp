#include "engine/physics/RegisterPhysics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {
template <class T>
void addOnce(ComponentRegistry& registry, const char* name) {
    if (!registry.has(name)) registry.add<T>(name);
}
}  // namespace

void registerPhysicsComponents(ComponentRegistry& registry) {
    addOnce<BoxCollider>(registry, "BoxCollider");
    addOnce<SphereCollider>(registry, "SphereCollider");
    addOnce<CapsuleCollider>(registry, "CapsuleCollider");
    addOnce<MeshCollider>(registry, "MeshCollider");
    addOnce<Rigidbody>(registry, "Rigidbody");
}

}  // namespace engine
