// Small looks over the characters and a backdrop: the flame over a snake that ate a pepper (and
// the fire effect), the stars that circle a dizzy guard, and the house front the guard stands at
// on the first level, with its door, windows and roof.
#include <algorithm>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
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
}  // namespace

void buildEffects(std::vector<NamedModel>& out) {
    out.push_back({"Models/Flame", flame()});
    out.push_back({"Models/DizzyStar", dizzyStar()});
    out.push_back({"Models/HouseFront", houseFront()});
}

}  // namespace modelgen
