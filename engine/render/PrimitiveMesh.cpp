#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    MeshData mesh;

    uint16_t vertex(Vec3 p, Vec3 n, float u, float v, float cap = 0) {
        n = n.normalized();
        mesh.vertices.push_back({p.x, p.y, p.z, cap, n.x, n.y, n.z, u, v});
        return static_cast<uint16_t>(mesh.vertices.size() - 1);
    }
    /// Adds a triangle, wound so that it faces along its vertices' normals (see the header),
    /// and drops it when it has no area (the poles of the sphere grid).
    void triangle(uint16_t a, uint16_t b, uint16_t c) {
        // Judged where the vertex shader puts it for a capsule twice as high as wide
        // (q = 0.25), so that the capsule's straight middle, whose two rims share their
        // unit-sphere positions, is not taken for a flat triangle.
        auto pos = [&](uint16_t i) {
            const MeshVertex& m = mesh.vertices[i];
            return Vec3{m.px, m.cap * 0.25f + m.py * 0.5f, m.pz};
        };
        auto nrm = [&](uint16_t i) {
            const MeshVertex& m = mesh.vertices[i];
            return Vec3{m.nx, m.ny, m.nz};
        };
        Vec3 face = Vec3::cross(pos(b) - pos(a), pos(c) - pos(a));
        if (face.sqrLength() < 1e-14f) return;
        // Left-handed space: a triangle seen counter-clockwise from outside has its geometric
        // cross product pointing inwards.
        if (Vec3::dot(face, nrm(a) + nrm(b) + nrm(c)) > 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
};

MeshData box() {
    Builder b;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 v = Vec3::cross(n, u);
        Vec3 c = n * 0.5f;
        uint16_t i0 = b.vertex(c - u * 0.5f - v * 0.5f, n, 0, 1);
        uint16_t i1 = b.vertex(c + u * 0.5f - v * 0.5f, n, 1, 1);
        uint16_t i2 = b.vertex(c + u * 0.5f + v * 0.5f, n, 1, 0);
        uint16_t i3 = b.vertex(c - u * 0.5f + v * 0.5f, n, 0, 0);
        b.quad(i0, i1, i2, i3);
    }
    return std::move(b.mesh);
}

Vec3 ringDir(int s, int segments) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    return {std::cos(a), 0, std::sin(a)};
}

