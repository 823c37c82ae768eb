// Small looks over the characters and a backdrop: the flame over a snake that ate a pepper (and
// the fire effect), the stars that circle a dizzy guard, the emojis over a snake and the bite's
// burst, and the house front the guard stands at on the first level, with its door, windows and
// roof.
#include <algorithm>
#include <functional>
#include <numbers>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

Color darker(const Color& c, float k) { return mix(c, rgb(0, 0, 0), k); }
Color lighter(const Color& c, float k) { return mix(c, rgb(1, 1, 1), k); }

/// A flame 0.3 high about its middle: a teardrop, red at its foot, yellow at its tip.
engine::ModelAsset flame() {
    Mesh m = lathe({{0.0f, -0.15f},
                    {0.045f, -0.135f},
                    {0.07f, -0.09f},
                    {0.068f, -0.03f},
                    {0.048f, 0.04f},
                    {0.024f, 0.1f},
                    {0.0f, 0.15f}},
                   10);
    m.paint([](const Vert& v) {
        const float t = std::clamp((v.p.y + 0.15f) / 0.3f, 0.0f, 1.0f);
        return t < 0.5f ? mix(rgb(0.95f, 0.25f, 0.05f), rgb(1.0f, 0.55f, 0.05f), t * 2)
                        : mix(rgb(1.0f, 0.55f, 0.05f), rgb(1.0f, 0.92f, 0.3f), (t - 0.5f) * 2);
    });
    return pack("Flame", m, nullptr);
}

/// A dizzy star 0.12 across, standing up to face the camera as it circles.
engine::ModelAsset dizzyStar() {
    Mesh m = star(0.065f, 0.03f, 0.03f, rgb(1.0f, 0.9f, 0.15f));
    m.transform(Mat4::trs({}, Quat::axisAngle({1, 0, 0}, 90), {1, 1, 1}));
    return pack("DizzyStar", m, nullptr);
}

/// A window on the house front's face (z = 0 facing -Z): a white frame round four panes.
Mesh window(float x, float y) {
    const Color frame = rgb(0.97f, 0.97f, 0.95f), glass = rgb(0.55f, 0.75f, 0.92f);
    Mesh m = roundedBox({0.7f, 0.8f, 0.05f}, 0.0f, 1).moved({x, y, -0.02f}).paint(frame);
    for (int i = 0; i < 4; ++i) {
        const float px = x + (i % 2 ? 0.15f : -0.15f), py = y + (i / 2 ? 0.17f : -0.17f);
        m.append(roundedBox({0.26f, 0.3f, 0.02f}, 0.0f, 1).moved({px, py, -0.05f}).paint([&](const Vert& v) {
            return v.p.x - px + v.p.y - py > 0.08f ? lighter(glass, 0.35f) : glass;
        }));
    }
    m.append(roundedBox({0.82f, 0.06f, 0.14f}, 0.0f, 1).moved({x, y - 0.43f, -0.06f}).paint(frame));
    return m;
}

/// The house front, drawn from its wall's middle (1.3 up, 0.62 back): a cream wall 4 by 2.6
/// with a base stripe, a panelled door with a knob and a step, a window either side, and the
/// roof's edge over it all. The front faces -Z, where the room is.
engine::ModelAsset houseFront() {
    const Color wall = rgb(0.93f, 0.88f, 0.78f), door = rgb(0.55f, 0.36f, 0.22f), roof = rgb(0.7f, 0.3f, 0.25f);
    Mesh m = roundedBox({4.0f, 2.6f, 0.3f}, 0.03f, 1).moved({0, 1.3f, 0.62f}).paint(wall);
    m.append(roundedBox({4.04f, 0.3f, 0.34f}, 0.0f, 1).moved({0, 0.15f, 0.62f}).paint(darker(wall, 0.25f)));
    // The face's plane, where the door and windows stand.
    const float face = 0.47f;
    Mesh front;
    // The door: a frame, the leaf with two raised panels, the knob, the step.
    front.append(roundedBox({1.16f, 2.1f, 0.06f}, 0.0f, 1).moved({0, 1.05f, -0.01f}).paint(rgb(0.97f, 0.97f, 0.95f)));
    front.append(roundedBox({1.0f, 2.0f, 0.08f}, 0.02f, 1).moved({0, 1.0f, -0.03f}).paint(door));
    for (int k = 0; k < 2; ++k)
        front.append(
            roundedBox({0.7f, 0.7f, 0.04f}, 0.0f, 1).moved({0, k ? 1.45f : 0.6f, -0.08f}).paint(lighter(door, 0.1f)));
    front.append(ellipsoid({0.045f, 0.045f, 0.035f}, 8, 6).moved({0.36f, 1.0f, -0.1f}).paint(rgb(0.95f, 0.8f, 0.3f)));
    front.append(roundedBox({1.3f, 0.1f, 0.3f}, 0.0f, 1).moved({0, 0.05f, -0.15f}).paint(rgb(0.62f, 0.6f, 0.58f)));
    front.append(window(-1.3f, 1.45f));
    front.append(window(1.3f, 1.45f));
    m.append(front.moved({0, 0, face}));
    // The roof's edge: an overhang over a darker fascia.
    m.append(roundedBox({4.4f, 0.16f, 0.6f}, 0.05f, 1).moved({0, 2.73f, 0.62f}).paint(roof));
    m.append(roundedBox({4.36f, 0.08f, 0.56f}, 0.0f, 1).moved({0, 2.62f, 0.62f}).paint(darker(roof, 0.3f)));
    return pack("HouseFront", m.moved({0, -1.3f, -0.62f}), nullptr);
}
/// An emoji's face, 0.2 across and 0.02 thick, its features on both sides (the character
/// under it may face either way): `features` draws one side's, facing +Z, and is mirrored.
Mesh emojiFace(const Color& c, const std::function<Mesh()>& features) {
    Mesh m = ellipsoid({0.1f, 0.1f, 0.014f}, 16, 8).paint([&](const Vert& v) {
        return v.p.y > 0.04f ? mix(c, rgb(1, 1, 1), 0.2f) : c;
    });
    Mesh front = features();
    Mesh back = front;
    back.transform(Mat4::trs({}, Quat::axisAngle({0, 1, 0}, 180), {1, 1, 1}));
    m.append(front.moved({0, 0, 0.012f}));
    m.append(back.moved({0, 0, -0.012f}));
    return m;
}

