// The procedural meshes on the CPU: sizes, normals, winding and enclosed volume.
#include "engine/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
using engine::MeshData;
using engine::PrimitiveKind;
using engine::Vec3;

struct Case {
    PrimitiveKind kind;
    const char* name;
    int triangles;
    float volume;  ///< of the ideal solid in the unit cube (capsule: drawn at q = 0.25); 0 = skip
};

constexpr float kPi = std::numbers::pi_v<float>;

class PrimitiveMeshTest : public ::testing::TestWithParam<Case> {};

/// Where the vertex shader puts a vertex for a capsule twice as high as wide (q = 0.25).
Vec3 placed(const engine::MeshVertex& v, float q) { return {v.px, v.cap * (0.5f - q) + v.py * 2 * q, v.pz}; }

TEST_P(PrimitiveMeshTest, HasTheExpectedTriangles) {
    MeshData m = engine::buildPrimitiveMesh(GetParam().kind);
    EXPECT_GT(m.triangleCount(), 0);
    EXPECT_EQ(m.triangleCount(), GetParam().triangles);
    EXPECT_EQ(engine::primitiveTriangleCount(GetParam().kind), GetParam().triangles);
    EXPECT_LT(m.vertices.size(), 65536u);
    for (uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());
}

TEST_P(PrimitiveMeshTest, FitsTheUnitCubeWithUnitNormals) {
    MeshData m = engine::buildPrimitiveMesh(GetParam().kind);
    Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
    for (const auto& v : m.vertices) {
        Vec3 p = placed(v, GetParam().kind == PrimitiveKind::Capsule ? 0.25f : 0.5f);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        EXPECT_NEAR(Vec3(v.nx, v.ny, v.nz).length(), 1.0f, 1e-4f);
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
        EXPECT_GE(v.v, 0.0f);
        EXPECT_LE(v.v, 1.0f);
    }
    for (float c : {lo.x, lo.y, lo.z}) EXPECT_NEAR(c, -0.5f, 1e-4f);
    for (float c : {hi.x, hi.y, hi.z}) EXPECT_NEAR(c, 0.5f, 1e-4f);
}

TEST_P(PrimitiveMeshTest, FacesOutwardsCounterClockwiseInTheLeftHandedSpace) {
    const float q = GetParam().kind == PrimitiveKind::Capsule ? 0.25f : 0.5f;
    MeshData m = engine::buildPrimitiveMesh(GetParam().kind);
    double signedVolume = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const auto& a = m.vertices[m.indices[t]];
        const auto& b = m.vertices[m.indices[t + 1]];
        const auto& c = m.vertices[m.indices[t + 2]];
        Vec3 pa = placed(a, q), pb = placed(b, q), pc = placed(c, q);
        Vec3 face = Vec3::cross(pb - pa, pc - pa);
        Vec3 n = Vec3(a.nx, a.ny, a.nz) + Vec3(b.nx, b.ny, b.nz) + Vec3(c.nx, c.ny, c.nz);
        // Seen from outside the triangle runs counter-clockwise on screen, which in a
        // left-handed space puts the geometric cross product inside.
        EXPECT_LT(Vec3::dot(face, n), 0.0f) << "triangle " << t / 3;
        signedVolume += Vec3::dot(pa, Vec3::cross(pb, pc)) / 6.0;
    }
    // Closed and consistently wound: the (negative) signed volume is the solid's volume.
    EXPECT_LT(signedVolume, 0.0);
    if (GetParam().volume > 0) {
        EXPECT_NEAR(-signedVolume, GetParam().volume, GetParam().volume * 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveMeshTest,
                         ::testing::Values(Case{PrimitiveKind::Box, "box", 12, 1.0f},
                                           Case{PrimitiveKind::Sphere, "sphere", 720, kPi / 6},
                                           // middle 0.5 high, two half-ellipsoid caps 0.25 high
                                           Case{PrimitiveKind::Capsule, "capsule", 768,
                                                kPi * 0.25f * 0.5f + 4.0f / 3 * kPi * 0.5f * 0.25f * 0.5f},
                                           Case{PrimitiveKind::Cylinder, "cylinder", 96, kPi / 4},
                                           Case{PrimitiveKind::Cone, "cone", 48, kPi / 12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
