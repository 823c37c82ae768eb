#pragma once
// The physics world (Bullet underneath, single precision): colliders and rigid bodies of the
// scene, a fixed 60 Hz simulation, trigger contacts and scene queries. One per process (an
// engine registry); main thread only.
//
// Frame loop: step(Time::deltaTime()) once a frame in the physics phase; reset() whenever the
// scene is reset (tests, scene reloads in tests). Components add and remove themselves as they
// are enabled and disabled; nobody else needs to tell the world about objects.
//
// Who moves whom:
//   - dynamic rigid bodies are moved by the simulation and write their pose to their Transform
//     after the step (a Transform moved by code teleports the body, keeping its velocity);
//   - kinematic rigid bodies and colliders without a rigid body follow their Transform (read
//     before each fixed step, compared and updated only when changed).
// Queries bring the world up to date with the Transforms first, so an object placed or moved
// this frame is found by a query in the same frame: only the bodies whose Transform changed
// (each body watches its object's, a parent's moves and layer changes included), that a setter
// or refresh() changed, or that are new since the last sync are looked at. Fields written
// without their setter are seen by the next fixed step, which looks at every body.
//
// Layers: a collider's group is the bit of its object's layer (re-read when it changes); all
// layers collide with all in the simulation; query masks select layers.
//
// Triggers: onTriggerEnter after the step in which a trigger and another collider of another
// object first overlap, onTriggerExit after the step in which they stop (a little after the
// shapes part: Bullet's contact threshold), or at once when either is switched off or destroyed.
// Both objects' active and enabled components are called; an exception is logged and the other
// calls go on. Contacts of a trigger are worked out only while one of the two objects has a
// component whose type has a trigger call (GameObject::triggerListeners): such a component added
// while the two already overlap gets an enter at the next step.
//
// Precision: queries are exact against the shapes, except that box and hull edges and corners
// are rounded by Bullet's 4 cm collision margin (by at most 3 cm along a box's diagonal).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
};

class Physics {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxSubSteps = 4;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    static Physics& get();
    /// False once the world is gone at process exit.
    static bool alive();

    /// Adds `dt` seconds to the clock and runs the fixed steps that are due (at most
    /// kMaxSubSteps; the time beyond that is dropped), then calls onTriggerEnter/onTriggerExit.
    void step(float dt);
    /// Drops every body, contact and pending time, without calls. Components that are still
    /// enabled stay out of the world until they are enabled again.
    void reset();

    /// Colliders whose shape touches the sphere (exact test), on the mask's layers. Writes at
    /// most `capacity` of them to `results` and returns how many; allocates nothing.
    int overlapSphere(const Vec3& center, float radius, Collider** results, int capacity, uint32_t mask,
                      bool includeTriggers = true);
    /// True if a capsule between the two sphere centres touches any collider on the mask.
    bool checkCapsule(const Vec3& start, const Vec3& end, float radius, uint32_t mask, bool includeTriggers = true);
    /// The nearest collider on the mask hit by the ray within `maxDistance` (direction need not
    /// be normalised). A ray starting inside a shape does not hit that shape.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, RaycastHit* hit = nullptr,
                 bool includeTriggers = true);

    /// Brings the world up to date with the Transforms and fields of every body, as a fixed
    /// step does (queries sync the bodies that changed by themselves).
    void syncTransforms();
    /// On (the default): every query first brings the world up to date with the Transforms.
    /// Off: queries use the world as the last sync left it (sync once, switch off, query,
    /// switch on). Fixed steps always sync. A reset() switches it back on.
    void setAutoSyncTransforms(bool on);
    bool autoSyncTransforms() const;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    /// Fixed steps run since the last reset.
    uint64_t fixedStepCount() const;
    /// Bullet objects in the world (tests and benchmarks).
    int objectCount() const;

    struct Impl;

private:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    friend class Collider;
    friend class Rigidbody;
    std::unique_ptr<Impl> m;
    std::vector<std::unique_ptr<Impl>> m_retired;  ///< reset from a callback: freed when idle
};

}  // namespace engine
