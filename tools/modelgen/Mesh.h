#pragma once
// Meshes in the making for the model generator: smooth shapes by lathe (a profile turned about
// an axis), sweep (a tube along a path) and subdivision (a cube's grid pushed out to a rounded
// box), painted with vertex colours and bound to skeleton joints. Space as the engine's:
// X right, Y up, Z forward, metres.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace modelgen {

using engine::Color;
using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

struct Vert {
    Vec3 p, n;
    Color c{1, 1, 1, 1};
    float u = 0, v = 0;
    std::array<int, 4> j{0, 0, 0, 0};
    std::array<float, 4> w{1, 0, 0, 0};
    Vec3 morph;  ///< offset at full blend shape 0
};

class Mesh {
public:
    std::vector<Vert> verts;
    std::vector<uint32_t> idx;

    uint32_t add(const Vert& v) {
        verts.push_back(v);
        return static_cast<uint32_t>(verts.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    Mesh& append(const Mesh& o);
    /// Moves the points (normals turned along).
    Mesh& transform(const Mat4& m);
    Mesh& moved(const Vec3& by) { return transform(Mat4::trs(by, {}, {1, 1, 1})); }
    Mesh& paint(const Color& c);
    /// Paints each vertex by a function of it.
    Mesh& paint(const std::function<Color(const Vert&)>& f);
    /// Every vertex on one joint.
    Mesh& bind(int joint);
    /// Weights by a function of the vertex (it sets j and w).
    Mesh& bind(const std::function<void(Vert&)>& f);
    /// Blend shape 0 by a function of the rest position.
    Mesh& morph(const std::function<Vec3(const Vert&)>& f);
    /// Drops the triangles whose centre fails the test (and leaves unused vertices be).
    Mesh& keep(const std::function<bool(const Vec3&)>& test);
    /// Turns every triangle to face the way its vertex normals point (front faces are
    /// counter-clockwise on screen in the engine's left-handed space).
    Mesh& orient();
    int triangles() const { return static_cast<int>(idx.size() / 3); }
};

/// A surface of revolution about +Y: `profile` of (radius, height) from bottom to top, closed
/// at the ends where the radius is 0. `segments` around.
Mesh lathe(const std::vector<Vec2>& profile, int segments);
/// An ellipsoid with radii `r` about the origin.
Mesh ellipsoid(const Vec3& r, int segments = 16, int rings = 12);
/// A round-ended tube from a to b, radius ra at a and rb at b.
Mesh capsule(const Vec3& a, const Vec3& b, float ra, float rb, int segments = 10);
/// A tube through `points` with a radius at each, ends closed by half spheres; `sides` around.
/// Each vertex's u is the share of the length it lies at (0 at the first point), v its angle
/// around as a share of the turn (0 on top), for painting patterns.
Mesh sweep(const std::vector<Vec3>& points, const std::vector<float>& radii, int sides, int capRings = 3);
/// A box of `size` about the origin with edges rounded by `radius`, `steps` rings a bevel.
Mesh roundedBox(const Vec3& size, float radius, int steps = 3);
/// A flat disc (or ring when inner > 0) in the XZ plane facing up, `segments` around.
Mesh disc(float outer, float inner, int segments);
/// A flat convex polygon in the XZ plane facing up; `outline` as (x, z) points in order.
Mesh flat(const std::vector<Vec2>& outline);

/// A flat outline (x, y) in the XY plane, every point seen from its centre (a convex or star
/// shape), made `depth` thick along Z with the front at z = +depth/2: faces in `face`, the rim
/// in `side`.
Mesh extrude(const std::vector<Vec2>& outline, float depth, const Color& face, const Color& side);
/// A five-pointed star lying flat in the XZ plane facing up, `height` thick, its points `outer`
/// and the notches between them `inner` from the middle; the rim a darker gold of `c`.
Mesh star(float outer, float inner, float height, const Color& c);

Color rgb(float r, float g, float b);
Color mix(const Color& a, const Color& b, float t);

}  // namespace modelgen
