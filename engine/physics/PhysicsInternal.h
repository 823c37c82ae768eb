#pragma once
// Inside the physics unit only (Bullet headers): the world's bookkeeping. Not for other units.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

class GameObject;

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// One Bullet object: a static collider, a trigger collider, or a rigid body with its colliders.
/// It watches its object's transform, which queues it to be synced when the object moves.
struct PhysicsBody final : TransformWatcher {
    enum class Kind : uint8_t { Static, Trigger, Kinematic, Dynamic };

    Physics::Impl* world = nullptr;  ///< the world that holds it
    Kind kind = Kind::Static;
    GameObject* object = nullptr;                           ///< valid while the body exists (removed on disable)
    Collider* collider = nullptr;                           ///< Static, Trigger
    Rigidbody* rigidbody = nullptr;                         ///< Kinematic, Dynamic
    std::vector<Collider*> children;                        ///< rigid: compound child i (null: left, rebuild pending)
    std::unique_ptr<btCollisionObject> obj;                 ///< btRigidBody or btPairCachingGhostObject
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  ///< owned; the object's shape is last

    // What the Bullet object was built from / last placed at.
    Vec3 pos{}, scale{1, 1, 1};
    Quat rot{};
    uint64_t poseVersion = ~uint64_t{0};  ///< the transform's world version pos, rot, scale were read at
    int layer = 0;
    Vec3 offset{};  ///< Bullet origin in the object's rotated, scaled frame (centre of mass)
    btTransform bodyXf = btTransform::getIdentity();  ///< Bullet pose last placed or written back
    float builtMass = 0;
    bool builtKinematic = false, builtGravity = true;

    bool inWorld = false;
    bool dirty = true;      ///< rebuild before the next step or query
    bool queued = false;    ///< in Impl::queue: synced by the next query
    bool watching = false;  ///< on its object's transform's watchers
    size_t index = 0;       ///< in Impl::bodies

    void transformChanged() override;

    // Rigid bodies: what waits for the next fixed step, and state kept across a rebuild.
    Vec3 pendingForce{}, pendingAcceleration{};
    Vec3 linearVelocity{}, angularVelocity{};

    bool isRigid() const { return kind == Kind::Kinematic || kind == Kind::Dynamic; }
    /// The collider a contact or hit on compound child `child` belongs to (null: none).
    Collider* colliderAt(int child) const {
        if (!isRigid()) return collider;
        if (children.size() == 1) return children[0];
        return child >= 0 && static_cast<size_t>(child) < children.size() ? children[static_cast<size_t>(child)]
                                                                          : nullptr;
    }
    /// A component on this body's object, or on one of its colliders' objects, has a trigger
    /// call: its trigger contacts are worth working out.
    bool listens() const;
    bool hasColliders() const {
        if (!isRigid()) return collider != nullptr;
        for (Collider* c : children)
            if (c) return true;
        return false;
    }
    btRigidBody* rigid() const { return obj ? btRigidBody::upcast(obj.get()) : nullptr; }
    static PhysicsBody* of(const btCollisionObject* o) {
        return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
    }
};

inline bool PhysicsBody::listens() const {
    if (object->triggerListeners() > 0) return true;
    if (isRigid())
        for (const Collider* c : children)
            if (c && c->gameObject().triggerListeners() > 0) return true;
    return false;
}

/// A trigger contact: two colliders, `a` < `b`.
struct TriggerPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    static TriggerPair make(Collider* x, Collider* y) { return x < y ? TriggerPair{x, y} : TriggerPair{y, x}; }
    bool has(const Collider* c) const { return a == c || b == c; }
    friend bool operator==(const TriggerPair&, const TriggerPair&) = default;
    friend bool operator<(const TriggerPair& l, const TriggerPair& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; }
};

struct Physics::Impl {
    /// Skips narrow phase between two static/kinematic objects (triggers are neither), and
    /// between a trigger and anything when neither side has a component with a trigger call
    /// (no contact of theirs would reach anyone).
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
            if (!listened(PhysicsBody::of(a), PhysicsBody::of(b))) return false;
            return btCollisionDispatcher::needsCollision(a, b);
        }
        static bool listened(const PhysicsBody* a, const PhysicsBody* b) {
            if (!a || !b) return true;
            if (a->kind != PhysicsBody::Kind::Trigger && b->kind != PhysicsBody::Kind::Trigger) return true;
            return a->listens() || b->listens();
        }
    };

    /// Bullet's pools start at 4,096 contact manifolds and collision algorithms, about 4 MB
    /// made and touched at once; a room of this size keeps a few dozen. Past the pool Bullet
    /// takes them from the heap, so a smaller pool only changes where they live.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    Dispatcher dispatcher{&config};
    btGhostPairCallback ghostCallback;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    /// The bodies a query must sync: moved, changed by a setter, or new since the last sync.
    /// Fixed steps sync every body (fields set without a setter show there).
    std::vector<PhysicsBody*> queue;
    std::vector<TriggerPair> pairs;  ///< touching now, enter delivered; sorted
    std::vector<TriggerPair> seen, current, scratch;
    /// Trigger calls of one step, kept between steps so that dispatching allocates nothing.
    struct TriggerEvent {
        Ref<Collider> a, b;
        TriggerPair key;
        bool enter;
    };
    std::vector<TriggerEvent> events;
    btManifoldArray manifolds;
    std::vector<Ref<Collider>> retype;
    double accumulator = 0;
    uint64_t fixedSteps = 0;
    bool syncing = false;
    bool stepping = false;
    /// Queries bring the world up to date first (see Physics::setAutoSyncTransforms).
    bool autoSync = true;
    /// Calls into components in progress, and whether Physics::reset() replaced this world from
    /// one of them: code that called out stops touching the world when it is back.
    int busy = 0;
    bool retired = false;
    struct Busy {
        Impl& impl;
        explicit Busy(Impl& i) : impl(i) { ++impl.busy; }
        ~Busy() { --impl.busy; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    Impl();
    ~Impl();

    // --- bodies ---
    PhysicsBody& createBody(PhysicsBody::Kind kind, GameObject& object);
    void destroyBody(PhysicsBody& b);
    void removeFromWorld(PhysicsBody& b);
    void build(PhysicsBody& b);
    void ensureBuilt(PhysicsBody& b) {
        if (b.dirty) build(b);
    }
    PhysicsBody* rigidBodyOf(const GameObject& object) const;

    // --- component hooks ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool notify);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb, bool silent);
    void refreshCollider(Collider& c);

    void enqueue(PhysicsBody& b) {
        if (b.queued) return;
        b.queued = true;
        queue.push_back(&b);
    }
    void markDirty(PhysicsBody& b) {
        b.dirty = true;
        enqueue(b);
    }
    /// Stops the body watching its transform (before the body or its object goes).
    static void unwatch(PhysicsBody& b) {
        if (b.watching) b.object->transform().unwatch(b);
        b.watching = false;
    }

    // --- simulation ---
    /// Brings the world up to date: every body when `all`, else the queued ones.
    void sync(bool all = false);
    void syncBody(PhysicsBody& b);
    void place(PhysicsBody& b);
    void fixedStep();
    void collectTouching(std::vector<TriggerPair>& out);
    void writeBack();
    void dispatchTriggers();
    void endPairsOf(Collider& c, bool notify);
    void wakeAround(const btVector3& min, const btVector3& max);

    // --- queries ---
    bool accepts(const btBroadphaseProxy* proxy, uint32_t mask, bool includeTriggers) const;
};

inline void PhysicsBody::transformChanged() { world->enqueue(*this); }

}  // namespace engine
