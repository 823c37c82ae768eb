/*
 * Holds what an agent was asked to do (walk to a destination, move with a velocity, or nothing)
 * and passes it to the shared NavWorld, which keeps the crowd. Enabling puts the agent in the
 * world's list and then in the crowd; disabling undoes both. The setters record the request and
 * mark it dirty before calling applyRequest, so it outlasts the lack of a mesh. The queries
 * combine this state with the Detour crowd agent, which can be null even while the agent is
 * registered.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>

#include <algorithm>

#include "engine/nav/NavWorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
void NavMeshAgent::describeFields(Fields<NavMeshAgent>& f) {
    f.add("speed", &NavMeshAgent::speed)
        .add("angularSpeed", &NavMeshAgent::angularSpeed)
        .add("acceleration", &NavMeshAgent::acceleration)
        .add("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .add("radius", &NavMeshAgent::radius)
        .add("height", &NavMeshAgent::height)
        .add("autoBraking", &NavMeshAgent::autoBraking)
        .add("areaMask", &NavMeshAgent::areaMask)
        .add("separationWeight", &NavMeshAgent::separationWeight);
}

NavMeshAgent::~NavMeshAgent() {
    // The world may be gone before the component at shutdown, hence the check.
    if (m_registered && navdetail::worldAlive()) NavMeshAgent::onDisable();
}

void NavMeshAgent::onEnable() {
    // A second enable would put this pointer in the list twice.
    if (m_registered) return;
    auto& w = (*NavWorld::get().m);
    m_registered = true;
    m_written = false;
    // Disabling leaves the mode and destination in place, so the new crowd entry still has to be
    // told of them.
    m_requestDirty = true;
    w.agents.push_back(this);
    w.addToCrowd(*this);
}

void NavMeshAgent::onDisable() {
    if (!m_registered) return;
    auto& w = (*NavWorld::get().m);
    w.removeFromCrowd(*this);
    w.agents.erase(std::remove(w.agents.begin(), w.agents.end(), this), w.agents.end());
    m_registered = false;
    m_written = false;
}

bool NavMeshAgent::setDestination(const Vec3& p) {
    if (!m_registered) return false;  // not active and enabled
    auto& w = (*NavWorld::get().m);
    dtPolyRef ref = 0;
    float pt[3];
    // The agent's own filter applies, so the point lies on areas it may walk; ref and pt mean
    // something only when found.
    const bool found = w.mesh && w.nearest(p, navdetail::kDestinationExtents, ref, pt, &w.filterOf(*this));
    // The walk under way, to a target that has not really moved: no new plan.
    if (found && w.followTarget(*this, ref, pt)) {
        m_destination = p;
        return true;
    }
    // Recorded before the checks below, so the previous goal is replaced even when the call
    // returns false.
    m_mode = Mode::Destination;
    m_destination = p;
    m_targetKnown = false;
    m_arrived = false;
    m_requestDirty = true;
    if (!w.mesh) return true;  // kept for the mesh to come
    if (!found) return false;
    m_target = {pt[0], pt[1], pt[2]};
    m_targetKnown = true;
    w.applyRequest(*this, ref, pt);  // no-op until the agent is in the crowd
    return true;
}

Vec3 NavMeshAgent::destination() const { return m_targetKnown ? m_target : m_destination; }

void NavMeshAgent::resetPath() {
    m_mode = Mode::None;
    m_targetKnown = false;
    m_arrived = false;
    m_requestDirty = true;
    if (m_registered) (*NavWorld::get().m).applyRequest(*this);
}

void NavMeshAgent::setVelocity(const Vec3& v) {
    if (!m_registered) return;  // not active and enabled
    m_mode = Mode::Velocity;
    m_velocity = v;
    m_targetKnown = false;
    m_arrived = false;
    m_requestDirty = true;
    auto& w = (*NavWorld::get().m);
    w.applyRequest(*this);
    // Detour moves vel towards nvel by at most the acceleration per second: from rest to 3.5 m/s
    // at 8 m/s^2 would take about 0.44 s. Equal values leave nothing to ramp. While stopped, the
    // velocity is just stored.
    if (dtCrowdAgent* ag = w.editableAgent(*this); ag && !m_stopped) {
        // At once, like a joystick: no ramp up through the acceleration.
        ag->vel[0] = ag->nvel[0] = ag->dvel[0] = v.x;
        ag->vel[1] = ag->nvel[1] = ag->dvel[1] = v.y;
        ag->vel[2] = ag->nvel[2] = ag->dvel[2] = v.z;
    }
}

Vec3 NavMeshAgent::velocity() const {
    if (!m_registered) return {};
    const dtCrowdAgent* ag = (*NavWorld::get().m).crowdAgent(*this);
    return ag ? Vec3{ag->vel[0], ag->vel[1], ag->vel[2]} : Vec3{};
}

void NavMeshAgent::setStopped(bool stopped) {
    if (m_stopped == stopped) return;
    m_stopped = stopped;
    if (!m_registered) return;
    auto& w = (*NavWorld::get().m);
    w.syncParams(*this);
    if (dtCrowdAgent* ag = w.editableAgent(*this); ag && stopped) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
    // A velocity is sent again on stopping and on resuming; a destination keeps its path and needs
    // no new request.
    if (m_mode == Mode::Velocity) w.applyRequest(*this);
}

bool NavMeshAgent::pathPending() const {
    if (m_mode != Mode::Destination || m_arrived || !m_registered) return false;
    const dtCrowdAgent* ag = (*NavWorld::get().m).crowdAgent(*this);
    if (!ag) return true;  // waiting for the mesh (or to be placed on it)
    // While the request is dirty, targetState still describes the one before it.
    return m_requestDirty || navdetail::pendingState(ag->targetState);
}

// While planning, a corridor of one polygon holds just the agent's own place and does not count as
// a path.
bool NavMeshAgent::hasPath() const {
    if (m_mode != Mode::Destination || m_arrived || !m_registered) return false;
    const dtCrowdAgent* ag = (*NavWorld::get().m).crowdAgent(*this);
    if (!ag) return false;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) return true;
    // Planning again (after a rebuild): the corridor it walks meanwhile still counts.
    return navdetail::pendingState(ag->targetState) && ag->corridor.getPathCount() > 1;
}

float NavMeshAgent::remainingDistance() const {
    if (m_mode != Mode::Destination || m_arrived || !m_registered) return 0;
    auto& w = (*NavWorld::get().m);
    const dtCrowdAgent* ag = w.crowdAgent(*this);
    const Vec3 goal = destination();
    if (!ag) return Vec3::distance(transform().position(), goal);
    // The corridor may still lead to the previous goal, so its length would mislead.
    if (m_requestDirty || navdetail::pendingState(ag->targetState))
        return Vec3::distance({ag->npos[0], ag->npos[1], ag->npos[2]}, goal);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
    return w.remaining(*this);
}

bool NavMeshAgent::warp(const Vec3& p) {
    if (m_registered) {
        auto& w = (*NavWorld::get().m);
        if (w.crowdAgent(*this)) {
            if (w.place(*this, p)) return true;
        }
    }
    // Reached when disabled, not yet in the crowd, or not placed; p is then used as given.
    transform().setPosition(p);
    return false;
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!m_registered) return false;
    const dtCrowdAgent* ag = (*NavWorld::get().m).crowdAgent(*this);
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

}  // namespace engine
