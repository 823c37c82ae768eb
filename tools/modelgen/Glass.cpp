// Glass and what breaks: the jar a snake sits in (its glass drawn see-through by the template's
// tint, the lid apart so that it stays solid), the bottle that sits in a jar as a trap, the
// glass table, and the pieces either breaks into: each piece a model of its own, sized to the
// box its body has, so that it falls and lies as that body does.
#include <cmath>
#include <numbers>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

const Color kGlassTable = rgb(0.62f, 0.83f, 0.9f);
const Color kSteel = rgb(0.55f, 0.6f, 0.66f);

/// Glass under a tint: a little grey, a white streak down one side where the light catches it.
Color glassShade(const Vert& v) {
    const float streak = std::clamp(1.0f - std::fabs(std::atan2(v.n.z, -v.n.x)) * 3.0f, 0.0f, 1.0f);
    return mix(rgb(0.82f, 0.86f, 0.9f), rgb(1, 1, 1), streak);
}

/// The jar's glass from its floor to its neck (0.6 high, 0.5 across), about its middle.
engine::ModelAsset jarGlass() {
    Mesh m = lathe({{0.0f, 0.0f},
                    {0.22f, 0.0f},
                    {0.245f, 0.025f},
                    {0.25f, 0.08f},
                    {0.25f, 0.48f},
                    {0.235f, 0.54f},
                    {0.2f, 0.57f},
                    {0.195f, 0.6f},
                    {0.0f, 0.6f}},
                   20);
    m.paint(glassShade);
    return pack("JarGlass", m.moved({0, -0.3f, 0}), nullptr);
}

/// The jar's screw lid, 0.42 across, ribbed round its edge, a knob on top.
engine::ModelAsset jarLid() {
    const Color lid = rgb(0.62f, 0.45f, 0.3f);
    Mesh m = lathe({{0.0f, -0.025f},
                    {0.2f, -0.025f},
                    {0.21f, -0.015f},
                    {0.21f, 0.012f},
                    {0.2f, 0.024f},
                    {0.17f, 0.028f},
                    {0.0f, 0.03f}},
                   24);
    m.paint([&](const Vert& v) {
        const bool rib = std::fabs(v.p.y) < 0.014f && static_cast<int>(v.v * 24 + 0.5f) % 2 == 0;
        return rib ? mix(lid, rgb(0, 0, 0), 0.2f) : v.p.y > 0.02f ? mix(lid, rgb(1, 1, 1), 0.12f) : lid;
    });
    m.append(lathe({{0.0f, 0.028f}, {0.04f, 0.028f}, {0.04f, 0.045f}, {0.03f, 0.055f}, {0.0f, 0.056f}}, 10)
                 .paint(mix(lid, rgb(0, 0, 0), 0.25f)));
    return pack("JarLid", m, nullptr);
}

