// The cat: a round body on four legs, a big head with pointed ears, green eyes with slit pupils,
// a pink nose on a pale muzzle and a curled tail, in a tabby's stripes the follow camera reads
// from above. Skinned on nine joints with a clip for each state of the cat's controller, and a
// fat shape that rounds the belly. Its joint "Head" is where the template's head object (the
// mouth under it) stands, so that a bite carries the mouth along.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

struct Coat {
    Color fur, stripe, pale;  ///< the coat, its stripes, the belly, muzzle and paws
    bool socks = false;       ///< pale paws
};

const Color kNose = rgb(0.92f, 0.5f, 0.56f);
const Color kIris = rgb(0.5f, 0.82f, 0.25f);
const Color kPupil = rgb(0.06f, 0.05f, 0.05f);
const Color kEarInside = rgb(0.98f, 0.72f, 0.74f);

enum J { Body, Chest, Head, Tail0, Tail1, LegFL, LegFR, LegBL, LegBR };
const Vec3 kHead{0, 0.5f, 0.3f};
const Vec3 kHeadRadii{0.158f, 0.136f, 0.14f};

Skeleton catSkeleton() {
    Skeleton s;
    s.add("Body", -1, {0, 0.32f, -0.1f});
    s.add("Chest", Body, {0, 0.34f, 0.14f});
    s.add("Head", Chest, kHead);
    s.add("Tail0", Body, {0, 0.37f, -0.34f});
    s.add("Tail1", Tail0, {0, 0.52f, -0.5f});
    s.add("LegFL", Chest, {-0.085f, 0.27f, 0.15f});
    s.add("LegFR", Chest, {0.085f, 0.27f, 0.15f});
    s.add("LegBL", Body, {-0.095f, 0.27f, -0.23f});
    s.add("LegBR", Body, {0.095f, 0.27f, -0.23f});
    return s;
}

/// Weights between two joints along a coordinate: all `lo` below a, all `hi` above b.
std::function<void(Vert&)> blendAlong(int axis, int lo, int hi, float a, float b) {
    return [=](Vert& v) {
        const float x = axis == 0 ? v.p.x : axis == 1 ? v.p.y : v.p.z;
        const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
        v.j = {lo, hi, 0, 0};
        v.w = {1 - t, t, 0, 0};
    };
}

/// A point on the head's surface at an elevation above its middle and a turn to the side
/// (degrees), pushed out by `lift` of the radius.
Vec3 onHead(float elevation, float side, float lift = 0) {
    const float e = elevation * kPi / 180, a = side * kPi / 180;
    return Vec3{kHeadRadii.x * std::cos(e) * std::sin(a), kHeadRadii.y * std::sin(e),
                kHeadRadii.z * std::cos(e) * std::cos(a)} *
               (1 + lift) +
           kHead;
}

/// A small ellipsoid lying on the head's surface, its flat side along it.
Mesh onHeadPatch(const Vec3& radii, float elevation, float side, float lift, const Color& c) {
    Mesh m = ellipsoid(radii, 6, 4);
    const Quat turn = Quat::axisAngle({0, 1, 0}, side) * Quat::axisAngle({1, 0, 0}, -elevation);
    m.transform(Mat4::trs(onHead(elevation, side, lift), turn, {1, 1, 1}));
    return m.paint(c);
}

/// Tabby stripes across the back (none underneath, where the pale belly is).
Color tabby(const Coat& coat, const Vert& v, float along) {
    const float band = 0.5f + 0.5f * std::sin(along);
    const float top = std::clamp(v.n.y * 2.0f + 0.3f, 0.0f, 1.0f);
    Color c = mix(coat.fur, coat.stripe, band > 0.72f ? top * 0.85f : 0.0f);
    const float under = std::clamp((-v.n.y - 0.35f) * 3.0f, 0.0f, 1.0f);
    return mix(c, coat.pale, under);
}