/// A stroke on the face through points (x, y), flat against it.
Mesh stroke(const std::vector<Vec2>& points, float width, const Color& c) {
    std::vector<Vec3> path;
    for (const Vec2& p : points) path.push_back({p.x, p.y, 0});
    Mesh m = sweep(path, std::vector<float>(path.size(), width), 4, 1);
    m.transform(Mat4::trs({}, {}, {1, 1, 0.35f}));
    return std::move(m.paint(c));
}

/// An arc of `n` points about (cx, cy), radius r, from angle a0 to a1 (degrees).
std::vector<Vec2> arc(float cx, float cy, float r, float a0, float a1, int n = 6) {
    std::vector<Vec2> out;
    for (int i = 0; i <= n; ++i) {
        const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0f;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

const Color kInk = rgb(0.25f, 0.12f, 0.08f);

/// Laughing: eyes shut in happy arcs, a wide open mouth. (+X is the face's left as seen.)
engine::ModelAsset emojiLaugh() {
    Mesh m = emojiFace(rgb(1.0f, 0.85f, 0.2f), [] {
        Mesh f = stroke(arc(0.035f, 0.02f, 0.022f, 20, 160), 0.007f, kInk);
        f.append(stroke(arc(-0.035f, 0.02f, 0.022f, 20, 160), 0.007f, kInk));
        Mesh mouth = extrude({{-0.05f, -0.02f}, {0.05f, -0.02f}, {0.035f, -0.05f}, {0.0f, -0.062f}, {-0.035f, -0.05f}},
                             0.004f, rgb(0.7f, 0.15f, 0.15f), kInk);
        f.append(mouth);
        return f;
    });
    return pack("EmojiLaugh", m, nullptr);
}

/// Angry: frowning brows, narrow eyes, a mouth turned down.
engine::ModelAsset emojiAngry() {
    Mesh m = emojiFace(rgb(1.0f, 0.32f, 0.2f), [] {
        Mesh f = stroke({{0.015f, 0.035f}, {0.06f, 0.055f}}, 0.008f, kInk);
        f.append(stroke({{-0.015f, 0.035f}, {-0.06f, 0.055f}}, 0.008f, kInk));
        f.append(ellipsoid({0.012f, 0.009f, 0.004f}, 6, 3).moved({0.035f, 0.015f, 0}).paint(kInk));
        f.append(ellipsoid({0.012f, 0.009f, 0.004f}, 6, 3).moved({-0.035f, 0.015f, 0}).paint(kInk));
        f.append(stroke(arc(0, -0.065f, 0.035f, 40, 140), 0.007f, kInk));
        return f;
    });
    return pack("EmojiAngry", m, nullptr);
}

/// A tear: a blue drop, pointed at the top, with a shine.
engine::ModelAsset emojiTear() {
    const Color blue = rgb(0.4f, 0.7f, 1.0f);
    Mesh m = lathe({{0.0f, -0.1f},
                    {0.045f, -0.088f},
                    {0.07f, -0.05f},
                    {0.065f, -0.005f},
                    {0.04f, 0.045f},
                    {0.015f, 0.085f},
                    {0.0f, 0.1f}},
                   12);
    m.transform(Mat4::trs({}, {}, {1, 1, 0.22f}));
    m.paint([&](const Vert& v) {
        return v.p.x < -0.02f && v.p.y < 0.0f && v.p.y > -0.06f ? mix(blue, rgb(1, 1, 1), 0.6f) : blue;
    });
    return pack("EmojiTear", m, nullptr);
}

/// The bite: a white burst 0.2 across, flat, with a pale yellow middle.
engine::ModelAsset biteBurst() {
    std::vector<Vec2> outline;
    for (int k = 0; k < 16; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / 16.0f, r = k % 2 ? 0.055f : 0.1f;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Mesh m = extrude(outline, 0.02f, rgb(1, 1, 1), rgb(0.92f, 0.92f, 0.92f));
    std::vector<Vec2> core;
    for (const Vec2& p : outline) core.push_back({p.x * 0.55f, p.y * 0.55f});
    m.append(extrude(core, 0.03f, rgb(1.0f, 0.95f, 0.6f), rgb(1.0f, 0.9f, 0.5f)));
    return pack("BiteBurst", m, nullptr);
}
}  // namespace

void buildEffects(std::vector<NamedModel>& out) {
    out.push_back({"Models/Flame", flame()});
    out.push_back({"Models/DizzyStar", dizzyStar()});
    out.push_back({"Models/HouseFront", houseFront()});
    out.push_back({"Models/EmojiLaugh", emojiLaugh()});
    out.push_back({"Models/EmojiAngry", emojiAngry()});
    out.push_back({"Models/EmojiTear", emojiTear()});
    out.push_back({"Models/BiteBurst", biteBurst()});
}

}  // namespace modelgen
