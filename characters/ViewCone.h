#pragma once
// The outline of a vision cone as it is drawn on the floor: an even fan of rays across the
// cone, each ending at the first obstacle or at full reach, with the edges between a ray that
// hits and one that does not (or two hits at very different distances) refined by halving the
// angle between them; optionally a short arc round the rest of the circle. Pure geometry over
// a ray caster the caller gives, so that the drawing can be tested without a physics world.
#include <cmath>
#include <vector>

#include "engine/math/Vec.h"

/// One ray of the drawn cone.
struct ViewCastInfo {
    bool hit = false;
    engine::Vec3 point{};
    float distance = 0;
    float angle = 0;  ///< degrees, global heading
};

/// The two points found on either side of an edge; the zero vector where none was found.
struct EdgeInfo {
    engine::Vec3 pointA{};
    engine::Vec3 pointB{};
};

struct ViewFanSettings {
    float heading = 0;  ///< degrees: the cone's centre line
    float viewAngle = 90;
    float viewRadius = 50;
    float meshResolution = 1;  ///< rays per degree
    int edgeResolveIterations = 1;
    float edgeDstThreshold = 0;
    bool peripheral = false;
    float peripheralRadius = 10;
    int peripheralSteps = 10;
};

/// Rays of the cone itself: viewAngle * meshResolution rounded, plus one.
inline int ViewFanRayCount(const ViewFanSettings& s) {
    return static_cast<int>(std::lround(s.viewAngle * s.meshResolution)) + 1;
}

/// Refines the edge between two rays: `iterations` casts at the middle angle, each taking the
/// place of the ray it agrees with.
template <class Cast>
EdgeInfo FindEdge(const ViewCastInfo& minCast, const ViewCastInfo& maxCast, const ViewFanSettings& s, Cast&& cast) {
    float minAngle = minCast.angle, maxAngle = maxCast.angle;
    EdgeInfo e;
    for (int i = 0; i < s.edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2;
        const ViewCastInfo mid = cast(angle, s.viewRadius);
        const bool exceeded = std::fabs(minCast.distance - mid.distance) > s.edgeDstThreshold;
        if (mid.hit == minCast.hit && !exceeded) {
            minAngle = angle;
            e.pointA = mid.point;
        } else {
            maxAngle = angle;
            e.pointB = mid.point;
        }
    }
    return e;
}

/// Appends the outline, in order round the cone, to `points` (cleared first; its storage is
/// kept). `cast(angleDegrees, reach)` casts one ray at a global heading.
template <class Cast>
void BuildViewFan(const ViewFanSettings& s, Cast&& cast, std::vector<engine::Vec3>& points) {
    points.clear();
    const int steps = ViewFanRayCount(s) - 1;
    if (steps < 0) return;
    const float stepAngle = steps > 0 ? s.viewAngle / static_cast<float>(steps) : 0.0f;
    ViewCastInfo old;
    for (int i = 0; i <= steps; ++i) {
        const float angle = s.heading - s.viewAngle / 2 + stepAngle * static_cast<float>(i);
        const ViewCastInfo now = cast(angle, s.viewRadius);
        if (i > 0) {
            const bool exceeded = std::fabs(old.distance - now.distance) > s.edgeDstThreshold;
            if (old.hit != now.hit || (old.hit && now.hit && exceeded)) {
                const EdgeInfo edge = FindEdge(old, now, s, cast);
                const engine::Vec3 zero{};
                if (!(edge.pointA == zero)) points.push_back(edge.pointA);
                if (!(edge.pointB == zero)) points.push_back(edge.pointB);
            }
        }
        points.push_back(now.point);
        old = now;
    }
    if (!s.peripheral || s.viewAngle >= 360 || s.peripheralSteps <= 0) return;
    // The short-range arc round the back, from the cone's one side to its other.
    const float rest = 360 - s.viewAngle;
    const float start = s.heading + s.viewAngle / 2;
    for (int i = 0; i <= s.peripheralSteps; ++i) {
        const float angle = start + rest * static_cast<float>(i) / static_cast<float>(s.peripheralSteps);
        points.push_back(cast(angle, s.peripheralRadius).point);
    }
}