Mesh body(const Coat& coat) {
    // From the rump to the neck, a little fuller over the haunches and the chest.
    const std::vector<Vec3> path{{0, 0.33f, -0.36f}, {0, 0.325f, -0.28f}, {0, 0.32f, -0.15f}, {0, 0.325f, 0.0f},
                                 {0, 0.34f, 0.12f},  {0, 0.37f, 0.21f},   {0, 0.43f, 0.27f}};
    const std::vector<float> radii{0.1f, 0.13f, 0.138f, 0.132f, 0.13f, 0.112f, 0.085f};
    Mesh m = sweep(path, radii, 12, 3);
    m.paint([&](const Vert& v) { return tabby(coat, v, v.p.z * 38.0f); });
    m.bind(blendAlong(2, Body, Chest, -0.06f, 0.16f));
    m.bind([](Vert& v) {
        if (v.p.z > 0.24f) v.j = {Chest, Head, 0, 0}, v.w = {0.6f, 0.4f, 0, 0};
    });
    // Fatter: wider and lower in the middle, none at the neck or the rump.
    m.morph([](const Vert& v) {
        const float k = std::max(0.0f, 1.0f - std::pow((v.p.z + 0.06f) / 0.3f, 2.0f));
        return Vec3{v.p.x * 0.55f, std::min(v.p.y - 0.32f, 0.0f) * 0.6f, 0} * k;
    });
    return m;
}

Mesh head(const Coat& coat) {
    Mesh m = ellipsoid(kHeadRadii, 14, 9).moved(kHead).paint([&](const Vert& v) {
        // Stripes over the crown, a pale chin.
        const float crown = std::clamp((v.p.y - kHead.y - 0.06f) * 14.0f, 0.0f, 1.0f);
        const float band = std::fabs(std::sin(v.p.x * 55.0f)) > 0.8f ? crown * 0.8f : 0.0f;
        const float chin = std::clamp((kHead.y - 0.06f - v.p.y) * 20.0f, 0.0f, 1.0f);
        return mix(mix(coat.fur, coat.stripe, band), coat.pale, chin);
    });
    // The muzzle: two pale cheeks under the nose, and a chin.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        m.append(
            ellipsoid({0.044f, 0.034f, 0.03f}, 7, 4).moved(kHead + Vec3{0.03f * s, -0.045f, 0.115f}).paint(coat.pale));
        // Eyes: a green almond, a slit pupil, a shine.
        m.append(onHeadPatch({0.036f, 0.04f, 0.014f}, 14, 30 * s, -0.02f, kIris));
        m.append(onHeadPatch({0.009f, 0.032f, 0.008f}, 14, 30 * s, 0.035f, kPupil));
        m.append(onHeadPatch({0.008f, 0.009f, 0.005f}, 22, 26 * s, 0.06f, rgb(1, 1, 1)));
        // Ears: a flat cone leaning out, pink inside.
        Mesh ear = lathe({{0.0f, -0.01f}, {0.058f, -0.01f}, {0.05f, 0.03f}, {0.0f, 0.115f}}, 8).paint(coat.fur);
        ear.append(lathe({{0.0f, 0.0f}, {0.036f, 0.0f}, {0.0f, 0.085f}}, 6).moved({0, 0, 0.016f}).paint(kEarInside));
        ear.transform(Mat4::trs(kHead + Vec3{0.088f * s, 0.085f, -0.01f},
                                Quat::axisAngle({0, 1, 0}, 12 * s) * Quat::axisAngle({0, 0, 1}, -20 * s),
                                {1, 1, 0.42f}));
        m.append(ear);
        // Whiskers: three thin strokes a side.
        for (int k = 0; k < 3; ++k) {
            const float dy = -0.04f - 0.012f * static_cast<float>(k), spread = static_cast<float>(k - 1) * 0.018f;
            const Vec3 root = kHead + Vec3{0.055f * s, dy, 0.12f};
            m.append(sweep({root, root + Vec3{0.055f * s, spread, 0.0f}, root + Vec3{0.1f * s, spread * 2, -0.02f}},
                           {0.004f, 0.003f, 0.002f}, 3, 1)
                         .paint(rgb(0.97f, 0.97f, 0.95f)));
        }
    }
    m.append(ellipsoid({0.032f, 0.02f, 0.026f}, 8, 4).moved(kHead + Vec3{0, -0.078f, 0.1f}).paint(coat.pale));
    m.append(ellipsoid({0.02f, 0.013f, 0.012f}, 8, 4).moved(kHead + Vec3{0, -0.02f, 0.14f}).paint(kNose));
    return m.bind(Head);
}

Mesh tail(const Coat& coat) {
    // Back from the rump, up and curling over at the tip.
    const std::vector<Vec3> path{{0, 0.37f, -0.33f}, {0, 0.41f, -0.43f}, {0, 0.5f, -0.5f},
                                 {0, 0.61f, -0.53f}, {0, 0.71f, -0.51f}, {0, 0.78f, -0.45f}};
    Mesh m = sweep(path, {0.04f, 0.038f, 0.036f, 0.035f, 0.033f, 0.03f}, 8, 3);
    m.paint([&](const Vert& v) {
        const Color c = std::sin(v.u * 22.0f) > 0.35f ? coat.stripe : coat.fur;
        return v.u > 0.9f ? (coat.socks ? coat.pale : coat.stripe) : c;
    });
    return std::move(m.bind(blendAlong(1, Tail0, Tail1, 0.43f, 0.57f)));
}