/// A curved piece of the jar's wall, about 0.22 by 0.3, the size of its body's box.
engine::ModelAsset jarShard() {
    Mesh m;
    // A patch of the wall: the outline jagged at its top and bottom edges.
    constexpr int kCols = 6;
    const float r = 0.25f, half = 0.11f / r;  // the angle either side of the middle
    std::vector<uint32_t> outer, inner;
    const float tops[kCols + 1] = {0.1f, 0.15f, 0.12f, 0.145f, 0.09f, 0.13f, 0.07f};
    const float bottoms[kCols + 1] = {-0.08f, -0.14f, -0.11f, -0.15f, -0.12f, -0.1f, -0.13f};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i <= kCols; ++i) {
            const float a = -half + 2 * half * static_cast<float>(i) / kCols;
            const float y = row == 0 ? bottoms[i] : tops[i];
            for (int side = 0; side < 2; ++side) {
                const float rr = side == 0 ? r : r - 0.012f;
                Vert v;
                v.p = {rr * std::sin(a), y, rr * std::cos(a) - r + 0.012f};
                v.n = Vec3{std::sin(a), 0, std::cos(a)} * (side == 0 ? 1.0f : -1.0f);
                v.c = glassShade(v);
                (side == 0 ? outer : inner).push_back(m.add(v));
            }
        }
    const auto at = [](int row, int i) { return static_cast<size_t>(row * (kCols + 1) + i); };
    for (int i = 0; i < kCols; ++i) {
        m.quad(outer[at(0, i)], outer[at(0, i + 1)], outer[at(1, i + 1)], outer[at(1, i)]);
        m.quad(inner[at(0, i)], inner[at(1, i)], inner[at(1, i + 1)], inner[at(0, i + 1)]);
    }
    // The broken edges, all round, bright like cut glass.
    Mesh edge;
    auto rim = [&](size_t a, size_t b) {
        const Vert &oa = m.verts[outer[a]], &ob = m.verts[outer[b]], &ia = m.verts[inner[a]], &ib = m.verts[inner[b]];
        const Vec3 mid = (oa.p + ob.p + ia.p + ib.p) * 0.25f;
        // Out from the piece's middle, along the wall (not through it).
        const Vec3 radial = Vec3{mid.x, 0, mid.z + r - 0.012f}.normalized();
        const Vec3 n = (mid - radial * Vec3::dot(mid, radial)).normalized();
        uint32_t q[4];
        const Vert* src[4] = {&oa, &ob, &ib, &ia};
        for (int k = 0; k < 4; ++k) {
            Vert v = *src[k];
            v.n = n;
            v.c = rgb(1, 1, 1);
            q[k] = edge.add(v);
        }
        edge.quad(q[0], q[1], q[2], q[3]);
    };
    for (int i = 0; i < kCols; ++i) rim(at(0, i), at(0, i + 1)), rim(at(1, i), at(1, i + 1));
    rim(at(0, 0), at(1, 0));
    rim(at(0, kCols), at(1, kCols));
    m.orient();
    m.append(edge.orient());
    return pack("JarShard", m, nullptr);
}

/// The trap: a green glass bottle with a label and a cork, 0.54 high, about its flask's middle
/// (the template's flask stands at 0.18).
engine::ModelAsset bottle() {
    const Color glass = rgb(0.2f, 0.58f, 0.32f), label = rgb(0.98f, 0.94f, 0.8f), red = rgb(0.85f, 0.2f, 0.2f);
    Mesh m = lathe({{0.0f, 0.0f},
                    {0.07f, 0.0f},
                    {0.08f, 0.012f},
                    {0.08f, 0.1f},
                    {0.081f, 0.22f},
                    {0.08f, 0.29f},
                    {0.066f, 0.34f},
                    {0.038f, 0.38f},
                    {0.032f, 0.41f},
                    {0.032f, 0.47f},
                    {0.037f, 0.48f},
                    {0.034f, 0.495f},
                    {0.0f, 0.495f}},
                   14);
    m.paint([&](const Vert& v) {
        if (v.p.y > 0.1f && v.p.y < 0.23f && v.p.x * v.p.x + v.p.z * v.p.z > 0.0062f)
            return std::fabs(v.p.y - 0.165f) < 0.018f ? red : label;
        const float shine = std::clamp(-v.n.x * 0.8f + v.n.y * 0.3f, 0.0f, 1.0f);
        return mix(glass, rgb(0.6f, 0.9f, 0.65f), shine * 0.5f);
    });
    m.append(lathe({{0.0f, 0.48f}, {0.028f, 0.48f}, {0.03f, 0.53f}, {0.026f, 0.54f}, {0.0f, 0.541f}}, 10)
                 .paint(rgb(0.72f, 0.52f, 0.32f)));
    return pack("Bottle", m.moved({0, -0.18f, 0}), nullptr);
}

/// A chrome leg, 0.6 or 0.7 long about its middle, a little wider at the foot.
Mesh steelLeg(float length) {
    const float h = length / 2;
    Mesh m = lathe({{0.0f, -h},
                    {0.036f, -h},
                    {0.04f, -h + 0.02f},
                    {0.03f, -h + 0.05f},
                    {0.028f, h - 0.02f},
                    {0.034f, h},
                    {0.0f, h}},
                   10);
    return std::move(m.paint([](const Vert& v) {
        const float k = std::clamp(0.5f - v.n.x * 0.5f, 0.0f, 1.0f);
        return mix(mix(kSteel, rgb(0, 0, 0), 0.2f), mix(kSteel, rgb(1, 1, 1), 0.45f), k);
    }));
}