/// A latitude-longitude grid over a sphere of radius 0.5. For the capsule the equator is
/// doubled: the upper rings belong to the top cap, the lower to the bottom one, and the band
/// between the two equators is the straight middle.
MeshData sphereGrid(bool capsule, int S, int R) {
    Builder b;
    std::vector<int> ringStart;
    auto addRing = [&](int i, float cap) {
        float phi = kPi * static_cast<float>(i) / R;  // 0 at the top pole
        ringStart.push_back(static_cast<int>(b.mesh.vertices.size()));
        for (int s = 0; s <= S; ++s) {
            Vec3 d = ringDir(s, S);
            Vec3 n{std::sin(phi) * d.x, std::cos(phi), std::sin(phi) * d.z};
            b.vertex(n * 0.5f, n, static_cast<float>(s) / S, static_cast<float>(i) / R, cap);
        }
    };
    for (int i = 0; i <= R; ++i) {
        if (!capsule) {
            addRing(i, 0);
        } else {
            if (i <= R / 2) addRing(i, 1);
            if (i >= R / 2) addRing(i, -1);
        }
    }
    for (size_t r = 0; r + 1 < ringStart.size(); ++r)
        for (int s = 0; s < S; ++s) {
            auto at = [&](size_t ring, int seg) { return static_cast<uint16_t>(ringStart[ring] + seg); };
            b.quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
    return std::move(b.mesh);
}

MeshData cylinder(int S) {
    Builder b;
    // Side: two rings with horizontal normals.
    int side = static_cast<int>(b.mesh.vertices.size());
    for (int s = 0; s <= S; ++s) {
        Vec3 d = ringDir(s, S);
        float u = static_cast<float>(s) / S;
        b.vertex(d * 0.5f + Vec3{0, 0.5f, 0}, d, u, 0);
        b.vertex(d * 0.5f - Vec3{0, 0.5f, 0}, d, u, 1);
    }
    for (int s = 0; s < S; ++s) {
        auto i = [&](int k) { return static_cast<uint16_t>(side + k); };
        b.quad(i(2 * s), i(2 * s + 2), i(2 * s + 3), i(2 * s + 1));
    }
    // Caps: a fan each.
    for (float y : {0.5f, -0.5f}) {
        Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        uint16_t c = b.vertex({0, y, 0}, n, 0.5f, 0.5f);
        int ring = static_cast<int>(b.mesh.vertices.size());
        for (int s = 0; s <= S; ++s) {
            Vec3 d = ringDir(s, S);
            b.vertex(d * 0.5f + Vec3{0, y, 0}, n, 0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f);
        }
        for (int s = 0; s < S; ++s) b.triangle(c, static_cast<uint16_t>(ring + s), static_cast<uint16_t>(ring + s + 1));
    }
    return std::move(b.mesh);
}

MeshData cone(int S) {
    Builder b;
    // Side: one tip vertex per segment, its normal at the segment's middle, so the shading is
    // smooth around and the tip does not average to straight up.
    for (int s = 0; s < S; ++s) {
        Vec3 d0 = ringDir(s, S), d1 = ringDir(s + 1, S);
        float mid = 2 * kPi * (static_cast<float>(s) + 0.5f) / S;
        Vec3 dm{std::cos(mid), 0, std::sin(mid)};
        // Slope normal of a cone with radius 0.5 and height 1: (cos a, r / h, sin a).
        auto slope = [](Vec3 d) { return Vec3{d.x, 0.5f, d.z}; };
        uint16_t tip = b.vertex({0, 0.5f, 0}, slope(dm), (static_cast<float>(s) + 0.5f) / S, 0);
        uint16_t a = b.vertex(d0 * 0.5f - Vec3{0, 0.5f, 0}, slope(d0), static_cast<float>(s) / S, 1);
        uint16_t c = b.vertex(d1 * 0.5f - Vec3{0, 0.5f, 0}, slope(d1), static_cast<float>(s + 1) / S, 1);
        b.triangle(tip, a, c);
    }
    Vec3 down{0, -1, 0};
    uint16_t c = b.vertex({0, -0.5f, 0}, down, 0.5f, 0.5f);
    int ring = static_cast<int>(b.mesh.vertices.size());
    for (int s = 0; s <= S; ++s) {
        Vec3 d = ringDir(s, S);
        b.vertex(d * 0.5f - Vec3{0, 0.5f, 0}, down, 0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f);
    }
    for (int s = 0; s < S; ++s) b.triangle(c, static_cast<uint16_t>(ring + s), static_cast<uint16_t>(ring + s + 1));
    return std::move(b.mesh);
}
}  // namespace

MeshData buildPrimitiveMesh(PrimitiveKind kind, int lod) {
    lod = std::clamp(lod, 0, kPrimitiveLodCount - 1);
    const int S = kRoundSegments[lod], R = kSphereRings[lod];
    switch (kind) {
        case PrimitiveKind::Box: return box();
        case PrimitiveKind::Sphere: return sphereGrid(false, S, R);
        case PrimitiveKind::Capsule: return sphereGrid(true, S, R);
        case PrimitiveKind::Cylinder: return cylinder(S);
        case PrimitiveKind::Cone: return cone(S);
    }
    return box();
}

int primitiveTriangleCount(PrimitiveKind kind, int lod) {
    lod = std::clamp(lod, 0, kPrimitiveLodCount - 1);
    const int S = kRoundSegments[lod], R = kSphereRings[lod];
    switch (kind) {
        case PrimitiveKind::Box: return 12;
        case PrimitiveKind::Sphere: return 2 * S * (R - 1);
        case PrimitiveKind::Capsule: return 2 * S * R;
        case PrimitiveKind::Cylinder: return 4 * S;
        case PrimitiveKind::Cone: return 2 * S;
    }
    return 0;
}

}  // namespace engine
