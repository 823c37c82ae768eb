/*
 * Casts a fixed grid of sight lines from the main camera and counts how many end on walls or leave
 * the room. The floor and walls are looked up in the live scene and reduced to world-space boxes,
 * and each ray's nearest wall distance is compared with its floor distance. Nothing is kept
 * between calls.
 */
#include "Framing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace levelshots {

namespace {
struct Box {
    engine::Vec3 min, max;
};

/// The distance along the ray to the box, or infinity when it misses.
float hit(const engine::Vec3& o, const engine::Vec3& d, const Box& b) {
    // Keeps the stretch t0 to t1 of the ray lying between the box's planes on every axis so far.
    // Starting at 0 rejects boxes behind the eye and returns 0 from inside one.
    float t0 = 0, t1 = std::numeric_limits<float>::infinity();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of planes misses unless the eye lies between them; dividing
        // by its near-zero component is avoided.
        if (std::fabs(ds[k]) < 1e-9f) {
            if (os[k] < lo[k] || os[k] > hi[k]) return std::numeric_limits<float>::infinity();
            continue;
        }
        float a = (lo[k] - os[k]) / ds[k], c = (hi[k] - os[k]) / ds[k];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return std::numeric_limits<float>::infinity();
    }
    return t0;
}

bool boundsOf(const engine::GameObject& o, Box& out) {
    const auto* f = o.getComponent<engine::MeshFilter>();
    if (!f) return false;
    f->worldBounds(out.min, out.max);
    return true;
}
}  // namespace

ViewShares measureView(float aspect) {
    ViewShares s;
    const engine::Camera* cam = engine::Camera::main();
    const engine::GameObject* floor = engine::GameObject::find("Floor");
    const engine::GameObject* wallRoot = engine::GameObject::find("Walls");
    Box floorBox;
    // Returning here leaves valid false. Missing walls are accepted, and then no ray counts as
    // wall.
    if (!cam || !floor || !boundsOf(*floor, floorBox)) return s;
    std::vector<Box> walls;
    if (wallRoot)
        for (const engine::Transform* c : wallRoot->transform().children()) {
            Box b;
            if (boundsOf(c->gameObject(), b)) walls.push_back(b);
        }
    const engine::Transform& t = cam->transform();
    const engine::Vec3 eye = t.position(), f = t.forward(), r = t.right(), u = t.up();
    const float tanY = std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f), tanX = tanY * aspect;
    constexpr int kColumns = 54, kRows = 96;
    int outside = 0, onWalls = 0;
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            const float sx = (2.0f * (static_cast<float>(i) + 0.5f) / kColumns - 1) * tanX;
            // Row 0 is the top of the view: 1 - 1/96, about 0.99 of tanY.
            const float sy = (1 - 2.0f * (static_cast<float>(j) + 0.5f) / kRows) * tanY;
            const engine::Vec3 d = (f + r * sx + u * sy).normalized();
            float wall = std::numeric_limits<float>::infinity();
            for (const Box& b : walls) wall = std::min(wall, hit(eye, d, b));
            const float ground = hit(eye, d, floorBox);
            // A miss is infinite, so missing both falls through to outside; a tie goes to the
            // floor.
            if (wall < ground)
                ++onWalls;
            else if (!std::isfinite(ground))
                ++outside;
        }
    const double all = kColumns * kRows;
    s.outside = outside / all;
    s.walls = onWalls / all;
    s.valid = true;
    return s;
}

}  // namespace levelshots
