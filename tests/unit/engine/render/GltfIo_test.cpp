// Thinning a model's triangles for the distance it is seen from: a smooth surface keeps its
// shape with fewer triangles, a flat one keeps few, and colour seams stay.
#include "engine/render/GltfIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
using engine::ModelAsset;
using engine::ModelMesh;
using engine::ModelVertex;
using engine::Vec3;

constexpr float kPi = 3.14159265f;

/// A grid of (n + 1) x (n + 1) vertices over the unit square in x, z, placed by `at` (a point and
/// its normal from u, v in 0..1).
ModelMesh Grid(int n, const std::function<void(float u, float v, Vec3& p, Vec3& normal)>& at) {
    ModelMesh m;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            Vec3 p, nrm;
            at(static_cast<float>(i) / n, static_cast<float>(j) / n, p, nrm);
            ModelVertex v;
            v.pos[0] = p.x, v.pos[1] = p.y, v.pos[2] = p.z;
            v.normal[0] = nrm.x, v.normal[1] = nrm.y, v.normal[2] = nrm.z;
            m.vertices.push_back(v);
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const auto a = static_cast<uint32_t>(j * (n + 1) + i), b = a + 1, c = a + static_cast<uint32_t>(n) + 1,
                       d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

/// The widest angle in degrees between a triangle and one of its corners' normals.
float WidestBend(const ModelMesh& m) {
    float widest = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const ModelVertex* v[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]],
                                   &m.vertices[m.indices[i + 2]]};
        auto pos = [](const ModelVertex* x) { return Vec3{x->pos[0], x->pos[1], x->pos[2]}; };
        const Vec3 face = Vec3::cross(pos(v[1]) - pos(v[0]), pos(v[2]) - pos(v[0]));
        if (face.length() < 1e-9f) continue;
        for (const ModelVertex* x : v) {
            const Vec3 n{x->normal[0], x->normal[1], x->normal[2]};
            const float c = std::clamp(Vec3::dot(face.normalized(), n.normalized()), -1.0f, 1.0f);
            widest = std::max(widest, std::acos(std::fabs(c)) * 180 / kPi);
        }
    }
    return widest;
}

TEST(SimplifyForViewTest, ASphereKeepsItsShapeWithFewerTrianglesAndAFlatSheetKeepsFew) {
    ModelAsset sphere;
    sphere.meshes.push_back(Grid(40, [](float u, float v, Vec3& p, Vec3& n) {
        const float lon = u * 2 * kPi, lat = (v - 0.5f) * kPi;
        n = {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        p = n * 0.5f;
    }));
    const size_t before = sphere.meshes[0].indices.size();
    EXPECT_GT(engine::simplifyForView(sphere, 0.005f), 0);
    const ModelMesh& s = sphere.meshes[0];
    EXPECT_LT(s.indices.size(), before * 7 / 10);
    EXPECT_GT(s.indices.size(), before / 20) << "a round shape needs triangles";
    // Every triangle left lies on the sphere to within a few thousandths of its size.
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        Vec3 c;
        for (int k = 0; k < 3; ++k) {
            const ModelVertex& v = s.vertices[s.indices[i + static_cast<size_t>(k)]];
            c += Vec3{v.pos[0], v.pos[1], v.pos[2]} / 3.0f;
        }
        EXPECT_GT(c.length(), 0.5f - 0.02f);
    }

    ModelAsset sheet;
    sheet.meshes.push_back(Grid(20, [](float u, float v, Vec3& p, Vec3& n) {
        p = {u, 0, v};
        n = {0, 1, 0};
    }));
    engine::simplifyForView(sheet, 0.005f);
    EXPECT_LE(sheet.meshes[0].indices.size(), 8u * 3);
    EXPECT_FLOAT_EQ(WidestBend(sheet.meshes[0]), 0);
}

TEST(SimplifyForViewTest, AColourSeamStaysWhereItWas) {
    // A sheet half red and half blue, the seam's vertices twice (once in each colour), as a
    // shirt meets the skin.
    ModelMesh red = Grid(10, [](float u, float v, Vec3& p, Vec3& n) {
        p = {u * 0.5f, 0, v};
        n = {0, 1, 0};
    });
    ModelMesh blue = Grid(10, [](float u, float v, Vec3& p, Vec3& n) {
        p = {0.5f + u * 0.5f, 0, v};
        n = {0, 1, 0};
    });
    for (ModelVertex& v : red.vertices) v.color[1] = v.color[2] = 0;
    for (ModelVertex& v : blue.vertices) v.color[0] = v.color[1] = 0;
    const auto base = static_cast<uint32_t>(red.vertices.size());
    red.vertices.insert(red.vertices.end(), blue.vertices.begin(), blue.vertices.end());
    for (uint32_t i : blue.indices) red.indices.push_back(base + i);
    ModelAsset sheet;
    sheet.meshes.push_back(red);
    EXPECT_GT(engine::simplifyForView(sheet, 0.005f), 300) << "of the 400: a flat sheet needs few";
    const ModelMesh& m = sheet.meshes[0];
    float redArea = 0, blueArea = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const ModelVertex* v[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]],
                                   &m.vertices[m.indices[i + 2]]};
        ASSERT_TRUE(v[0]->color[0] == v[1]->color[0] && v[1]->color[0] == v[2]->color[0]) << "a triangle of both";
        auto pos = [](const ModelVertex* x) { return Vec3{x->pos[0], x->pos[1], x->pos[2]}; };
        const float area = Vec3::cross(pos(v[1]) - pos(v[0]), pos(v[2]) - pos(v[0])).length() / 2;
        const bool isRed = v[0]->color[0] != 0;
        for (const ModelVertex* x : v) EXPECT_TRUE(isRed ? x->pos[0] <= 0.5f : x->pos[0] >= 0.5f) << "past the seam";
        (isRed ? redArea : blueArea) += area;
    }
    EXPECT_NEAR(redArea, 0.5f, 1e-4f);
    EXPECT_NEAR(blueArea, 0.5f, 1e-4f);
}

}  // namespace
