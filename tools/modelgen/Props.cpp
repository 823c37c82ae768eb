// Props: the hammer of a child's hand and of the prop reward, the pepper, and the flat shapes
// on the floor and over the player (the circle at the player's feet, the start arrow).
#include <cmath>
#include <numbers>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

engine::ModelAsset hammer() {
    const Color wood = rgb(0.6f, 0.4f, 0.22f), metal = rgb(0.62f, 0.64f, 0.7f);
    Mesh m = capsule({0, -0.25f, 0}, {0, 0.2f, 0}, 0.028f, 0.024f, 10).paint(wood);
    m.append(capsule({0, -0.25f, 0}, {0, -0.16f, 0}, 0.034f, 0.034f, 10).paint(rgb(0.85f, 0.2f, 0.2f)));
    m.append(roundedBox({0.24f, 0.11f, 0.11f}, 0.025f, 2).moved({0, 0.25f, 0}).paint(metal));
    m.append(
        roundedBox({0.05f, 0.13f, 0.13f}, 0.02f, 2).moved({-0.12f, 0.25f, 0}).paint(mix(metal, rgb(0, 0, 0), 0.2f)));
    m.append(
        roundedBox({0.05f, 0.13f, 0.13f}, 0.02f, 2).moved({0.12f, 0.25f, 0}).paint(mix(metal, rgb(0, 0, 0), 0.2f)));
    return pack("Hammer", m, nullptr);
}

engine::ModelAsset pepper() {
    std::vector<Vec3> path;
    std::vector<float> radius;
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        path.push_back({0.07f * std::sin(t * kPi * 0.8f), 0.18f - 0.42f * t, 0});
        radius.push_back(0.085f * std::cos(t * kPi * 0.45f) + 0.01f);
    }
    Mesh m = sweep(path, radius, 14, 3).paint([](const Vert& v) {
        const float shine = std::max(0.0f, v.n.x * -0.6f + v.n.y * 0.3f);
        return mix(rgb(0.85f, 0.12f, 0.1f), rgb(1.0f, 0.55f, 0.5f), shine * 0.35f);
    });
    m.append(lathe({{0.0f, 0.17f}, {0.06f, 0.18f}, {0.05f, 0.21f}, {0.0f, 0.215f}}, 12).paint(rgb(0.2f, 0.6f, 0.2f)));
    m.append(capsule({0, 0.2f, 0}, {0.03f, 0.3f, 0}, 0.014f, 0.01f, 8).paint(rgb(0.2f, 0.55f, 0.2f)));
    return pack("Pepper", m, nullptr);
}

/// The player's circle: a yellow ring with a white rim, flat on the floor.
engine::ModelAsset ring() {
    Mesh m = disc(0.52f, 0.4f, 40).paint(rgb(1.0f, 0.82f, 0.15f));
    m.append(disc(0.55f, 0.52f, 40).moved({0, -0.002f, 0}).paint(rgb(1, 1, 1)));
    return pack("Ring", m, nullptr);
}

/// A plain disc, tinted by its renderer (the see-through inside of the circle).
engine::ModelAsset plainDisc() { return pack("Disc", disc(0.5f, 0.0f, 40).paint(rgb(1, 1, 1)), nullptr); }

/// The start arrow: a flat arrow pointing down at the player, leaning back to face the camera
/// above, orange on a white rim.
engine::ModelAsset arrow() {
    const std::vector<Vec2> head{{-0.18f, 0.16f}, {0.0f, -0.06f}, {0.18f, 0.16f}};
    const std::vector<Vec2> shaft{{-0.07f, 0.15f}, {0.07f, 0.15f}, {0.07f, 0.4f}, {-0.07f, 0.4f}};
    const Color orange = rgb(1.0f, 0.55f, 0.08f), side = rgb(0.85f, 0.4f, 0.05f);
    Mesh m = extrude(head, 0.05f, orange, side);
    m.append(extrude(shaft, 0.05f, orange, side));
    // The white rim: the same shape a little larger, behind.
    auto grow = [](std::vector<Vec2> o, float by, const Vec2& c) {
        for (Vec2& p : o) p = {c.x + (p.x - c.x) * by, c.y + (p.y - c.y) * by};
        return o;
    };
    Mesh rim = extrude(grow(head, 1.28f, {0, 0.09f}), 0.03f, rgb(1, 1, 1), rgb(0.9f, 0.9f, 0.9f));
    rim.append(extrude(grow(shaft, 1.35f, {0, 0.275f}), 0.03f, rgb(1, 1, 1), rgb(0.9f, 0.9f, 0.9f)));
    m.append(rim.moved({0, 0, -0.025f}));
    m.transform(Mat4::trs({}, Quat::axisAngle({1, 0, 0}, -55), {1, 1, 1}));
    return pack("Arrow", m, nullptr);
}
}  // namespace

void buildProps(std::vector<NamedModel>& out) {
    out.push_back({"Models/Hammer", hammer()});
    out.push_back({"Models/Pepper", pepper()});
    out.push_back({"Models/Ring", ring()});
    out.push_back({"Models/Disc", plainDisc()});
    out.push_back({"Models/Arrow", arrow()});
}

}  // namespace modelgen
