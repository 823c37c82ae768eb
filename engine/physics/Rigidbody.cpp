/*
 * Passes a component's settings and motion calls on to the body the physics world keeps for it,
 * reached through m_body, which is null while there is none. Changing mass, kinematic state or
 * gravity only stores the field and marks the body dirty. Velocity calls and instant force modes
 * go through built(), which carries out a pending rebuild first, while continuous forces add up on
 * the body until a fixed step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {
namespace {
/// The Bullet body, built now if a change is pending; null when not in the world.
btRigidBody* built(PhysicsBody* b, Physics::Impl& impl) {
    if (!b) return nullptr;
    impl.ensureBuilt(*b);
    return b->rigid();
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Destroyed without onDisable (process exit): leave the world quietly.
    if (m_body && Physics::alive()) Physics::get().m->removeRigidbody(*this, true);
}

void Rigidbody::onEnable() { Physics::get().m->addRigidbody(*this); }
void Rigidbody::onDisable() { Physics::get().m->removeRigidbody(*this, false); }

void Rigidbody::setMass(float m) {
    mass = m;
    if (m_body) m_body->world->markDirty(*m_body);
}

void Rigidbody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (m_body) m_body->world->markDirty(*m_body);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity = on;
    if (m_body) m_body->world->markDirty(*m_body);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!m_body || isKinematic) return;
    auto& impl = *Physics::get().m;
    switch (mode) {
        case ForceMode::Force: m_body->pendingForce += force; break;
        case ForceMode::Acceleration: m_body->pendingAcceleration += force; break;
        // Bullet divides an impulse by the mass: 6 on a mass of 3 adds 2 to the velocity, where
        // VelocityChange adds the full 6.
        case ForceMode::Impulse:
            if (btRigidBody* r = built(m_body, impl)) r->applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            if (btRigidBody* r = built(m_body, impl)) r->setLinearVelocity(r->getLinearVelocity() + toBt(force));
            break;
    }
    // Uses rigid(), not built(), so a continuous force triggers no rebuild; with no Bullet object
    // yet, the sum simply waits.
    if (btRigidBody* r = m_body->rigid()) r->activate(true);
}

Vec3 Rigidbody::velocity() const {
    btRigidBody* r = built(m_body, *Physics::get().m);
    return r ? fromBt(r->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(const Vec3& v) {
    btRigidBody* r = built(m_body, *Physics::get().m);
    if (!r || isKinematic) return;
    r->setLinearVelocity(toBt(v));
    // A sleeping body is not integrated, so without this the new velocity would not move it.
    r->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* r = built(m_body, *Physics::get().m);
    return r ? fromBt(r->getAngularVelocity()) : Vec3{};
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    btRigidBody* r = built(m_body, *Physics::get().m);
    if (!r || isKinematic) return;
    r->setAngularVelocity(toBt(w));
    r->activate(true);
}

// Leaves a pending rebuild pending, and answers false when there is no Bullet body.
bool Rigidbody::isSleeping() const {
    btRigidBody* r = m_body ? m_body->rigid() : nullptr;
    return r && !r->isActive();
}

void Rigidbody::wakeUp() {
    if (btRigidBody* r = built(m_body, *Physics::get().m)) r->activate(true);
}

void Rigidbody::describeFields(Fields<Rigidbody>& f) {
    f.add("mass", &Rigidbody::mass)
        .add("isKinematic", &Rigidbody::isKinematic)
        .add("useGravity", &Rigidbody::useGravity);
}

}  // namespace engine
