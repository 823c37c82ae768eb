// Markers of the way out and of the duel's end: the exit (a green door frame over a striped mat
// with a sign over it, and the bobbing arrow above), the garden the escaped snake ends in (bushes,
// flowers, the sun) and the podium's three steps with their numbers.
#include <cmath>
#include <numbers>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

Color darker(const Color& c, float k) { return mix(c, rgb(0, 0, 0), k); }
Color lighter(const Color& c, float k) { return mix(c, rgb(1, 1, 1), k); }

/// A chevron pointing along +X, flat on the floor facing up, `w` long and `h` wide.
Mesh chevron(float w, float h, float thick, const Color& c) {
    Mesh m;
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side), t = h * 0.16f;
        // One arm: from the outer back corner to the point, as a parallelogram (x, z).
        Mesh arm = extrude({{-w / 2, s * h / 2}, {-w / 2 + t * 1.6f, s * h / 2}, {w / 2, 0}, {w / 2 - t * 1.6f, 0}},
                           thick, c, c);
        m.append(arm.transform(Mat4::trs({}, Quat::axisAngle({1, 0, 0}, 90), {1, 1, 1})));
    }
    return m;
}

/// The exit, drawn from its mat (0.01 up): the mat 1.5 square with chevrons through the door,
/// two posts 2.1 high at z = +-0.75, the lintel across and a lit sign on it.
engine::ModelAsset exitDoor() {
    const Color green = rgb(0.3f, 0.85f, 0.4f), frame = rgb(0.2f, 0.6f, 0.3f), white = rgb(1, 1, 1);
    Mesh m = roundedBox({1.5f, 0.02f, 1.5f}, 0.01f, 1).moved({0, 0.01f, 0}).paint([&](const Vert& v) {
        const bool border = std::fabs(v.p.x) > 0.66f || std::fabs(v.p.z) > 0.66f;
        return border ? darker(green, 0.2f) : green;
    });
    for (int k = -1; k <= 1; ++k)
        m.append(chevron(0.3f, 0.5f, 0.012f, lighter(green, 0.55f)).moved({0.38f * static_cast<float>(k), 0.024f, 0}));
    for (int side = -1; side <= 1; side += 2) {
        const float z = 0.75f * static_cast<float>(side);
        m.append(roundedBox({0.14f, 2.1f, 0.14f}, 0.04f, 1).moved({0, 1.05f, z}).paint(frame));
        m.append(roundedBox({0.22f, 0.08f, 0.22f}, 0.03f, 1).moved({0, 0.04f, z}).paint(darker(frame, 0.2f)));
    }
    m.append(roundedBox({0.16f, 0.16f, 1.66f}, 0.05f, 1).moved({0, 2.1f, 0}).paint(frame));
    // The sign: a bright green box with a white arrow on either face, pointing through the door.
    m.append(roundedBox({0.06f, 0.26f, 0.7f}, 0.025f, 1).moved({0, 2.32f, 0}).paint(lighter(green, 0.15f)));
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        Mesh arrow = extrude({{-0.2f, 0.04f},
                              {0.08f, 0.04f},
                              {0.08f, 0.09f},
                              {0.22f, 0.0f},
                              {0.08f, -0.09f},
                              {0.08f, -0.04f},
                              {-0.2f, -0.04f}},
                             0.012f, white, lighter(green, 0.5f));
        // The arrow stands on the sign's face, facing out along x.
        arrow.transform(Mat4::trs({0.036f * s, 2.32f, 0}, Quat::axisAngle({0, 1, 0}, s * 90.0f), {1, 1, 1}));
        m.append(arrow);
    }
    return pack("ExitDoor", m.moved({0, -0.01f, 0}), nullptr);
}

