// The rooms' walls as tiles the renderer lays out (MeshRenderer tiles): wallpaper, plaster and
// brick one unit square on a wall (x from -0.5 to 0.5, y from 0 to 1, facing +z), each with a
// skirting board at its foot, and the plain top of a wall. Quiet shades of white that the room's
// colour tints, in the vertices: a software rasteriser pays for a texture's lookups on every
// pixel, and for flat colours almost nothing. The floors' boards and tiles are painted by the
// renderer (MeshRenderer "pattern"): one quad a room, where tiles of thin faces cost the frame
// most of its time.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
/// A repeatable shade in [0, 1) for a piece's coordinates.
float shade(int a, int b, int seed) {
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 65536.0f;
}

/// A flat rectangle of one colour, its corners counter-clockwise seen from the side `n` faces.
void rect(Mesh& m, const Vec3& n, const Color& c, const Vec3 (&corners)[4]) {
    Vert v;
    v.n = n;
    v.c = c;
    uint32_t at[4];
    for (int i = 0; i < 4; ++i) {
        v.p = corners[i];
        at[i] = m.add(v);
    }
    m.quad(at[0], at[1], at[2], at[3]);
}

/// A flat rectangle facing up (x0..x1, z0..z1 at height y).
void floorQuad(Mesh& m, float x0, float z0, float x1, float z1, float y, const Color& c) {
    rect(m, {0, 1, 0}, c, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
}

/// A flat rectangle on a wall facing +z (x0..x1, y0..y1), `out` in front of the wall's plane.
void wallQuad(Mesh& m, float x0, float y0, float x1, float y1, float out, const Color& c) {
    rect(m, {0, 0, 1}, c, {{x0, y0, out}, {x1, y0, out}, {x1, y1, out}, {x0, y1, out}});
}

Color grey(float k) { return rgb(k, k, k); }

/// A skirting board at the foot of a wall tile and a rail along its top.
void trims(Mesh& m) {
    wallQuad(m, -0.5f, 0.0f, 0.5f, 0.06f, 0, grey(0.72f));
    wallQuad(m, -0.5f, 0.97f, 0.5f, 1.0f, 0, grey(0.88f));
}

engine::ModelAsset paper() {
    Mesh m;
    constexpr int kStripes = 4;
    for (int i = 0; i < kStripes; ++i) {
        const float x0 = -0.5f + static_cast<float>(i) / kStripes, x1 = x0 + 1.0f / kStripes;
        const float mid = x0 + 0.6f / kStripes;
        wallQuad(m, x0, 0.06f, mid, 0.97f, 0, grey(1.0f));
        wallQuad(m, mid, 0.06f, x1, 0.97f, 0, grey(0.93f));
    }
    trims(m);
    return pack("Paper", m.orient(), nullptr);
}

engine::ModelAsset plaster() {
    Mesh m;
    wallQuad(m, -0.5f, 0.06f, 0.5f, 0.97f, 0, grey(0.97f));
    trims(m);
    return pack("Plaster", m.orient(), nullptr);
}

engine::ModelAsset bricks() {
    Mesh m;
    constexpr int kCourses = 8;
    constexpr float kMortar = 0.012f, kHigh = 0.91f / kCourses;
    for (int c = 0; c < kCourses; ++c) {
        const float y0 = 0.06f + kHigh * static_cast<float>(c), y1 = y0 + kHigh - kMortar;
        wallQuad(m, -0.5f, y1, 0.5f, y0 + kHigh, 0, grey(1.0f));  // mortar above the course
        // Bricks half a tile long, every other course shifted by half a brick.
        std::vector<float> cuts{-0.5f};
        for (float p = c % 2 ? -0.25f : 0.0f; p < 0.5f; p += 0.5f)
            if (p > -0.5f) cuts.push_back(p);
        cuts.push_back(0.5f);
        for (size_t b = 0; b + 1 < cuts.size(); ++b) {
            const float x0 = cuts[b], x1 = cuts[b + 1];
            const float stop = b + 2 < cuts.size() ? x1 - kMortar : x1;
            wallQuad(m, x0, y0, stop, y1, 0, grey(0.82f + 0.1f * shade(c, static_cast<int>(b), 11)));
            if (stop < x1) wallQuad(m, stop, y0, x1, y1, 0, grey(1.0f));
        }
    }
    trims(m);
    return pack("Brick", m.orient(), nullptr);
}
}  // namespace

engine::ModelAsset top() {
    Mesh m;
    floorQuad(m, -0.5f, -0.5f, 0.5f, 0.5f, 0, grey(0.9f));
    return pack("Top", m.orient(), nullptr);
}

void buildRooms(std::vector<NamedModel>& out) {
    out.push_back({"Models/Room/Top", top()});
    out.push_back({"Models/Room/Paper", paper()});
    out.push_back({"Models/Room/Plaster", plaster()});
    out.push_back({"Models/Room/Brick", bricks()});
}

}  // namespace modelgen
