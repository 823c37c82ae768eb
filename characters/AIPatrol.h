#pragma once
// The parent guard's way-point walker: the children of `PathObj`, in order, are the route,
// walked there and back (A B C B A B...) or, with `isBackToStart`, round (A B C A B C...).
// A route without points is no patrol (`index` -1).
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class NavMeshAgent;
}

class AIPatrol : public engine::Component {
public:
    // --- scene fields ---
    engine::Ref<engine::GameObject> PathObj;
    bool isBackToStart = false;
    float deviation = 0.1f;

    std::vector<engine::Vec3> wayPoints;
    bool isPositiveMove = true;

    int Index() const { return index; }
    engine::Vec3 CurWayPoint() const { return wayPoint; }

    /// The route from `PathObj`'s children; none (index -1) without children.
    void InitWayPoints();
    /// Within `deviation` of the current way point, along the floor (the agent's height comes
    /// from the walkable mesh, the point's from the level).
    bool IsReach() const;
    /// Steps to the next way point of the route.
    void NextWayPoint();
    /// Sends the agent to the current way point (only while it is enabled).
    void GotoCurPoint();

    static void describeFields(engine::Fields<AIPatrol>& f);

protected:
    void awake() override;
    void start() override;

private:
    engine::NavMeshAgent* agent = nullptr;
    int index = 0;
    engine::Vec3 wayPoint{};
};