Mesh legs(const Coat& coat) {
    Mesh m;
    const Color paw = coat.socks ? coat.pale : coat.fur;
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        Mesh front = capsule({0.085f * s, 0.27f, 0.15f}, {0.085f * s, 0.05f, 0.16f}, 0.043f, 0.036f, 7).paint(coat.fur);
        front.append(ellipsoid({0.045f, 0.03f, 0.058f}, 7, 4).moved({0.085f * s, 0.03f, 0.18f}).paint(paw));
        m.append(front.bind(side < 0 ? LegFL : LegFR));
        // The haunch over the back leg, striped like the back.
        Mesh back = ellipsoid({0.062f, 0.1f, 0.095f}, 8, 6).moved({0.1f * s, 0.27f, -0.23f});
        back.paint([&](const Vert& v) { return tabby(coat, v, v.p.y * 40.0f); });
        back.append(
            capsule({0.095f * s, 0.23f, -0.22f}, {0.095f * s, 0.05f, -0.24f}, 0.045f, 0.036f, 7).paint(coat.fur));
        back.append(ellipsoid({0.045f, 0.03f, 0.058f}, 7, 4).moved({0.095f * s, 0.03f, -0.21f}).paint(paw));
        m.append(back.bind(side < 0 ? LegBL : LegBR));
    }
    return m;
}

