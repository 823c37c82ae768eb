// What lies on the floor to be picked up and what a child swings: the baseball bat, the wrench,
// the speed boost's lightning bolt and the coin. Each keeps the length and the middle of the
// shapes the templates gave them, so a hand holds them where it held those.
#include <cmath>
#include <numbers>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

/// Bright metal: lighter where it faces up and to the left, where the light is.
Color sheen(const Color& c, const Vert& v) {
    const float k = std::clamp(0.5f + 0.5f * (v.n.y * 0.7f - v.n.x * 0.5f), 0.0f, 1.0f);
    return mix(mix(c, rgb(0, 0, 0), 0.25f), mix(c, rgb(1, 1, 1), 0.35f), k);
}

/// The bat along +Y about its middle, 0.62 long: a knob, a taped handle, the barrel.
engine::ModelAsset bat() {
    const Color wood = rgb(0.88f, 0.7f, 0.45f), tape = rgb(0.2f, 0.2f, 0.26f), band = rgb(0.85f, 0.2f, 0.2f);
    Mesh m = lathe({{0.0f, -0.31f},
                    {0.034f, -0.31f},
                    {0.038f, -0.295f},
                    {0.02f, -0.28f},
                    {0.019f, -0.2f},
                    {0.021f, -0.1f},
                    {0.03f, 0.0f},
                    {0.041f, 0.1f},
                    {0.045f, 0.2f},
                    {0.045f, 0.27f},
                    {0.04f, 0.3f},
                    {0.025f, 0.312f},
                    {0.0f, 0.315f}},
                   12);
    m.paint([&](const Vert& v) {
        if (v.p.y < -0.27f) return mix(wood, rgb(0, 0, 0), 0.1f);
        if (v.p.y < -0.14f) return tape;
        if (v.p.y > 0.13f && v.p.y < 0.16f) return band;
        return wood;
    });
    return pack("Bat", m, nullptr);
}

/// The wrench along +Y about its middle, 0.4 long: an open jaw at the top, a ring at the
/// bottom, a red grip between.
engine::ModelAsset wrench() {
    const Color steel = rgb(0.72f, 0.74f, 0.8f), grip = rgb(0.88f, 0.22f, 0.2f);
    Mesh m = roundedBox({0.04f, 0.3f, 0.02f}, 0.009f, 1).moved({0, 0.02f, 0});
    m.paint([&](const Vert& v) { return sheen(steel, v); });
    m.append(roundedBox({0.052f, 0.15f, 0.03f}, 0.014f, 2).moved({0, -0.06f, 0}).paint(grip));
    // The jaw: a head with two prongs and the gap between them.
    Mesh jaw = roundedBox({0.13f, 0.05f, 0.026f}, 0.012f, 1).moved({0, 0.19f, 0});
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        Mesh prong = roundedBox({0.034f, 0.075f, 0.026f}, 0.012f, 1);
        prong.transform(Mat4::trs({0.047f * s, 0.235f, 0}, Quat::axisAngle({0, 0, 1}, -12 * s), {1, 1, 1}));
        jaw.append(prong);
    }
    m.append(jaw.paint([&](const Vert& v) { return sheen(steel, v); }));
    // The ring end, a loop through which the handle ends.
    std::vector<Vec3> loop;
    for (int i = 0; i <= 12; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 12.0f;
        loop.push_back({0.034f * std::cos(a), -0.17f + 0.034f * std::sin(a), 0});
    }
    m.append(sweep(loop, std::vector<float>(loop.size(), 0.013f), 6, 1).paint([&](const Vert& v) {
        return sheen(steel, v);
    }));
    return pack("Wrench", m, nullptr);
}

/// The speed boost: a lightning bolt on a white rim, flat, as seen while it turns.
engine::ModelAsset bolt() {
    const Color blue = rgb(0.2f, 0.8f, 1.0f), side = rgb(0.1f, 0.52f, 0.85f);
    const std::vector<Vec2> top{{-0.05f, 0.37f}, {0.11f, 0.37f}, {0.035f, 0.16f}, {-0.11f, 0.12f}};
    const std::vector<Vec2> bottom{{-0.045f, 0.19f}, {0.12f, 0.16f}, {-0.07f, -0.12f}};
    Mesh m = extrude(top, 0.06f, blue, side);
    m.append(extrude(bottom, 0.06f, blue, side));
    // The white rim: each piece a little larger and thinner, standing out on either face.
    auto grow = [](std::vector<Vec2> o, float by) {
        Vec2 c{};
        for (const Vec2& p : o) c.x += p.x / static_cast<float>(o.size()), c.y += p.y / static_cast<float>(o.size());
        for (Vec2& p : o) p = {c.x + (p.x - c.x) * by, c.y + (p.y - c.y) * by};
        return o;
    };
    m.append(extrude(grow(top, 1.22f), 0.04f, rgb(1, 1, 1), rgb(0.92f, 0.92f, 0.92f)));
    m.append(extrude(grow(bottom, 1.25f), 0.04f, rgb(1, 1, 1), rgb(0.92f, 0.92f, 0.92f)));
    return pack("Bolt", m, nullptr);
}

/// The coin, lying flat about its middle (the template stands it up): a gold disc 0.4 across
/// with a raised rim and a star on each face.
engine::ModelAsset coin() {
    const Color gold = rgb(1.0f, 0.78f, 0.15f), rim = rgb(1.0f, 0.88f, 0.42f), shine = rgb(1.0f, 0.94f, 0.6f);
    Mesh m = lathe({{0.0f, -0.022f},
                    {0.155f, -0.022f},
                    {0.165f, -0.03f},
                    {0.19f, -0.03f},
                    {0.2f, -0.018f},
                    {0.2f, 0.018f},
                    {0.19f, 0.03f},
                    {0.165f, 0.03f},
                    {0.155f, 0.022f},
                    {0.0f, 0.022f}},
                   20);
    m.paint([&](const Vert& v) { return std::sqrt(v.p.x * v.p.x + v.p.z * v.p.z) > 0.16f ? rim : gold; });
    m.append(star(0.11f, 0.048f, 0.014f, shine).moved({0, 0.026f, 0}));
    Mesh back = star(0.11f, 0.048f, 0.014f, shine);
    back.transform(Mat4::trs({0, -0.026f, 0}, Quat::axisAngle({1, 0, 0}, 180), {1, 1, 1}));
    m.append(back);
    return pack("Coin", m, nullptr);
}
}  // namespace

void buildPickups(std::vector<NamedModel>& out) {
    out.push_back({"Models/Bat", bat()});
    out.push_back({"Models/Wrench", wrench()});
    out.push_back({"Models/Bolt", bolt()});
    out.push_back({"Models/Coin", coin()});
}

}  // namespace modelgen
