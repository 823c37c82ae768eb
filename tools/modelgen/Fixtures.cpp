// Fixtures of the rooms: the toilet a snake dives into (an open bowl of blue water on its
// pedestal, the seat ring, the cistern behind with its button on top) and the swing tied to a
// table (the red frame, two ropes, the seat, the cord to the table), each piece apart where the
// template gives it a body of its own.
#include <cmath>
#include <numbers>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

const Color kPorcelain = rgb(0.97f, 0.97f, 0.99f);

/// A closed loop through points on an ellipse in the XZ plane at height y.
std::vector<Vec3> ellipseLoop(float rx, float rz, float y, float z0, int n) {
    std::vector<Vec3> out;
    for (int i = 0; i <= n; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({rx * std::cos(a), y, z0 + rz * std::sin(a)});
    }
    return out;
}

/// The toilet, drawn from its pedestal's middle (0.18 up, 0.05 forward) as the template's
/// base piece stands.
engine::ModelAsset toilet() {
    // Pedestal and bowl in one turned shape, oval: narrow at the foot, the bowl's rim at 0.45
    // and its inside down to the water.
    Mesh bowl = lathe({{0.0f, 0.0f},
                       {0.19f, 0.0f},
                       {0.2f, 0.02f},
                       {0.165f, 0.07f},
                       {0.15f, 0.2f},
                       {0.19f, 0.31f},
                       {0.25f, 0.39f},
                       {0.275f, 0.435f},
                       {0.27f, 0.452f},
                       {0.24f, 0.455f},
                       {0.2f, 0.42f},
                       {0.15f, 0.39f},
                       {0.0f, 0.385f}},
                      20);
    bowl.paint([](const Vert& v) { return v.p.y < 0.4f && v.n.y > 0.5f ? rgb(0.45f, 0.72f, 0.96f) : kPorcelain; });
    bowl.transform(Mat4::trs({0, 0, 0.08f}, {}, {0.82f, 1, 1}));
    Mesh m = bowl;
    // The seat: a soft ring on the rim.
    m.append(sweep(ellipseLoop(0.19f, 0.245f, 0.468f, 0.08f, 20), std::vector<float>(21, 0.026f), 7, 1)
                 .paint(rgb(0.8f, 0.84f, 0.9f)));
    // The cistern, its lid and the button.
    m.append(roundedBox({0.44f, 0.5f, 0.18f}, 0.045f, 2).moved({0, 0.65f, -0.22f}).paint(kPorcelain));
    m.append(roundedBox({0.47f, 0.045f, 0.21f}, 0.02f, 1).moved({0, 0.91f, -0.22f}).paint(rgb(0.86f, 0.88f, 0.92f)));
    m.append(lathe({{0.0f, 0.0f}, {0.035f, 0.0f}, {0.035f, 0.015f}, {0.028f, 0.022f}, {0.0f, 0.023f}}, 12)
                 .moved({0.1f, 0.93f, -0.2f})
                 .paint(rgb(0.72f, 0.74f, 0.8f)));
    // The pipe between the cistern and the bowl.
    m.append(capsule({0, 0.33f, -0.14f}, {0, 0.36f, -0.05f}, 0.05f, 0.05f, 8).paint(kPorcelain));
    return pack("Toilet", m.moved({0, -0.18f, -0.05f}), nullptr);
}

/// A tube of the swing's frame from a to b.
Mesh tube(const Vec3& a, const Vec3& b, float r, const Color& c) { return capsule(a, b, r, r, 8).paint(c); }

/// The swing's frame, drawn from its first post's middle (0, 0.8, -0.55): two posts on feet and
/// the bar across, in red tube.
engine::ModelAsset swingFrame() {
    const Color red = rgb(0.88f, 0.3f, 0.25f);
    Mesh m;
    for (int side = -1; side <= 1; side += 2) {
        const float z = 0.55f * static_cast<float>(side);
        m.append(tube({0, 0.03f, z}, {0, 1.6f, z}, 0.035f, red));
        // A foot across the post's bottom, so it stands.
        m.append(tube({-0.22f, 0.025f, z}, {0.22f, 0.025f, z}, 0.028f, mix(red, rgb(0, 0, 0), 0.2f)));
        m.append(ellipsoid({0.05f, 0.05f, 0.05f}, 8, 6).moved({0, 1.6f, z}).paint(rgb(1.0f, 0.8f, 0.2f)));
    }
    m.append(tube({0, 1.6f, -0.55f}, {0, 1.6f, 0.55f}, 0.03f, red));
    return pack("SwingFrame", m.moved({0, -0.8f, 0.55f}), nullptr);
}

/// A rope `length` long along `axis` (0: X, 1: Y) about its middle, twisted in two tones.
engine::ModelAsset rope(const std::string& name, float length, int axis) {
    const Color a = rgb(0.92f, 0.86f, 0.62f), b = rgb(0.74f, 0.64f, 0.4f);
    const float h = length / 2;
    std::vector<Vec3> path;
    for (int i = 0; i <= 14; ++i) {
        const float t = -h + length * static_cast<float>(i) / 14.0f;
        path.push_back(axis == 0 ? Vec3{t, 0, 0} : Vec3{0, t, 0});
    }
    Mesh m = sweep(path, std::vector<float>(path.size(), 0.014f), 5, 1);
    // Twisted strands: the tone turns along the rope.
    m.paint([&](const Vert& v) { return std::sin(v.u * length * 60.0f + v.v * 2 * kPi) > 0 ? a : b; });
    return pack(name, m, nullptr);
}

/// The swing's seat: a blue board 0.35 by 0.6, rounded.
engine::ModelAsset swingSeat() {
    const Color blue = rgb(0.25f, 0.6f, 0.95f);
    Mesh m = roundedBox({0.35f, 0.05f, 0.6f}, 0.02f, 2).paint([&](const Vert& v) {
        return v.n.y > 0.7f ? mix(blue, rgb(1, 1, 1), 0.15f) : mix(blue, rgb(0, 0, 0), 0.12f);
    });
    return pack("SwingSeat", m, nullptr);
}
}  // namespace

void buildFixtures(std::vector<NamedModel>& out) {
    out.push_back({"Models/Toilet", toilet()});
    out.push_back({"Models/SwingFrame", swingFrame()});
    out.push_back({"Models/SwingRope", rope("SwingRope", 1.05f, 1)});
    out.push_back({"Models/SwingCord", rope("SwingCord", 0.8f, 0)});
    out.push_back({"Models/SwingSeat", swingSeat()});
}

}  // namespace modelgen
