#pragma once
// A character that walks on the navigation mesh as a member of the crowd (see NavWorld).
//
// While active and enabled it is in the crowd: it joins at the mesh point nearest to its
// transform (or, with no mesh yet, when the mesh arrives) and leaves on disable. After each
// NavWorld::update its transform's position is set from the crowd (the height from the mesh);
// its rotation is never touched. When game code moved the transform since that write (a
// teleport), the agent is warped there instead.
//
// It moves either to a destination (setDestination, a path) or with a velocity
// (setVelocity, a joystick); setting one replaces the other.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             ///< m/s along a path
    float angularSpeed = 120.0f;    ///< degrees/s; data only (the game turns its characters)
    float acceleration = 8.0f;      ///< m/s^2
    float stoppingDistance = 0.0f;  ///< arrives (and stops) this far from the destination
    float radius = 0.25f;           ///< for avoiding other agents (the mesh is built for 0.25)
    float height = 0.5f;
    bool autoBraking = true;  ///< slow down before the destination; off: arrive at speed and coast
    /// The areas it walks, a bit each (nav::areaBit); -1 every area. It is placed, plans and
    /// steers only on those, and stops at the edge of any other as at a wall.
    int areaMask = -1;
    /// How hard it keeps away from the agents round it (within 12 radii), beside not overlapping
    /// them; 0 only keeps it from overlapping.
    float separationWeight = 2.0f;

    static void describeFields(Fields<NavMeshAgent>& f);

    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    /// Walks to the mesh point nearest to `p` (within 2.5 m). Before any mesh exists the
    /// destination is kept and used when the mesh arrives (true). False when the agent is not
    /// enabled or no mesh point is near `p`.
    /// Cheap to call every frame with a target that moves (a chase): the path is planned again
    /// only when the target has gone more than NavSettings::replanDistance from where the last plan
    /// led; until then the end of the path follows the target along the mesh. An agent that has
    /// arrived stays so while the target stays where it was.
    bool setDestination(const Vec3& p);
    /// The destination on the mesh (as requested before that is known).
    Vec3 destination() const;
    /// Clears the destination (the agent slows to a stop).
    void resetPath();

    /// Moves with `v` (m/s, horizontal) until another velocity or a destination is set; zero
    /// stops. Takes effect at once.
    void setVelocity(const Vec3& v);
    /// The current velocity (zero when not in the crowd).
    Vec3 velocity() const;

    void setSpeed(float s) { speed = s; }
    float getSpeed() const { return speed; }

    /// A stopped agent keeps its path (and finishes computing it) but stands still.
    bool isStopped() const { return m_stopped; }
    void setStopped(bool stopped);

    /// A path to the destination is being computed (or waits for the mesh).
    bool pathPending() const;
    /// There is a path to the destination that has not been walked yet.
    bool hasPath() const;
    /// Metres along the path to the destination; 0 without a path (or on arrival). While the path
    /// is pending: the straight-line distance to the destination.
    float remainingDistance() const;

    /// Puts the agent at the mesh point nearest to `p` at once (keeps its destination or
    /// velocity). Returns false when no mesh point is near (then only the transform moves).
    bool warp(const Vec3& p);
    bool isOnNavMesh() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavWorld;
    enum class Mode { None, Destination, Velocity };

    Mode m_mode = Mode::None;
    Vec3 m_destination{};    ///< as requested
    Vec3 m_target{};         ///< on the mesh
    Vec3 m_plannedTarget{};  ///< where the crowd was last asked to plan a path to
    bool m_targetKnown = false;
    bool m_arrived = false;
    Vec3 m_velocity{};  ///< requested (velocity mode)
    bool m_stopped = false;

    bool m_registered = false;
    int m_crowdIndex = -1;
    bool m_requestDirty = false;  ///< the crowd has not seen the current request yet
    bool m_written = false;
    Vec3 m_writtenPosition{};  ///< the transform position after our last write
};

}  // namespace engine