/// The exit's arrow, pointing down at the door, drawn from its head piece (0.22 up, turned over).
engine::ModelAsset exitArrow() {
    const Color orange = rgb(1.0f, 0.6f, 0.1f), light = rgb(1.0f, 0.76f, 0.28f);
    Mesh m = lathe({{0.0f, 0.0f},
                    {0.03f, 0.02f},
                    {0.25f, 0.4f},
                    {0.24f, 0.44f},
                    {0.1f, 0.44f},
                    {0.1f, 0.86f},
                    {0.085f, 0.88f},
                    {0.0f, 0.885f}},
                   16);
    m.paint([&](const Vert& v) { return v.p.y > 0.44f ? light : mix(orange, light, v.p.y / 0.44f * 0.4f); });
    // Into the head piece's space: moved down to it and turned over about x.
    m.transform(Mat4::trs({}, Quat::axisAngle({1, 0, 0}, 180), {1, 1, 1}) * Mat4::trs({0, -0.22f, 0}, {}, {1, 1, 1}));
    return pack("ExitArrow", m, nullptr);
}

/// A bush a unit across (its template scales it): lumps of leaves, lighter where the sun is.
engine::ModelAsset bush() {
    const Color leaf = rgb(0.2f, 0.55f, 0.25f);
    Mesh m;
    const Vec3 lumps[5] = {
        {0, 0.05f, 0}, {0.22f, -0.05f, 0.1f}, {-0.2f, -0.04f, 0.14f}, {0.05f, -0.06f, -0.22f}, {-0.08f, 0.2f, -0.02f}};
    const float radii[5] = {0.32f, 0.26f, 0.25f, 0.26f, 0.22f};
    for (int i = 0; i < 5; ++i) m.append(ellipsoid({radii[i], radii[i] * 0.95f, radii[i]}, 10, 7).moved(lumps[i]));
    m.paint([&](const Vert& v) {
        const float k = std::clamp(0.5f + 0.5f * v.n.y, 0.0f, 1.0f);
        const float speckle = 0.5f + 0.5f * std::sin(v.p.x * 41.0f + v.p.z * 37.0f + v.p.y * 29.0f);
        return mix(darker(leaf, 0.25f), lighter(leaf, 0.2f), k * 0.8f + speckle * 0.2f);
    });
    return pack("Bush", m, nullptr);
}

/// A flower a unit high (its template scales it): a stem, two leaves, five petals round a
/// yellow middle, facing up.
engine::ModelAsset flower(const std::string& name, const Color& petal) {
    const Color stem = rgb(0.25f, 0.6f, 0.25f);
    Mesh m = capsule({0, -0.5f, 0}, {0, 0.22f, 0}, 0.035f, 0.035f, 6).paint(stem);
    for (int side = -1; side <= 1; side += 2) {
        Mesh leaf = ellipsoid({0.14f, 0.03f, 0.06f}, 8, 4);
        leaf.transform(Mat4::trs({0.12f * static_cast<float>(side), -0.2f, 0}, Quat::axisAngle({0, 0, 1}, 25.0f * side),
                                 {1, 1, 1}));
        m.append(leaf.paint(stem));
    }
    for (int k = 0; k < 5; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / 5.0f;
        Mesh p = ellipsoid({0.16f, 0.05f, 0.1f}, 8, 4);
        p.transform(Mat4::trs({0.15f * std::cos(a), 0.28f, 0.15f * std::sin(a)},
                              Quat::axisAngle({0, 1, 0}, -a * 180 / kPi), {1, 1, 1}));
        m.append(p.paint(petal));
    }
    m.append(ellipsoid({0.1f, 0.07f, 0.1f}, 8, 5).moved({0, 0.31f, 0}).paint(rgb(1.0f, 0.85f, 0.2f)));
    return pack(name, m, nullptr);
}

