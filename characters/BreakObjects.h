#pragma once
// The broken version of a breakable object: pieces with bodies and mesh colliders. Pushed
// when it appears, it lies on the floor, then its colliders turn to triggers so that the pieces
// fall through the floor, and it is destroyed.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class MeshCollider;
class Rigidbody;
}  // namespace engine

class BreakObjects : public engine::Component {
public:
    static constexpr float kLieFor = 2.0f;

    /// The sinking has begun.
    bool isSetTrigger = false;

    /// Pushes every piece once.
    void AddForce(const engine::Vec3& force);
    /// After 2 s the pieces sink; `desTime` seconds later the broken version is destroyed. Once.
    void SetTriggerAndDestroy(float desTime);
    size_t PieceCount() const { return rigis.size(); }

    static void describeFields(engine::Fields<BreakObjects>&) {}

protected:
    void awake() override;

private:
    std::vector<engine::MeshCollider*> mcs;
    std::vector<engine::Rigidbody*> rigis;
    bool m_scheduled = false;
};

/// One push, on its first frame, to the body on the same object.
class AddForce : public engine::Component {
public:
    engine::Vec3 force{};
    static void describeFields(engine::Fields<AddForce>& f) { f.add("force", &AddForce::force); }

protected:
    void start() override;
};
