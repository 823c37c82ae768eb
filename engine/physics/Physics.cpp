/*
 * Drives a Bullet world from the engine's colliders, rigidbodies and Transforms. Component hooks
 * create or drop PhysicsBody records and mark them dirty; sync() later builds or moves the Bullet
 * objects, fixedStep() applies pending forces and advances the world, and writeBack() copies
 * dynamic poses to the Transforms. Trigger contacts are gathered after each fixed step and become
 * enter and exit calls once per frame, judged against the sorted list `pairs`. Component callbacks
 * may re-enter this code or even replace the world through reset(), so code that runs them holds a
 * Busy and tests `retired` before going on.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace engine {
namespace {

constexpr float kLinearSleep = 0.2f;    // m/s (Bullet's default 0.8 freezes slow slides)
constexpr float kAngularSleep = 0.25f;  // rad/s
constexpr float kAngularDamping = 0.05f;
constexpr float kBareBodyRadius = 0.1f;  // a rigid body with no collider
// Caps a ray's reach, so that an infinite maxDistance still gives a finite end point.
constexpr float kMaxRayLength = 1e5f;

/// World position, rotation and scale of a transform.
void worldPose(const Transform& t, Vec3& pos, Quat& rot, Vec3& scale) {
    pos = t.position();
    rot = t.rotation();
    scale = t.lossyScale();
}

/// Bitwise, so that a NaN field does not rebuild the shape at every step.
bool keyChanged(const Collider::ShapeKey& now, const Collider::ShapeKey& built) {
    return std::memcmp(now.data(), built.data(), sizeof(now)) != 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

// The layer's bit is the Bullet filter group, which lets accepts() AND it directly with a query's
// mask.
int groupOf(int layer) { return static_cast<int>(Layers::bitOf(layer)); }

// A Bullet object's origin sits at the middle of its shape, not at the Transform. With pos
// (0,1,0), offset (0,0.5,0) and no rotation the origin is (0,1.5,0). The offset already includes
// the scale; writeBack() does the reverse.
btTransform bodyTransform(const PhysicsBody& b) {
    return btTransform(toBt(b.rot), toBt(b.pos + b.rot.rotate(b.offset)));
}

// Exact comparison on purpose: a body Bullet did not move keeps the very same numbers, while a
// tolerance would swallow slow motion.
bool sameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
           a.getBasis()[2] == b.getBasis()[2];
}

/// Calls onTriggerEnter/Exit(other) on every active and enabled component of self's object.
/// Re-resolves everything before each call: a callback may switch things off or destroy them.
void deliverTo(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
    Collider* s = self.get();
    if (!s) return;
    Ref<GameObject> object(&s->gameObject());
    // The size and the object are read again on each pass, because a callback may add or remove
    // components and so invalidate iterators.
    for (size_t i = 0;; ++i) {
        GameObject* o = object.get();
        Collider* ot = other.get();
        if (!o || !ot || i >= o->components().size()) return;
        Component* c = o->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        const char* phase = enter ? "onTriggerEnter" : "onTriggerExit";
        // An exception ends only this component's call; the loop goes on to the object's other
        // components.
        try {
            if (enter)
                c->onTriggerEnter(*ot);
            else
                c->onTriggerExit(*ot);
        } catch (const std::exception& e) {
            log::error("object '" + o->name() + "' component " + std::string(c->typeName()) + " threw in " + phase +
                       ": " + e.what());
        } catch (...) {
            log::error("object '" + o->name() + "' component " + std::string(c->typeName()) + " threw in " + phase);
        }
    }
}

// The raw pointers become handles before the first call: if that call destroys either collider,
// the second deliverTo() finds a null handle and returns.
void deliverPair(Collider* a, Collider* b, bool enter) {
    Ref<Collider> ra(a), rb(b);
    deliverTo(ra, rb, enter);
    deliverTo(rb, ra, enter);
}

// `v` must be sorted. collectTouching() sorts its output, and dispatchTriggers() inserts into
// `pairs` at the lower bound to keep it so.
bool containsPair(const std::vector<TriggerPair>& v, const TriggerPair& p) {
    return std::binary_search(v.begin(), v.end(), p);
}

// --- query callbacks ------------------------------------------------------------------------

/// A contact query (overlap, capsule check). Compound bodies are tested part by part with
/// contactPairTest instead of by Bullet's compound algorithm, which allocates per call: queries
/// allocate nothing.
struct ContactQuery : btCollisionWorld::ContactResultCallback {
    // Fixed, so that the list needs no allocation. A compound beyond the 32nd is not lost:
    // needsCollision() lets it through to Bullet's own compound test.
    static constexpr int kMaxDeferred = 32;

    const Physics::Impl& impl;
    const btCollisionObject* probe;
    uint32_t mask;
    bool includeTriggers;
    // Mutable because Bullet's needsCollision(), which fills the list, is const.
    mutable const PhysicsBody* deferred[kMaxDeferred];
    mutable int numDeferred = 0;
    Collider* current = nullptr;  ///< the collider of the compound part under test

    ContactQuery(const Physics::Impl& i, const btCollisionObject* p, uint32_t m, bool t)
        : impl(i), probe(p), mask(m), includeTriggers(t) {
        // needsCollision() is overridden below and does not read these two; accepts() decides
        // there from `mask`.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = static_cast<int>(m);
    }
    // What a subclass supplies: full() ends the search, found() tells that a collider needs no
    // further test, and add() records one. add() is called only after the other two have both
    // returned false.
    virtual bool full() const = 0;
    virtual bool found(const Collider* c) const = 0;
    virtual void add(Collider* c) = 0;

    // Besides filtering, this collects: a compound body is put aside for run() and refused here,
    // so Bullet does not test it as a whole.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (full() || !impl.accepts(proxy, mask, includeTriggers)) return false;
        // Not null, since accepts() turns down objects that have no PhysicsBody.
        auto* b = PhysicsBody::of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (b->obj->getCollisionShape()->isCompound() && numDeferred < kMaxDeferred) {
            deferred[numDeferred++] = b;
            return false;
        }
        Collider* only = b->colliderAt(-1);  // a one-collider body found already needs no second test
        return !(only && found(only));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points within its contact margin. A positive distance means the
        // shapes are still apart; exactly 0 counts as touching.
        if (full() || cp.getDistance() > 0) return 0;
        // Set while testPart() runs, whose temporary object has no user pointer to find a body by.
        // Otherwise the collider is looked up from the Bullet object that was hit.
        Collider* c = current;
        if (!c) {
            // The probe can arrive as either side, so the other one is found by comparison. Its
            // child index comes from the wrapper when that has one, else from the index argument
            // of the same side.
            bool probeIs0 = w0->getCollisionObject() == probe;
            const btCollisionObjectWrapper* w = probeIs0 ? w1 : w0;
            int child = w->m_index >= 0 ? w->m_index : (probeIs0 ? index1 : index0);
            PhysicsBody* b = PhysicsBody::of(w->getCollisionObject());
            c = b ? b->colliderAt(child) : nullptr;
        }
        if (c && !found(c)) add(c);
        return 0;
    }

    // Two passes: contactTest() handles the single shapes and fills `deferred` on the way, then
    // the compounds are taken apart. A query object is good for one run, as neither the list nor
    // the results are cleared.
    void run(btCollisionWorld& world, btCollisionObject& probeObject) {
        world.contactTest(&probeObject, *this);
        for (int i = 0; i < numDeferred && !full(); ++i) {
            const btCollisionObject* o = deferred[i]->obj.get();
            testPart(world, probeObject, *deferred[i], o->getCollisionShape(), o->getWorldTransform(), -1);
        }
    }
    // Walks nested compounds down to plain shapes. `child` stays the index in the outermost
    // compound: if child 2 is itself a compound, its parts are all tested as child 2, the index
    // that belongs to the body's collider.
    void testPart(btCollisionWorld& world, btCollisionObject& probeObject, const PhysicsBody& b,
                  const btCollisionShape* shape, const btTransform& xf, int child) {
        if (shape->isCompound()) {
            auto* cs = static_cast<const btCompoundShape*>(shape);
            for (int k = 0; k < cs->getNumChildShapes() && !full(); ++k)
                testPart(world, probeObject, b, cs->getChildShape(k), xf * cs->getChildTransform(k),
                         child < 0 ? k : child);
            return;
        }
        // Once one part of a collider has touched, its remaining parts are skipped.
        Collider* c = b.colliderAt(child);
        if (!c || found(c)) return;
        btVector3 mn, mx, pmn, pmx;
        // The broadphase only compared the probe with the bounds of the whole body. This cheap box
        // test spares the exact test for parts that are far from the probe.
        shape->getAabb(xf, mn, mx);
        probeObject.getCollisionShape()->getAabb(probeObject.getWorldTransform(), pmn, pmx);
        if (!TestAabbAgainstAabb2(mn, mx, pmn, pmx)) return;
        // A temporary object with just this part's shape and pose. It is never added to the world.
        btCollisionObject part;
        part.setCollisionShape(const_cast<btCollisionShape*>(shape));
        part.setWorldTransform(xf);
        // Tells addSingleResult() whose part this is; cleared afterwards so that no later contact
        // is credited to it.
        current = c;
        world.contactPairTest(&probeObject, &part, *this);
        current = nullptr;
    }
};

// The caller's array is both the output and the record of what was found, so a collider touching
// at many points is listed once. It is not overrun, because full() is checked before add().
struct OverlapCallback : ContactQuery {
    Collider** results;
    int capacity;
    int count = 0;
    OverlapCallback(const Physics::Impl& i, const btCollisionObject* p, Collider** r, int cap, uint32_t m, bool t)
        : ContactQuery(i, p, m, t), results(r), capacity(cap) {}
    bool full() const override { return count >= capacity; }
    bool found(const Collider* c) const override {
        for (int i = 0; i < count; ++i)
            if (results[i] == c) return true;
        return false;
    }
    void add(Collider* c) override { results[count++] = c; }
};

// One contact is enough: `hit` makes both full() and found() true, whichever collider is asked
// about, and the rest of the query is skipped.
struct AnyContactCallback : ContactQuery {
    bool hit = false;
    using ContactQuery::ContactQuery;
    bool full() const override { return hit; }
    bool found(const Collider*) const override { return hit; }
    void add(Collider*) override { hit = true; }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    const Physics::Impl& impl;
    uint32_t mask;
    bool includeTriggers;
    int child = -1;
    RayCallback(const btVector3& from, const btVector3& to, const Physics::Impl& i, uint32_t m, bool t)
        : ClosestRayResultCallback(from, to), impl(i), mask(m), includeTriggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return impl.accepts(proxy, mask, includeTriggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound Bullet passes the child index in m_triangleIndex. The info is only valid
        // during this call, and each reported hit is nearer than the one before, so the last value
        // kept belongs to the closest hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Ghost objects fail the upcast, and static or kinematic bodies have no sleep to be woken
        // from, which leaves the dynamic ones.
        if (auto* r = btRigidBody::upcast(o); r && !r->isStaticOrKinematicObject()) r->activate(true);
        return true;
    }
};

}  // namespace

// --- the world ------------------------------------------------------------------------------

Physics::Impl::Impl() {
    // Without this callback Bullet never fills the ghosts' own overlap lists, and
    // collectTouching() would find no trigger contacts.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static bodies get their bounds updated when they move (see place()).
    world.setForceUpdateAllAabbs(false);
}

// The order matters for each body: out of the world first, then the Bullet object, and last the
// shapes it points to.
Physics::Impl::~Impl() {
    for (auto& b : bodies) {
        unwatch(*b);
        removeFromWorld(*b);
        b->obj.reset();
        b->shapes.clear();
    }
}

// Only registers the body. `obj` stays null until a sync builds it, so the caller has to set
// `collider` or `rigidbody` before then. `bodies` owns the record; `index` is its place there, for
// quick removal.
PhysicsBody& Physics::Impl::createBody(PhysicsBody::Kind kind, GameObject& object) {
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody& b = *owned;
    b.world = this;
    b.kind = kind;
    b.object = &object;
    b.index = bodies.size();
    bodies.push_back(std::move(owned));
    object.transform().watch(b);
    b.watching = true;
    enqueue(b);  // built at the next sync
    return b;
}

// `b` is a dangling reference when this returns. It leaves the watch list and the queue first, so
// that neither can reach it later.
void Physics::Impl::destroyBody(PhysicsBody& b) {
    unwatch(b);
    if (b.queued) std::erase(queue, &b);
    removeFromWorld(b);
    b.obj.reset();
    b.shapes.clear();
    size_t i = b.index;
    if (i + 1 != bodies.size()) {
        // The last body fills the gap: with five bodies, destroying index 1 moves index 4 there
        // and updates its index. Other bodies keep their addresses, as the vector holds pointers.
        std::swap(bodies[i], bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();  // b is gone
}

// Does nothing for a body that is not in the world, so it also serves bodies that were never
// built.
void Physics::Impl::removeFromWorld(PhysicsBody& b) {
    if (!b.inWorld) return;
    if (auto* r = b.rigid())
        world.removeRigidBody(r);
    else
        world.removeCollisionObject(b.obj.get());
    b.inWorld = false;
}

// Makes the Bullet object anew from the Transform and the component fields. A static or trigger
// body takes one collider's shape; a rigid one joins the shapes of all its children and keeps its
// velocity across the rebuild.
void Physics::Impl::build(PhysicsBody& b) {
    // `kind` is still that of the old object here; it is updated further down. On a first build
    // there is no old object, and the velocities already stored in `b` are used.
    if (auto* r = b.rigid(); r && b.kind == PhysicsBody::Kind::Dynamic) {
        b.linearVelocity = fromBt(r->getLinearVelocity());
        b.angularVelocity = fromBt(r->getAngularVelocity());
    } else if (r && b.kind == PhysicsBody::Kind::Kinematic) {
        b.linearVelocity = b.angularVelocity = {};  // a body let go starts at rest
    }
    // The old object goes before the shapes, because it points to them.
    removeFromWorld(b);
    b.obj.reset();
    b.shapes.clear();
    worldPose(b.object->transform(), b.pos, b.rot, b.scale);
    // Stored together with the pose, so the next syncBody() sees this Transform state as already
    // handled.
    b.poseVersion = b.object->transform().worldVersion();
    b.layer = b.object->layer();
    b.dirty = false;

    if (!b.isRigid()) {
        Collider& c = *b.collider;
        auto shape = c.createShape(b.scale, b.offset);
        // Taken right after the shape was made, so the key describes the same field values;
        // syncBody() compares against it.
        c.m_builtKey = c.shapeKey();
        btCollisionShape* s = shape.get();
        b.shapes.push_back(std::move(shape));
        if (b.kind == PhysicsBody::Kind::Trigger) {
            auto ghost = std::make_unique<btPairCachingGhostObject>();
            ghost->setCollisionShape(s);
            // Not static: the dispatcher skips static/kinematic pairs, and a trigger must see those.
            ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Keeps the ghost awake. Bullet's dispatcher skips a pair when both sides sleep, so a
            // body that fell asleep inside the trigger would no longer be tested.
            ghost->setActivationState(DISABLE_DEACTIVATION);
            b.obj = std::move(ghost);
        } else {
            // Mass 0 makes a static body in Bullet. There is no motion state; poses are set and
            // read directly.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s);
            b.obj = std::make_unique<btRigidBody>(info);
        }
        b.obj->setUserPointer(&b);
        b.obj->setWorldTransform(bodyTransform(b));
        b.bodyXf = b.obj->getWorldTransform();
        if (auto* r = b.rigid())
            world.addRigidBody(r, groupOf(b.layer), -1);
        else
            world.addCollisionObject(b.obj.get(), groupOf(b.layer), -1);
        b.inWorld = true;
        return;
    }

    Rigidbody& rb = *b.rigidbody;
    // The kind and the built values record what this object was made from; syncBody() rebuilds
    // when the fields differ from them.
    b.kind = rb.isKinematic ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
    b.builtKinematic = rb.isKinematic;
    b.builtMass = rb.mass;
    b.builtGravity = rb.useGravity;
    for (Collider*& c : b.children)
        if (c && c->isTrigger) {  // made a trigger since it joined: one of its own at the next sync
            // With m_body cleared, the second part of sync() only has to end the collider's
            // contacts and add it again as a trigger.
            retype.emplace_back(c);
            c->m_body = nullptr;
            c = nullptr;
        }
    // Closes the holes left by removeCollider() and by the loop above. From here on, a position in
    // `children` equals the child index in the compound.
    std::erase(b.children, nullptr);

    struct Part {
        btCollisionShape* shape;
        Vec3 offset;
        float volume;
    };
    std::vector<Part> parts;
    parts.reserve(b.children.size());
    for (Collider* c : b.children) {
        Vec3 off;
        auto shape = c->createShape(b.scale, off);
        c->m_builtKey = c->shapeKey();
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        // The bounding box stands for the volume, so a sphere of radius 0.5 weighs as much as a
        // unit cube. The floor keeps the total above zero for flat shapes, and with it the
        // division below.
        float volume = std::max(e.x() * e.y() * e.z(), 1e-9f);
        parts.push_back({shape.get(), off, volume});
        b.shapes.push_back(std::move(shape));
    }
    btCollisionShape* shape = nullptr;
    if (parts.empty()) {
        b.shapes.push_back(std::make_unique<btSphereShape>(kBareBodyRadius));
        shape = b.shapes.back().get();
        b.offset = {};
    } else if (parts.size() == 1) {
        // A single shape needs no compound; the body's origin moves to the collider's centre
        // instead.
        shape = parts[0].shape;
        b.offset = parts[0].offset;
    } else {
        Vec3 com{};
        float total = 0;
        for (auto& p : parts) {
            // Bullet takes a body's origin as its centre of mass, hence the weighted mean. Volume
            // 3 at x=0 and volume 1 at x=4 give com 1, and the children are placed at -1 and 3.
            com += p.offset * p.volume;
            total += p.volume;
        }
        com = com / total;
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (auto& p : parts)
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(p.offset - com)), p.shape);
        shape = compound.get();
        // A btCompoundShape does not own its children, so the parts stay in `shapes` beside it.
        b.shapes.push_back(std::move(compound));
        b.offset = com;
    }

    bool kinematic = b.kind == PhysicsBody::Kind::Kinematic;
    // Bullet reads mass 0 as static, so a dynamic body with a zero or negative mass is raised to
    // the small minimum to keep it moving.
    float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_angularDamping = kAngularDamping;
    info.m_linearSleepingThreshold = kLinearSleep;
    info.m_angularSleepingThreshold = kAngularSleep;
    auto body = std::make_unique<btRigidBody>(info);
    btTransform xf = bodyTransform(b);
    body->setWorldTransform(xf);
    // Both poses start equal. Otherwise the first step would take the way from the origin to here
    // for motion and give a kinematic body a huge velocity.
    body->setInterpolationWorldTransform(xf);
    if (kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A sleeping kinematic body would not have its moves turned into velocity, so it must
        // never sleep.
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setLinearVelocity(toBt(b.linearVelocity));
        body->setAngularVelocity(toBt(b.angularVelocity));
        body->setInterpolationLinearVelocity(toBt(b.linearVelocity));
        body->setInterpolationAngularVelocity(toBt(b.angularVelocity));
        // Has to be set before addRigidBody(), which gives the world's gravity to dynamic bodies
        // without this flag.
        if (!rb.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    body->setUserPointer(&b);
    btRigidBody* r = body.get();
    b.obj = std::move(body);
    b.bodyXf = xf;
    // A body without colliders touches nothing (as in Unity: it falls through the floor); the
    // sphere only gives it a mass distribution.
    world.addRigidBody(r, groupOf(b.layer), parts.empty() ? 0 : -1);
    b.inWorld = true;
}

// Passes over a Rigidbody that has no body, so an object with only such ones counts as having
// none, and its colliders are made static.
PhysicsBody* Physics::Impl::rigidBodyOf(const GameObject& object) const {
    for (auto& comp : object.components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->m_body) return rb->m_body;
    return nullptr;
}

// --- component hooks ------------------------------------------------------------------------

void Physics::Impl::addCollider(Collider& c) {
    if (c.m_body) return;
    GameObject& o = c.gameObject();
    // Only a solid collider joins the rigid body. A trigger gets a body of its own even on an
    // object with a Rigidbody.
    if (!c.isTrigger) {
        if (PhysicsBody* rb = rigidBodyOf(o)) {
            rb->children.push_back(&c);
            markDirty(*rb);
            c.m_body = rb;
            return;
        }
    }
    // Built at the next step or query (sync), so an object switched on and off in one frame costs
    // nothing and a scene's colliders are built once, where they were placed.
    PhysicsBody& b = createBody(c.isTrigger ? PhysicsBody::Kind::Trigger : PhysicsBody::Kind::Static, o);
    b.collider = &c;
    c.m_body = &b;
}

void Physics::Impl::removeCollider(Collider& c, bool notify) {
    if (PhysicsBody* b = c.m_body) {
        c.m_body = nullptr;
        if (b->isRigid()) {
            // A null is left in place of the collider, so that the others keep their positions
            // until the rebuild and still match the child indices of the compound in use.
            std::replace(b->children.begin(), b->children.end(), &c, static_cast<Collider*>(nullptr));
            markDirty(*b);
        } else {
            destroyBody(*b);
        }
    }
    // Comes last: the exit calls may destroy `c`, and nothing after them touches it.
    endPairsOf(c, notify);
}

void Physics::Impl::refreshCollider(Collider& c) {
    PhysicsBody* b = c.m_body;
    if (!b) return;
    bool wasTrigger = b->isRigid() ? false : b->kind == PhysicsBody::Kind::Trigger;
    if (c.isTrigger != wasTrigger) {
        // removeCollider() may run exit calls that reset the world or destroy the collider. Busy
        // keeps this Impl alive, and the handle shows whether there is still a collider to add.
        Busy busyHere(*this);
        Ref<Collider> self(&c);
        removeCollider(c, true);
        if (!retired && self && c.isActiveAndEnabled()) addCollider(c);
        return;
    }
    markDirty(*b);
}

void Physics::Impl::addRigidbody(Rigidbody& rb) {
    if (rb.m_body) return;
    GameObject& o = rb.gameObject();
    if (rigidBodyOf(o)) {
        log::warning("object '" + o.name() + "' has a second Rigidbody; physics uses the first one");
        return;
    }
    PhysicsBody& b = createBody(rb.isKinematic ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic, o);
    b.rigidbody = &rb;
    rb.m_body = &b;
    // The object's static colliders become the body's shape (their trigger contacts carry on).
    for (auto& comp : o.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !c->m_body || c->m_body->kind != PhysicsBody::Kind::Static) continue;
        // Destroying a body reorders `bodies`, but `b` stays valid because only the owning
        // pointers move.
        destroyBody(*c->m_body);
        c->m_body = &b;
        b.children.push_back(c);
    }
    markDirty(b);
}

void Physics::Impl::removeRigidbody(Rigidbody& rb, bool silent) {
    PhysicsBody* b = rb.m_body;
    if (!b) return;
    rb.m_body = nullptr;
    // Taken out before the body is destroyed, and each collider's m_body is cleared before any
    // callback can run and follow it.
    std::vector<Collider*> kids = std::move(b->children);
    destroyBody(*b);
    for (Collider* c : kids)
        if (c) c->m_body = nullptr;
    if (silent) {
        for (Collider* c : kids)
            if (c) endPairsOf(*c, false);
        return;
    }
    Busy busyHere(*this);
    std::vector<Ref<Collider>> refs(kids.begin(), kids.end());
    for (auto& ref : refs) {
        if (retired) return;
        Collider* c = ref.get();
        if (!c) continue;
        // An enabled collider returns to the world as a static one and its trigger pairs carry on;
        // only a disabled one has its contacts ended.
        if (c->isActiveAndEnabled())
            addCollider(*c);  // a static collider again
        else
            endPairsOf(*c, true);
    }
}

// Ends every trigger contact of `c`. With `notify` false the pairs are just forgotten, without
// exit calls.
void Physics::Impl::endPairsOf(Collider& c, bool notify) {
    std::vector<TriggerPair> ended;
    for (auto& p : pairs)
        if (p.has(&c)) ended.push_back(p);
    if (ended.empty()) return;
    // Removed before any exit call, so a callback that comes back here for the same collider
    // cannot report these pairs again.
    std::erase_if(pairs, [&](const TriggerPair& p) { return p.has(&c); });
    if (!notify) return;
    Busy busyHere(*this);
    // Each pair's two colliders, held by handle: a callback may destroy either.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> refs;
    refs.reserve(ended.size());
    for (auto& p : ended) refs.emplace_back(p.a, p.b);
    for (auto& [a, b] : refs) {
        deliverTo(a, b, false);
        deliverTo(b, a, false);
    }
}

// --- simulation -----------------------------------------------------------------------------

void Physics::Impl::place(PhysicsBody& b) {
    btTransform xf = bodyTransform(b);
    btCollisionObject* o = b.obj.get();
    switch (b.kind) {
        case PhysicsBody::Kind::Static: {
            btVector3 mn0, mx0, mn1, mx1;
            // The old bounds have to be read before the transform is overwritten.
            o->getCollisionShape()->getAabb(o->getWorldTransform(), mn0, mx0);
            o->setWorldTransform(xf);
            world.updateSingleAabb(o);
            o->getCollisionShape()->getAabb(xf, mn1, mx1);
            // Widens the old box to cover the new one: moving from x 0..1 to 5..6 wakes the
            // dynamic bodies in 0..6, those in between included.
            mn0.setMin(mn1);
            mx0.setMax(mx1);
            wakeAround(mn0, mx0);  // bodies resting on it or in its way
            break;
        }
        case PhysicsBody::Kind::Trigger:
        case PhysicsBody::Kind::Kinematic:
            // A kinematic body keeps its previous pose as the interpolation pose: the step turns
            // the move into a velocity and pushes what is in the way.
            o->setWorldTransform(xf);
            // Updates the broadphase at once, so a query made before the next step finds the body
            // at its new place.
            world.updateSingleAabb(o);
            break;
        case PhysicsBody::Kind::Dynamic:
            // Moved by code: a teleport, keeping the velocity.
            o->setWorldTransform(xf);
            o->setInterpolationWorldTransform(xf);
            o->activate(true);
            world.updateSingleAabb(o);
            break;
    }
    // Remembered so that writeBack() does not take this move for one made by the simulation.
    b.bodyXf = xf;
}

void Physics::Impl::wakeAround(const btVector3& min, const btVector3& max) {
    WakeCallback cb;
    broadphase.aabbTest(min, max, cb);
}

// Brings one body in line with its components and Transform at the least cost: a rebuild when the
// shape, body settings or scale changed, a new filter group for a layer change, a move for a new
// pose, else nothing.
void Physics::Impl::syncBody(PhysicsBody& b) {
    bool rebuild = b.dirty || !b.obj;
    if (!b.isRigid()) {
        Collider& c = *b.collider;
        if (c.isTrigger != (b.kind == PhysicsBody::Kind::Trigger)) {  // becomes the other kind after the loop
            // Changing kind destroys the body and may run exit calls, neither of which is possible
            // while sync() walks the list. The old body stays as it is until then.
            retype.emplace_back(&c);
            return;
        }
        rebuild = rebuild || keyChanged(c.shapeKey(), c.m_builtKey);
    } else {
        Rigidbody& rb = *b.rigidbody;
        for (Collider*& c : b.children) {
            if (!c) continue;
            if (c->isTrigger) {  // leaves the body; becomes a trigger of its own after the loop
                retype.emplace_back(c);
                c->m_body = nullptr;
                c = nullptr;
                rebuild = true;
            } else if (keyChanged(c->shapeKey(), c->m_builtKey)) {
                rebuild = true;
            }
        }
        // A kinematic body is built with mass 0 whatever the field says, so a mass change alone
        // does not rebuild it.
        rebuild = rebuild || rb.isKinematic != b.builtKinematic || rb.useGravity != b.builtGravity ||
                  (!rb.isKinematic && rb.mass != b.builtMass);
    }
    if (rebuild) {
        build(b);
        return;
    }
    if (int layer = b.object->layer(); layer != b.layer) {
        b.layer = layer;
        // The broadphase handle exists here: a body without an object was rebuilt above, and
        // building puts it in the world.
        b.obj->getBroadphaseHandle()->m_collisionFilterGroup = groupOf(layer);
    }
    // A fixed step syncs every body; most have not moved since the last sync.
    const Transform& t = b.object->transform();
    const uint64_t version = t.worldVersion();
    if (version == b.poseVersion) return;
    Vec3 pos, scale;
    Quat rot;
    worldPose(t, pos, rot, scale);
    // The scale is built into the shapes, so a move is not enough.
    if (scale != b.scale) {
        build(b);
        return;
    }
    b.poseVersion = version;
    // The version can change while the world pose stays the same; leaving the body alone then
    // avoids waking it and its surroundings.
    if (pos != b.pos || rot != b.rot) {
        b.pos = pos;
        b.rot = rot;
        place(b);
    }
}

void Physics::Impl::sync(bool all) {
    // A nested call would walk the same lists while the outer one is changing them.
    if (syncing) return;
    syncing = true;
    // A body's sync reads its transform, so that its next change queues it again.
    if (all)
        for (size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i]);
    else
        for (size_t i = 0; i < queue.size(); ++i) syncBody(*queue[i]);
    // The flags are cleared only after the loop, so a body that is queued again while it runs is
    // not entered twice. This holds for `all` too, where the queued bodies were synced with the
    // rest.
    for (PhysicsBody* b : queue) b->queued = false;
    queue.clear();
    syncing = false;
    if (retype.empty()) return;
    Busy busyHere(*this);
    // Moved out first, because the exit calls below may sync again and fill `retype` anew.
    auto list = std::move(retype);
    retype.clear();
    // Colliders whose isTrigger changed: out of the world as the old kind (ending their trigger
    // contacts), back in as the new one.
    for (auto& ref : list) {
        Collider* c = ref.get();
        if (!c) continue;
        if (PhysicsBody* b = c->m_body) {
            bool fits = b->isRigid() ? !c->isTrigger : c->isTrigger == (b->kind == PhysicsBody::Kind::Trigger);
            if (fits) continue;        // done meanwhile (a callback's query synced)
            removeCollider(*c, true);  // a static or trigger body of the wrong kind
        } else {
            endPairsOf(*c, true);  // already out of its rigid body
        }
        if (retired) return;
        // Everything is checked again after the exit calls, which may have destroyed the collider,
        // switched it off or already put it back.
        if (ref && !c->m_body && c->isActiveAndEnabled()) addCollider(*c);
    }
    // The bodies that took the colliders in (new, or rigid ones to rebuild) are queued, and so
    // is whatever the exit calls moved.
    for (size_t i = 0; i < queue.size(); ++i) syncBody(*queue[i]);
    for (PhysicsBody* b : queue) b->queued = false;
    queue.clear();
}

void Physics::Impl::fixedStep() {
    // All bodies, not just the queued ones: a plain field write queues nothing and is only noticed
    // by comparing.
    sync(true);
    if (retired) return;
    for (auto& bp : bodies) {
        PhysicsBody& b = *bp;
        if (b.kind != PhysicsBody::Kind::Dynamic || (b.pendingForce == Vec3{} && b.pendingAcceleration == Vec3{}))
            continue;
        if (btRigidBody* r = b.rigid()) {
            // Applying an impulse does not wake a sleeping body in Bullet.
            r->activate(true);
            float mass = r->getInvMass() > 0 ? 1.0f / r->getInvMass() : 0.0f;
            // Force acts through the mass, acceleration regardless of it. With mass 2, force 10
            // and acceleration 3 the impulse is (10 + 6) * step, a speed change of 8 * step.
            r->applyCentralImpulse(toBt((b.pendingForce + b.pendingAcceleration * mass) * kFixedStep));
        }
        // Cleared at once, so a force acts for one fixed step even when the frame runs several.
        b.pendingForce = b.pendingAcceleration = {};
    }
    // Zero substeps makes Bullet advance by exactly this length once; step() does the
    // accumulating.
    world.stepSimulation(kFixedStep, 0);
    ++fixedSteps;
}

// Lists the pairs in which a trigger really overlaps another collider, using the contacts of the
// step just made. The result is sorted and free of duplicates, which the binary searches in
// dispatchTriggers() depend on.
void Physics::Impl::collectTouching(std::vector<TriggerPair>& out) {
    out.clear();
    btOverlappingPairCache* cache = world.getPairCache();
    for (auto& bp : bodies) {
        PhysicsBody& b = *bp;
        if (b.kind != PhysicsBody::Kind::Trigger || !b.inWorld) continue;
        auto* ghost = static_cast<btPairCachingGhostObject*>(b.obj.get());
        btBroadphasePairArray& overlaps = ghost->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < overlaps.size(); ++i) {
            const auto* o0 = static_cast<const btCollisionObject*>(overlaps[i].m_pProxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(overlaps[i].m_pProxy1->m_clientObject);
            if (!Dispatcher::listened(PhysicsBody::of(o0), PhysicsBody::of(o1))) continue;  // no contacts kept
            // The ghost's own list only says whose bounds overlap. The collision algorithm with
            // the contact points hangs on the world's pair for the same two proxies.
            btBroadphasePair* p = cache->findPair(overlaps[i].m_pProxy0, overlaps[i].m_pProxy1);
            if (!p || !p->m_algorithm) continue;
            manifolds.resize(0);
            p->m_algorithm->getAllContactManifolds(manifolds);
            for (int m = 0; m < manifolds.size(); ++m) {
                btPersistentManifold* man = manifolds[m];
                bool ghostIs0 = man->getBody0() == ghost;
                PhysicsBody* other = PhysicsBody::of(ghostIs0 ? man->getBody1() : man->getBody0());
                if (!other) continue;
                for (int k = 0; k < man->getNumContacts(); ++k) {
                    const btManifoldPoint& pt = man->getContactPoint(k);
                    // Touching without depth does not count here, unlike in the queries, where a
                    // distance of 0 is a hit.
                    if (pt.getDistance() >= 0) continue;
                    Collider* oc = other->colliderAt(ghostIs0 ? pt.m_index1 : pt.m_index0);
                    if (oc && oc->m_body && other->object != b.object) out.push_back(TriggerPair::make(b.collider, oc));
                    // One penetrating point settles the matter for this manifold.
                    break;
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Physics::Impl::writeBack() {
    for (auto& bp : bodies) {
        PhysicsBody& b = *bp;
        if (b.kind != PhysicsBody::Kind::Dynamic || !b.inWorld) continue;
        const btTransform& xf = b.obj->getWorldTransform();
        if (sameTransform(xf, b.bodyXf)) continue;  // asleep or still
        b.bodyXf = xf;
        Quat rot = fromBt(xf.getRotation());
        // Reverses bodyTransform(): the offset is turned with the new rotation and taken off the
        // Bullet origin.
        Vec3 pos = fromBt(xf.getOrigin()) - rot.rotate(b.offset);
        Transform& t = b.object->transform();
        t.setPosition(pos);
        t.setRotation(rot);
        Vec3 scale;
        // Setting a world pose through a parent can round it. Comparing with the rounded values
        // keeps the next sync from taking the difference for a move by code, which would teleport
        // and wake the body.
        worldPose(t, b.pos, b.rot, scale);  // as the Transform has it, for the next comparison
        // A scale changed meanwhile still rebuilds the body at the next sync.
        b.poseVersion = scale == b.scale ? t.worldVersion() : ~uint64_t{0};
    }
}

// Compares three lists: `pairs` was reported earlier, `seen` touched in some step of this frame,
// `current` touches after the last one. A pair touching only in step 2 of 3 gets an enter and an
// exit; a reported pair that parted and met again within the frame gets neither.
void Physics::Impl::dispatchTriggers() {
    events.clear();
    for (auto& p : seen)
        if (!containsPair(pairs, p)) {
            events.push_back({p.a, p.b, p, true});
            if (!containsPair(current, p)) events.push_back({p.a, p.b, p, false});  // in and out within the frame
        }
    for (auto& p : pairs)
        if (!containsPair(current, p)) events.push_back({p.a, p.b, p, false});
    Busy busyHere(*this);
    for (auto& e : events) {
        if (retired) return;
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        // Searched again for each event, since the callbacks of earlier ones may have changed
        // `pairs`.
        auto it = std::lower_bound(pairs.begin(), pairs.end(), e.key);
        bool present = it != pairs.end() && *it == e.key;
        if (e.enter) {
            // An earlier callback may have taken a collider out of the world; it then gets no
            // enter.
            if (present || !a->m_body || !b->m_body) continue;
            // Recorded before the calls, so that a callback removing one of the colliders finds
            // the pair in endPairsOf() and the matching exit is sent.
            pairs.insert(it, e.key);
        } else {
            // The exit was already delivered by endPairsOf(), or the enter was skipped above.
            if (!present) continue;
            pairs.erase(it);
        }
        deliverPair(a, b, e.enter);
    }
}

bool Physics::Impl::accepts(const btBroadphaseProxy* proxy, uint32_t mask, bool includeTriggers) const {
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    const PhysicsBody* b = PhysicsBody::of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b) return false;
    if (!includeTriggers && b->kind == PhysicsBody::Kind::Trigger) return false;
    // A rigid body without colliders has only the sphere for its mass, which queries must not
    // find.
    return b->hasColliders();
}

// --- Physics --------------------------------------------------------------------------------

namespace {
// Components destroyed at process exit, after the world, must not reach it.
bool g_worldAlive = false;
}  // namespace

Physics& Physics::get() {
    static Physics instance;
    return instance;
}

bool Physics::alive() { return g_worldAlive; }

Physics::Physics() : m(std::make_unique<Impl>()) { g_worldAlive = true; }
// Runs before the member `m` is destroyed, so alive() is already false while the world is torn
// down.
Physics::~Physics() { g_worldAlive = false; }

// Turns frame time into whole fixed steps and carries the rest over: 2.5 steps' worth of time runs
// two and keeps half. Transforms and trigger calls are updated once, after the last step.
void Physics::step(float dt) {
    if (m->stepping) return;  // from a trigger callback
    // Worlds retired by reset() are freed here, once no call is running inside them any more.
    std::erase_if(m_retired, [](const std::unique_ptr<Impl>& r) { return r->busy == 0; });
    Impl& im = *m;  // a callback may reset() the world: `im` then stays alive, retired
    Impl::Busy busy(im);
    im.stepping = true;
    // Clears the flag on every way out. Declared after `busy`, it is destroyed first, while the
    // world is still held.
    struct Done {
        Impl& im;
        ~Done() { im.stepping = false; }
    } done{im};
    // Zero, negative, infinite and NaN times add nothing.
    if (dt > 0 && std::isfinite(dt)) im.accumulator += dt;
    int n = 0;
    // The small tolerance keeps rounding in the sum from putting off a step that is due.
    while (im.accumulator >= kFixedStep - 1e-6 && n < kMaxSubSteps) {
        im.accumulator -= kFixedStep;
        ++n;
    }
    if (im.accumulator >= kFixedStep - 1e-6) {  // more was due than the cap: drop it
        // Drops whole steps only: with 3.25 steps left over, a quarter stays. A remainder that
        // rounding puts within the tolerance of a full step is dropped as well.
        im.accumulator = std::fmod(im.accumulator, static_cast<double>(kFixedStep));
        if (im.accumulator >= kFixedStep - 1e-6) im.accumulator = 0;
    }
    if (n == 0) return;
    im.seen.clear();
    for (int i = 0; i < n; ++i) {
        im.fixedStep();
        if (im.retired) return;
        im.collectTouching(im.current);
        im.seen.insert(im.seen.end(), im.current.begin(), im.current.end());
    }
    if (n > 1) {
        std::sort(im.seen.begin(), im.seen.end());
        im.seen.erase(std::unique(im.seen.begin(), im.seen.end()), im.seen.end());
    }
    // Before the trigger calls, so that callbacks see the objects where the simulation put them.
    im.writeBack();
    im.dispatchTriggers();
}

void Physics::reset() {
    for (auto& b : m->bodies) {
        // A retired world may outlive the objects: its bodies watch nothing from now on.
        Impl::unwatch(*b);
        // The components forget their bodies, so a later removal does not reach into the old
        // world.
        if (b->collider) b->collider->m_body = nullptr;
        if (b->rigidbody) b->rigidbody->m_body = nullptr;
        for (Collider* c : b->children)
            if (c) c->m_body = nullptr;
    }
    std::erase_if(m_retired, [](const std::unique_ptr<Impl>& r) { return r->busy == 0; });
    if (m->busy > 0) {  // called from a component callback: the caller is still in there
        m->retired = true;
        m_retired.push_back(std::move(m));
    }
    // Starts empty with the default gravity. Components that were in the old world are not carried
    // over.
    m = std::make_unique<Impl>();
}

void Physics::syncTransforms() { m->sync(true); }

void Physics::setAutoSyncTransforms(bool on) { m->autoSync = on; }
bool Physics::autoSyncTransforms() const { return m->autoSync; }

int Physics::overlapSphere(const Vec3& center, float radius, Collider** results, int capacity, uint32_t mask,
                           bool includeTriggers) {
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!results || capacity <= 0 || !(radius >= 0) || mask == 0) return 0;
    // Comes before `*m` is used below: a sync can run exit calls, and one of them may replace the
    // world.
    if (m->autoSync) m->sync();
    // A radius of 0 acts as a point query, with a tiny sphere so that the shape is not degenerate.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback cb(*m, &probe, results, capacity, mask, includeTriggers);
    cb.run(m->world, probe);
    return cb.count;
}

bool Physics::checkCapsule(const Vec3& start, const Vec3& end, float radius, uint32_t mask, bool includeTriggers) {
    if (!(radius >= 0) || mask == 0) return false;
    if (m->autoSync) m->sync();
    radius = std::max(radius, 1e-4f);
    Vec3 d = end - start;
    float len = d.length();
    // `start` and `end` are the centres of the caps, and Bullet's height is the distance between
    // them. From (0,0,0) to (0,2,0) with radius 0.5 the capsule is centred at (0,1,0) and 3 long
    // in all.
    btCapsuleShape capsule(radius, len);
    btSphereShape sphere(radius);
    btCollisionObject probe;
    // Nearly equal ends give no usable direction to turn the Y-aligned capsule to, and a sphere
    // has the same shape then.
    if (len > 1e-6f) {
        probe.setCollisionShape(&capsule);
        probe.setWorldTransform(
            btTransform(shortestArcQuat(btVector3(0, 1, 0), toBt(d / len)), toBt((start + end) * 0.5f)));
    } else {
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(start)));
    }
    AnyContactCallback cb(*m, &probe, mask, includeTriggers);
    cb.run(m->world, probe);
    return cb.hit;
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, RaycastHit* hit,
                      bool includeTriggers) {
    float len = direction.length();
    // The direction need not have unit length, but a zero or NaN one is refused.
    if (!(len > 1e-9f) || !(maxDistance > 0) || mask == 0) return false;
    if (m->autoSync) m->sync();
    Vec3 dir = direction / len;
    float reach = std::min(maxDistance, kMaxRayLength);
    btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    RayCallback cb(from, to, *m, mask, includeTriggers);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = static_cast<int>(mask);
    m->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    PhysicsBody* b = PhysicsBody::of(cb.m_collisionObject);
    Collider* c = b ? b->colliderAt(cb.child) : nullptr;
    if (!c) return false;
    // `hit` is optional, and is left untouched when nothing is hit.
    if (hit) {
        hit->collider = c;
        hit->point = fromBt(cb.m_hitPointWorld);
        hit->normal = fromBt(cb.m_hitNormalWorld).normalized();
        // The fraction refers to the ray actually cast: 0.25 of a reach of 20 is a distance of 5.
        hit->distance = cb.m_closestHitFraction * reach;
    }
    return true;
}

Vec3 Physics::gravity() const { return fromBt(m->world.getGravity()); }

void Physics::setGravity(const Vec3& g) {
    // Bodies still waiting to be built get this value when build() adds them to the world.
    m->world.setGravity(toBt(g));
    // Bullet only updates awake bodies; sleeping ones would wake with the old gravity.
    for (auto& b : m->bodies)
        if (auto* r = b->rigid();
            r && b->kind == PhysicsBody::Kind::Dynamic && !(r->getFlags() & BT_DISABLE_WORLD_GRAVITY))
            r->setGravity(toBt(g));
}

uint64_t Physics::fixedStepCount() const { return m->fixedSteps; }

// Counts Bullet objects, so a body that no sync has built yet is not included.
int Physics::objectCount() const { return m->world.getNumCollisionObjects(); }

}  // namespace engine