/// The sun a unit across (its template scales it), facing +Z: a disc ringed by rays.
engine::ModelAsset sun() {
    const Color yellow = rgb(1.0f, 0.88f, 0.3f), ray = rgb(1.0f, 0.75f, 0.2f);
    std::vector<Vec2> round;
    for (int k = 0; k < 24; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / 24.0f;
        round.push_back({0.36f * std::cos(a), 0.36f * std::sin(a)});
    }
    Mesh m = extrude(round, 0.1f, yellow, darker(yellow, 0.1f));
    for (int k = 0; k < 12; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / 12.0f, w = 0.07f;
        const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        m.append(extrude({{d.x * 0.4f + n.x * w, d.y * 0.4f + n.y * w},
                          {d.x * 0.58f, d.y * 0.58f},
                          {d.x * 0.4f - n.x * w, d.y * 0.4f - n.y * w}},
                         0.06f, ray, darker(ray, 0.1f)));
    }
    return pack("Sun", m, nullptr);
}

/// A digit of bars, seven-segment style, standing in the XY plane facing +Z, `h` high.
Mesh digit(int d, float h, float depth, const Color& c) {
    // Segments: top, upper right, lower right, bottom, lower left, upper left, middle.
    static const bool kOn[3][7] = {{false, true, true, false, false, false, false},
                                   {true, true, false, true, true, false, true},
                                   {true, true, true, true, false, false, true}};
    // Seen from +Z in the engine's left-handed space, +X is on the left: "right" is -X.
    const float w = h * 0.55f, t = h * 0.18f, r = -w / 2, l = w / 2;
    const Vec3 at[7] = {{0, h / 2, 0},  {r, h / 4, 0}, {r, -h / 4, 0}, {0, -h / 2, 0},
                        {l, -h / 4, 0}, {l, h / 4, 0}, {0, 0, 0}};
    Mesh m;
    for (int s = 0; s < 7; ++s) {
        if (!kOn[d - 1][s]) continue;
        const bool across = s == 0 || s == 3 || s == 6;
        m.append(roundedBox(across ? Vec3{w + t, t, depth} : Vec3{t, h / 2 + t, depth}, t * 0.45f, 1).moved(at[s]));
    }
    return std::move(m.paint(c));
}

/// A step of the podium, `size` about its middle: a rounded block, its sides a shade darker, and its
/// number on the front (+Z, where the podium's camera is).
engine::ModelAsset podiumStep(const std::string& name, const Vec3& size, const Color& c, int place) {
    Mesh m = roundedBox(size, 0.05f, 1).paint([&](const Vert& v) { return v.n.y > 0.7f ? c : darker(c, 0.08f); });
    const float h = std::min(size.y * 0.66f, 0.36f);
    m.append(digit(place, h, 0.04f, rgb(1, 1, 1)).moved({0, 0.0f, size.z / 2 + 0.01f}));
    return pack(name, m, nullptr);
}
}  // namespace

void buildMarkers(std::vector<NamedModel>& out) {
    out.push_back({"Models/ExitDoor", exitDoor()});
    out.push_back({"Models/ExitArrow", exitArrow()});
    out.push_back({"Models/Bush", bush()});
    out.push_back({"Models/FlowerPink", flower("FlowerPink", rgb(1.0f, 0.45f, 0.65f))});
    out.push_back({"Models/FlowerYellow", flower("FlowerYellow", rgb(1.0f, 0.95f, 0.45f))});
    out.push_back({"Models/FlowerViolet", flower("FlowerViolet", rgb(0.65f, 0.55f, 1.0f))});
    out.push_back({"Models/Sun", sun()});
    out.push_back({"Models/PodiumFirst", podiumStep("PodiumFirst", {1.2f, 0.7f, 1.2f}, rgb(1.0f, 0.8f, 0.25f), 1)});
    out.push_back({"Models/PodiumSecond", podiumStep("PodiumSecond", {1.2f, 0.44f, 1.2f}, rgb(0.78f, 0.8f, 0.85f), 2)});
    out.push_back({"Models/PodiumThird", podiumStep("PodiumThird", {1.2f, 0.28f, 1.2f}, rgb(0.8f, 0.52f, 0.3f), 3)});
}

}  // namespace modelgen