/// A glass top's colour: the tint, a pale bevel and a reflection across it.
Color glassTop(const Vert& v) {
    if (std::fabs(v.n.y) < 0.7f) return mix(kGlassTable, rgb(1, 1, 1), 0.55f);
    const float band = std::fabs(v.p.x * 0.8f + v.p.z - 0.15f);
    return band < 0.06f ? mix(kGlassTable, rgb(1, 1, 1), 0.4f) : kGlassTable;
}

/// The glass table, drawn from its top's middle (0.73 up): a bevelled glass top on steel legs.
engine::ModelAsset glassTable() {
    Mesh m = roundedBox({1.4f, 0.06f, 0.9f}, 0.025f, 2).moved({0, 0.73f, 0});
    m.paint(glassTop);
    for (int i = 0; i < 4; ++i) m.append(steelLeg(0.7f).moved({i % 2 ? 0.64f : -0.64f, 0.35f, i / 2 ? 0.39f : -0.39f}));
    return pack("GlassTable", m.moved({0, -0.73f, 0}), nullptr);
}

/// A piece of the glass top within its body's box (w by 0.05 by d): a jagged outline, every
/// point seen from its middle; `seed` picks the jags.
engine::ModelAsset glassShard(const std::string& name, float w, float d, int seed) {
    std::vector<Vec2> outline;
    constexpr int kPoints = 11;
    for (int k = 0; k < kPoints; ++k) {
        const float a = 2 * kPi * (static_cast<float>(k) + 0.3f * std::sin(static_cast<float>(seed * 7 + k))) / kPoints;
        // Out to the box's edge along the ray, pulled in by a jag.
        const float cx = std::cos(a), sz = std::sin(a);
        const float reach =
            std::min(0.5f * w / std::max(std::fabs(cx), 1e-3f), 0.5f * d / std::max(std::fabs(sz), 1e-3f));
        const float jag = 0.72f + 0.28f * (0.5f + 0.5f * std::sin(static_cast<float>(seed * 13 + k * 5)));
        outline.push_back({cx * reach * jag, sz * reach * jag});
    }
    Mesh m = extrude(outline, 0.05f, kGlassTable, mix(kGlassTable, rgb(1, 1, 1), 0.6f));
    m.transform(Mat4::trs({}, Quat::axisAngle({1, 0, 0}, -90), {1, 1, 1}));
    m.paint([](const Vert& v) { return std::fabs(v.n.y) < 0.7f ? mix(kGlassTable, rgb(1, 1, 1), 0.6f) : glassTop(v); });
    return pack(name, m, nullptr);
}
}  // namespace

void buildGlass(std::vector<NamedModel>& out) {
    out.push_back({"Models/JarGlass", jarGlass()});
    out.push_back({"Models/JarLid", jarLid()});
    out.push_back({"Models/JarShard", jarShard()});
    out.push_back({"Models/Bottle", bottle()});
    out.push_back({"Models/GlassTable", glassTable()});
    // The broken glass table: its four pieces of top, as large as their bodies, and a leg.
    out.push_back({"Models/GlassShard0", glassShard("GlassShard0", 0.7f, 0.45f, 1)});
    out.push_back({"Models/GlassShard1", glassShard("GlassShard1", 0.65f, 0.4f, 2)});
    out.push_back({"Models/GlassShard2", glassShard("GlassShard2", 0.55f, 0.45f, 3)});
    out.push_back({"Models/GlassShard3", glassShard("GlassShard3", 0.6f, 0.4f, 4)});
    out.push_back({"Models/GlassTableLeg", pack("GlassTableLeg", steelLeg(0.6f), nullptr)});
}

}  // namespace modelgen
