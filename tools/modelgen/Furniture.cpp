// Furniture that reads at once from above: a table with a bevelled top on turned legs, a bed
// with a headboard, a pillow and a folded blanket, a sofa with arms and cushions, a cupboard
// with two doors and knobs. Each stands on legs high enough for a snake to hide under, inside
// the boxes the furniture templates give their pieces.
#include <cmath>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
Color darker(const Color& c, float k) { return mix(c, rgb(0, 0, 0), k); }
Color lighter(const Color& c, float k) { return mix(c, rgb(1, 1, 1), k); }

/// A turned leg from the floor to `top`, thicker under the top.
Mesh leg(float x, float z, float top, float r, const Color& c) {
    return lathe({{0.0f, 0.0f},
                  {r * 0.85f, 0.0f},
                  {r * 0.7f, top * 0.3f},
                  {r * 1.1f, top * 0.85f},
                  {r * 1.1f, top},
                  {0.0f, top}},
                 6)
        .moved({x, 0, z})
        .paint(c);
}

/// Wood: the top's colour with faint bands along x.
Mesh grained(Mesh m, const Color& c) {
    return std::move(m.paint([c](const Vert& v) {
        const float band = 0.5f + 0.5f * std::sin(v.p.z * 55.0f + std::sin(v.p.x * 7.0f) * 1.5f);
        return mix(c, darker(c, 0.12f), band * band);
    }));
}

engine::ModelAsset table() {
    const Color wood = rgb(0.72f, 0.5f, 0.3f), legs = rgb(0.5f, 0.35f, 0.21f);
    Mesh m = grained(roundedBox({1.4f, 0.06f, 0.9f}, 0.028f, 2).moved({0, 0.73f, 0}), wood);
    // The apron under the top, set in from its edge.
    m.append(roundedBox({1.24f, 0.08f, 0.74f}, 0.015f, 1).moved({0, 0.66f, 0}).paint(darker(wood, 0.15f)));
    for (int i = 0; i < 4; ++i) m.append(leg(i % 2 ? 0.64f : -0.64f, i / 2 ? 0.39f : -0.39f, 0.7f, 0.04f, legs));
    return pack("Table", m, nullptr);
}

engine::ModelAsset bed() {
    const Color frame = rgb(0.55f, 0.4f, 0.28f), blanket = rgb(0.55f, 0.6f, 0.9f), sheet = rgb(0.97f, 0.97f, 0.95f);
    Mesh m = roundedBox({1.6f, 0.16f, 2.0f}, 0.03f, 1).moved({0, 0.62f, 0}).paint(frame);
    m.append(roundedBox({1.5f, 0.16f, 1.9f}, 0.06f, 2).moved({0, 0.74f, 0.02f}).paint(sheet));
    // The blanket over the foot two thirds, with its top folded back in a lighter band.
    m.append(roundedBox({1.56f, 0.1f, 1.28f}, 0.045f, 2).moved({0, 0.8f, 0.34f}).paint([&](const Vert& v) {
        const float stripe = std::fmod(v.p.z + 2.0f, 0.3f) < 0.05f ? 0.12f : 0.0f;
        return darker(blanket, stripe);
    }));
    m.append(roundedBox({1.58f, 0.06f, 0.22f}, 0.03f, 1).moved({0, 0.86f, -0.24f}).paint(lighter(blanket, 0.45f)));
    m.append(roundedBox({1.0f, 0.12f, 0.4f}, 0.055f, 2).moved({0, 0.87f, -0.66f}).paint(rgb(1, 1, 1)));
    m.append(roundedBox({1.64f, 0.62f, 0.08f}, 0.035f, 1).moved({0, 0.85f, -0.98f}).paint(darker(frame, 0.1f)));
    for (int i = 0; i < 4; ++i)
        m.append(leg(i % 2 ? 0.72f : -0.72f, i / 2 ? 0.92f : -0.92f, 0.55f, 0.04f, darker(frame, 0.2f)));
    return pack("Bed", m, nullptr);
}

engine::ModelAsset sofa() {
    const Color cloth = rgb(0.8f, 0.3f, 0.35f);
    Mesh m = roundedBox({1.8f, 0.18f, 0.8f}, 0.05f, 1).moved({0, 0.64f, 0}).paint(darker(cloth, 0.12f));
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        m.append(
            roundedBox({0.76f, 0.14f, 0.62f}, 0.06f, 2).moved({0.39f * s, 0.79f, 0.06f}).paint(lighter(cloth, 0.08f)));
        m.append(
            roundedBox({0.76f, 0.38f, 0.16f}, 0.07f, 1).moved({0.39f * s, 1.03f, -0.26f}).paint(lighter(cloth, 0.04f)));
        m.append(roundedBox({0.16f, 0.36f, 0.8f}, 0.07f, 1).moved({0.86f * s, 0.86f, 0}).paint(cloth));
    }
    m.append(roundedBox({1.8f, 0.58f, 0.14f}, 0.06f, 1).moved({0, 0.98f, -0.34f}).paint(darker(cloth, 0.05f)));
    for (int i = 0; i < 4; ++i)
        m.append(leg(i % 2 ? 0.82f : -0.82f, i / 2 ? 0.32f : -0.32f, 0.55f, 0.035f, rgb(0.35f, 0.22f, 0.15f)));
    return pack("Sofa", m, nullptr);
}

engine::ModelAsset cupboard() {
    const Color wood = rgb(0.6f, 0.45f, 0.35f);
    Mesh m = grained(roundedBox({1.3f, 1.2f, 0.9f}, 0.03f, 1).moved({0, 1.15f, 0}), wood);
    m.append(roundedBox({1.38f, 0.06f, 0.96f}, 0.025f, 1).moved({0, 1.77f, 0}).paint(darker(wood, 0.15f)));
    m.append(roundedBox({1.34f, 0.05f, 0.92f}, 0.02f, 1).moved({0, 0.56f, 0}).paint(darker(wood, 0.15f)));
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        // A door: a raised panel on the front, a round knob near the middle.
        m.append(
            roundedBox({0.58f, 1.08f, 0.03f}, 0.012f, 1).moved({0.31f * s, 1.15f, 0.455f}).paint(lighter(wood, 0.08f)));
        m.append(
            roundedBox({0.44f, 0.9f, 0.02f}, 0.01f, 1).moved({0.31f * s, 1.15f, 0.47f}).paint(darker(wood, 0.06f)));
        m.append(
            ellipsoid({0.03f, 0.03f, 0.025f}, 10, 8).moved({0.07f * s, 1.15f, 0.495f}).paint(rgb(0.95f, 0.8f, 0.35f)));
    }
    for (int i = 0; i < 4; ++i)
        m.append(leg(i % 2 ? 0.59f : -0.59f, i / 2 ? 0.39f : -0.39f, 0.55f, 0.04f, darker(wood, 0.3f)));
    return pack("Cupboard", m, nullptr);
}
}  // namespace

void buildFurniture(std::vector<NamedModel>& out) {
    out.push_back({"Models/Table", table()});
    out.push_back({"Models/Bed", bed()});
    out.push_back({"Models/Sofa", sofa()});
    out.push_back({"Models/Cupboard", cupboard()});
}

}  // namespace modelgen
