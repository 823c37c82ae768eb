#pragma once
// A body of the simulation. Its shape is the non-trigger colliders on its own object (one
// compound if there are several), its centre of mass their volume-weighted centre. With none
// (only triggers, or all switched off) it is a small sphere that collides with nothing, as in
// Unity: it falls through the floor, and its object's triggers still report contacts.
//
// Dynamic bodies are moved by the simulation and write their world position and rotation to the
// Transform after each step; kinematic bodies (isKinematic) follow their Transform and push
// dynamic bodies out of the way. One Rigidbody per object is used. Colliders on child objects
// are not part of the body: they stay static colliders following their Transform (and so would
// push against the body; keep a body's colliders on its object).
//
// The setters are picked up by the next step or query, plain field writes (mass, isKinematic,
// useGravity) by the next fixed step. Switching a body from kinematic to dynamic starts it at rest.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

struct PhysicsBody;

enum class ForceMode {
    Force,           ///< newtons for the next fixed step (an impulse of force * 1/60)
    Impulse,         ///< newton-seconds, now
    VelocityChange,  ///< m/s, now, whatever the mass
    Acceleration,    ///< m/s^2 for the next fixed step, whatever the mass
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;

    ~Rigidbody() override;

    void setMass(float m);
    void setKinematic(bool kinematic);
    void setUseGravity(bool on);

    /// Unity's default mode: the force acts during the next fixed step only. Wakes the body.
    /// Ignored by kinematic bodies.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// World velocity in m/s (a kinematic body's is what its Transform moved last step).
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    /// Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    bool isSleeping() const;
    void wakeUp();
    /// In the physics world (active, enabled and not dropped by Physics::reset).
    bool isInWorld() const { return m_body != nullptr; }

    static void describeFields(Fields<Rigidbody>& f);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;
    friend struct PhysicsBody;
    PhysicsBody* m_body = nullptr;
};

}  // namespace engine
