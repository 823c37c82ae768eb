/*
 * Builds a route from the positions of child objects and steers a NavMeshAgent along it. `start()`
 * fills the list and sends the agent to the first point. After that, progress is up to the caller:
 * test `IsReach()`, call `NextWayPoint()` to pick the target, then `GotoCurPoint()`, since
 * choosing a point does not move the agent.
 */
#include "characters/AIPatrol.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"

void AIPatrol::describeFields(engine::Fields<AIPatrol>& f) {
    f.add("PathObj", &AIPatrol::PathObj)
        .add("isBackToStart", &AIPatrol::isBackToStart)
        .add("deviation", &AIPatrol::deviation);
}

void AIPatrol::awake() { agent = gameObject().getComponent<engine::NavMeshAgent>(); }

void AIPatrol::start() {
    InitWayPoints();
    GotoCurPoint();
}

void AIPatrol::InitWayPoints() {
    wayPoints.clear();
    engine::GameObject* path = PathObj.get();
    if (!path || path->transform().childCount() == 0) {
        index = -1;
        return;
    }
    // Positions are copied, so points moved later count only after another `InitWayPoints()`.
    for (engine::Transform* c : path->transform().children()) wayPoints.push_back(c->position());
    index = 0;
    wayPoint = wayPoints[0];
    isPositiveMove = true;
}

bool AIPatrol::IsReach() const {
    engine::Vec3 d = transform().position() - wayPoint;
    d.y = 0;
    return d.length() < deviation;
}

void AIPatrol::NextWayPoint() {
    if (index < 0 || wayPoints.empty()) return;
    const int last = static_cast<int>(wayPoints.size()) - 1;
    // A route of one point has nowhere else to go: the guard stays there.
    if (last == 0) return;
    // With three points the index runs 0 1 2 1 0 1, or 0 1 2 0 with `isBackToStart`; an end point
    // is not repeated at the turn.
    if (isPositiveMove) {
        if (index < last) {
            ++index;
        } else if (isBackToStart) {
            index = 0;
        } else {
            isPositiveMove = false;
            --index;
        }
    } else if (index == 0) {
        isPositiveMove = true;
        index = 1;
    } else {
        --index;
    }
    wayPoint = wayPoints[static_cast<size_t>(index)];
}

void AIPatrol::GotoCurPoint() {
    if (index < 0 || !agent || !agent->isActiveAndEnabled()) return;
    agent->setDestination(wayPoint);
}