std::vector<engine::AnimClip> catClips(const Skeleton& s) {
    std::vector<engine::AnimClip> out;
    const Vec3 z{};
    // Idle: breathing, the tail swaying, a look about.
    out.push_back(Clip(s, "Idle", 2.0f)
                      .turn("Chest", {{0, z}, {1.0f, {-2, 0, 0}}, {2.0f, z}})
                      .turn("Head", {{0, {0, -8, 0}}, {1.0f, {-4, 10, 4}}, {2.0f, {0, -8, 0}}})
                      .turn("Tail0", {{0, {0, -14, 0}}, {1.0f, {6, 14, 0}}, {2.0f, {0, -14, 0}}})
                      .turn("Tail1", {{0, {0, 20, 0}}, {1.0f, {0, -20, 0}}, {2.0f, {0, 20, 0}}})
                      .build());
    // Run: a trot, the diagonal legs together, the body bobbing twice a stride.
    const float T = 0.5f, h = T / 2, q = T / 4;
    const auto swing = [&](float a) {
        return std::vector<std::pair<float, Vec3>>{{0, {a, 0, 0}}, {h, {-a, 0, 0}}, {T, {a, 0, 0}}};
    };
    out.push_back(
        Clip(s, "Run", T)
            .turn("LegFL", swing(-38))
            .turn("LegBR", swing(-34))
            .turn("LegFR", swing(38))
            .turn("LegBL", swing(34))
            .move("Body", {{0, z}, {q, {0, 0.03f, 0}}, {h, z}, {h + q, {0, 0.03f, 0}}, {T, z}})
            .turn("Head", {{0, {4, 0, 0}}, {q, {-4, 0, 0}}, {h, {4, 0, 0}}, {h + q, {-4, 0, 0}}, {T, {4, 0, 0}}})
            .turn("Tail0", {{0, {-12, 8, 0}}, {h, {-12, -8, 0}}, {T, {-12, 8, 0}}})
            .build());
    // Charge: head down against the furniture, the paws pushing in short quick steps.
    const auto push = [](float a) {
        return std::vector<std::pair<float, Vec3>>{
            {0, {a, 0, 0}}, {0.15f, {-a, 0, 0}}, {0.3f, {a, 0, 0}}, {0.45f, {-a, 0, 0}}, {0.6f, {a, 0, 0}}};
    };
    out.push_back(
        Clip(s, "Charge", 0.6f)
            .move("Body", {{0, {0, -0.04f, -0.02f}}, {0.3f, {0, -0.05f, -0.03f}}, {0.6f, {0, -0.04f, -0.02f}}})
            .turn("Chest", {{0, {12, 0, 0}}, {0.6f, {12, 0, 0}}})
            .turn("Head", {{0, {14, 0, 0}}, {0.6f, {14, 0, 0}}})
            .turn("LegFL", push(-22))
            .turn("LegFR", push(22))
            .turn("LegBL", push(18))
            .turn("LegBR", push(-18))
            .turn("Tail0", {{0, {-25, 0, 0}}, {0.3f, {-30, 0, 0}}, {0.6f, {-25, 0, 0}}})
            .build());
    // Eat: a lunge and two chomps.
    out.push_back(
        Clip(s, "Eat", 0.8f)
            .turn("Chest", {{0, z}, {0.15f, {14, 0, 0}}, {0.6f, {10, 0, 0}}, {0.8f, z}})
            .turn("Head",
                  {{0, z}, {0.15f, {28, 0, 0}}, {0.3f, {-6, 0, 0}}, {0.45f, {24, 0, 0}}, {0.6f, {-4, 0, 0}}, {0.8f, z}})
            .move("Body", {{0, z}, {0.15f, {0, 0, 0.05f}}, {0.6f, {0, 0, 0.03f}}, {0.8f, z}})
            .build());
    // ToTable: a pounce at the furniture, front paws up.
    out.push_back(Clip(s, "ToTable", 0.5f)
                      .move("Body", {{0, z}, {0.1f, {0, -0.04f, 0}}, {0.25f, {0, 0.12f, 0.06f}}, {0.5f, z}})
                      .turn("Chest", {{0, z}, {0.25f, {-22, 0, 0}}, {0.5f, z}})
                      .turn("LegFL", {{0, z}, {0.25f, {-70, 0, 0}}, {0.5f, z}})
                      .turn("LegFR", {{0, z}, {0.25f, {-70, 0, 0}}, {0.5f, z}})
                      .turn("LegBL", {{0, z}, {0.25f, {30, 0, 0}}, {0.5f, z}})
                      .turn("LegBR", {{0, z}, {0.25f, {30, 0, 0}}, {0.5f, z}})
                      .build());
    // EatPepper: hot! Head shaking, hopping, the tail straight up.
    out.push_back(
        Clip(s, "EatPepper", 1.2f)
            .turn("Head", {{0, z},
                           {0.1f, {-10, 30, 0}},
                           {0.2f, {-10, -30, 0}},
                           {0.3f, {-10, 30, 0}},
                           {0.4f, {-10, -30, 0}},
                           {0.5f, {-10, 30, 0}},
                           {0.6f, {-10, -30, 0}},
                           {0.8f, {-6, 0, 0}},
                           {1.2f, z}})
            .move("Body", {{0, z}, {0.2f, {0, 0.07f, 0}}, {0.4f, z}, {0.6f, {0, 0.07f, 0}}, {0.8f, z}, {1.2f, z}})
            .turn("Tail0", {{0, z}, {0.2f, {-45, 0, 0}}, {1.0f, {-45, 0, 0}}, {1.2f, z}})
            .turn("Tail1", {{0, z}, {0.2f, {-20, 0, 0}}, {1.0f, {-20, 0, 0}}, {1.2f, z}})
            .build());
    // Win: happy hops, head up, the tail waving.
    out.push_back(Clip(s, "Win", 0.8f)
                      .move("Body", {{0, z}, {0.2f, {0, 0.1f, 0}}, {0.4f, z}, {0.6f, {0, 0.1f, 0}}, {0.8f, z}})
                      .turn("Head", {{0, {-14, 0, 0}}, {0.4f, {-14, 0, 8}}, {0.8f, {-14, 0, 0}}})
                      .turn("LegFL", {{0, z}, {0.2f, {-25, 0, 0}}, {0.4f, z}, {0.6f, {-25, 0, 0}}, {0.8f, z}})
                      .turn("LegFR", {{0, z}, {0.2f, {-25, 0, 0}}, {0.4f, z}, {0.6f, {-25, 0, 0}}, {0.8f, z}})
                      .turn("Tail0", {{0, {-20, 20, 0}}, {0.4f, {-20, -20, 0}}, {0.8f, {-20, 20, 0}}})
                      .turn("Tail1", {{0, {0, -25, 0}}, {0.4f, {0, 25, 0}}, {0.8f, {0, -25, 0}}})
                      .build());
    // Dead: over on its side, legs stiff, still.
    out.push_back(Clip(s, "Dead", 1.0f)
                      .turn("Body", {{0, z}, {0.5f, {0, 0, 85}}, {1.0f, {0, 0, 85}}})
                      .move("Body", {{0, z}, {0.5f, {0, -0.17f, 0}}, {1.0f, {0, -0.17f, 0}}})
                      .turn("LegFL", {{0, z}, {0.5f, {-30, 0, 0}}, {1.0f, {-30, 0, 0}}})
                      .turn("LegFR", {{0, z}, {0.5f, {-20, 0, 0}}, {1.0f, {-20, 0, 0}}})
                      .turn("LegBL", {{0, z}, {0.5f, {25, 0, 0}}, {1.0f, {25, 0, 0}}})
                      .turn("LegBR", {{0, z}, {0.5f, {35, 0, 0}}, {1.0f, {35, 0, 0}}})
                      .turn("Head", {{0, z}, {0.5f, {10, 0, 0}}, {1.0f, {10, 0, 0}}})
                      .turn("Tail0", {{0, z}, {0.5f, {30, 0, 0}}, {1.0f, {30, 0, 0}}})
                      .build());
    // Jump: a crouch, a leap stretched out, a landing.
    out.push_back(
        Clip(s, "Jump", 0.6f)
            .move("Body", {{0, z}, {0.1f, {0, -0.06f, 0}}, {0.3f, {0, 0.3f, 0}}, {0.5f, {0, 0.02f, 0}}, {0.6f, z}})
            .turn("LegFL", {{0, z}, {0.1f, {15, 0, 0}}, {0.3f, {-50, 0, 0}}, {0.6f, z}})
            .turn("LegFR", {{0, z}, {0.1f, {15, 0, 0}}, {0.3f, {-50, 0, 0}}, {0.6f, z}})
            .turn("LegBL", {{0, z}, {0.1f, {-15, 0, 0}}, {0.3f, {50, 0, 0}}, {0.6f, z}})
            .turn("LegBR", {{0, z}, {0.1f, {-15, 0, 0}}, {0.3f, {50, 0, 0}}, {0.6f, z}})
            .turn("Tail0", {{0, z}, {0.3f, {20, 0, 0}}, {0.6f, z}})
            .build());
    // Fearing: crouched low and trembling, the tail tucked down.
    out.push_back(Clip(s, "Fearing", 0.3f)
                      .move("Body", {{0, {-0.01f, -0.07f, 0}},
                                     {0.075f, {0.01f, -0.07f, 0}},
                                     {0.15f, {-0.01f, -0.07f, 0}},
                                     {0.225f, {0.01f, -0.07f, 0}},
                                     {0.3f, {-0.01f, -0.07f, 0}}})
                      .turn("Head", {{0, {16, 0, 0}}, {0.3f, {16, 0, 0}}})
                      .turn("Tail0", {{0, {45, 0, 0}}, {0.3f, {45, 0, 0}}})
                      .turn("Tail1", {{0, {30, 0, 0}}, {0.3f, {30, 0, 0}}})
                      .build());
    // Fear: the back arched high on stiff legs, the tail bristling up, the head shaking.
    out.push_back(Clip(s, "Fear", 0.5f)
                      .move("Body", {{0, {0, 0.06f, 0}}, {0.25f, {0, 0.08f, 0}}, {0.5f, {0, 0.06f, 0}}})
                      .turn("Body", {{0, {-8, 0, 0}}, {0.5f, {-8, 0, 0}}})
                      .turn("Chest", {{0, {16, 0, 0}}, {0.5f, {16, 0, 0}}})
                      .turn("Head", {{0, {-12, -15, 0}}, {0.25f, {-12, 15, 0}}, {0.5f, {-12, -15, 0}}})
                      .turn("Tail0", {{0, {-50, 0, 0}}, {0.5f, {-50, 0, 0}}})
                      .turn("Tail1", {{0, {-25, 0, 0}}, {0.5f, {-25, 0, 0}}})
                      .build());
    return out;
}

engine::ModelAsset cat(const std::string& name, const Coat& coat) {
    const Skeleton s = catSkeleton();
    Mesh m = body(coat);
    m.append(legs(coat));
    m.append(tail(coat));
    m.append(head(coat));
    return pack(name, m, &s, catClips(s));
}
}  // namespace

void buildAnimals(std::vector<NamedModel>& out) {
    // The level's cat, a ginger tabby; the cat that bites jars open, grey with white socks.
    out.push_back(
        {"Models/Cat", cat("Cat", {rgb(0.96f, 0.6f, 0.26f), rgb(0.78f, 0.4f, 0.14f), rgb(1.0f, 0.93f, 0.82f)})});
    out.push_back({"Models/CatGrey", cat("CatGrey", {rgb(0.42f, 0.43f, 0.48f), rgb(0.27f, 0.28f, 0.32f),
                                                     rgb(0.94f, 0.94f, 0.95f), true})});
}

}  // namespace modelgen
