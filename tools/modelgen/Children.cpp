// The children: a big round head with a face the follow camera reads from above (eyes with a
// shine, a smile, cheeks), hair or a hat, a shirt over a round body, arms with hands, legs with
// shoes; skinned on eleven joints with one clip a state of the child's controller, and a fat
// shape that rounds the belly.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

struct Look {
    Color shirt, pants, hair, shoes;
    enum class Hat { None, Cap, Safari, Crown } hat = Hat::None;
    Color hatColor{1, 1, 1, 1}, hatTrim{1, 1, 1, 1};
    bool shorts = true;
};

const Color kSkin = rgb(1.0f, 0.80f, 0.66f);
const Color kCheek = rgb(1.0f, 0.58f, 0.58f);
const Color kEye = rgb(0.12f, 0.08f, 0.07f);
const Color kMouth = rgb(0.75f, 0.22f, 0.25f);

enum J { Hips, Spine, Head, ArmL, HandL, ArmR, HandR, LegL, FootL, LegR, FootR };

Skeleton childSkeleton() {
    Skeleton s;
    s.add("Hips", -1, {0, 0.52f, 0});
    s.add("Spine", Hips, {0, 0.70f, 0});
    s.add("Bip001 Head", Spine, {0, 0.90f, 0});
    s.add("ArmL", Spine, {-0.19f, 0.84f, 0});
    s.add("Bip001 L Hand", ArmL, {-0.235f, 0.575f, 0.02f});
    s.add("ArmR", Spine, {0.19f, 0.84f, 0});
    s.add("Bip001 R Hand", ArmR, {0.235f, 0.575f, 0.02f});
    s.add("LegL", Hips, {-0.09f, 0.46f, 0});
    s.add("FootL", LegL, {-0.09f, 0.08f, 0});
    s.add("LegR", Hips, {0.09f, 0.46f, 0});
    s.add("FootR", LegR, {0.09f, 0.08f, 0});
    return s;
}

/// Weights between two joints by height: all `lo` below y0, all `hi` above y1.
std::function<void(Vert&)> blendByHeight(int lo, int hi, float y0, float y1) {
    return [=](Vert& v) {
        const float t = std::clamp((v.p.y - y0) / (y1 - y0), 0.0f, 1.0f);
        v.j = {lo, hi, 0, 0};
        v.w = {1 - t, t, 0, 0};
    };
}

/// The belly's share of the fat shape at a height: most at the waist, none at the neck.
float belly(float y) { return std::max(0.0f, 1.0f - std::pow((y - 0.62f) / 0.30f, 2.0f)); }

/// A point on the head's front at an elevation (degrees above its middle) and a turn to the side.
Vec3 onHead(float elevation, float side, float lift = 0) {
    const float e = elevation * kPi / 180, a = side * kPi / 180;
    return Vec3{0.24f * std::cos(e) * std::sin(a), 0.22f * std::sin(e), 0.22f * std::cos(e) * std::cos(a)} *
               (1 + lift) +
           Vec3{0, 1.12f, 0};
}

/// A small ellipsoid lying on the head's surface at a place, its flat side along the surface.
Mesh onHeadPatch(const Vec3& radii, float elevation, float side, float lift, const Color& c) {
    Mesh m = ellipsoid(radii, 8, 5);
    const Quat turn = Quat::axisAngle({0, 1, 0}, side) * Quat::axisAngle({1, 0, 0}, -elevation);
    m.transform(Mat4::trs(onHead(elevation, side, lift), turn, {1, 1, 1}));
    return m.paint(c);
}

Mesh head(const Look& look) {
    Mesh m = ellipsoid({0.24f, 0.22f, 0.22f}, 16, 10).moved({0, 1.12f, 0}).paint(kSkin);
    // The face sits high on the front, where the camera above and behind the player sees it:
    // two dark eyes with a shine, a smile, cheeks, a button nose.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        m.append(onHeadPatch({0.038f, 0.05f, 0.02f}, 24, 21 * s, -0.03f, kEye));
        m.append(onHeadPatch({0.012f, 0.014f, 0.008f}, 31, 18 * s, 0.05f, rgb(1, 1, 1)));
        m.append(onHeadPatch({0.04f, 0.024f, 0.012f}, 6, 36 * s, -0.02f, kCheek));
    }
    std::vector<Vec3> smile;
    std::vector<float> widths;
    for (int i = 0; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6.0f;  // left to right
        smile.push_back(onHead(2 - 5 * std::sin(kPi * t), -14 + 28 * t, 0.01f));
        widths.push_back(0.011f);
    }
    m.append(sweep(smile, widths, 4, 1).paint(kMouth));
    m.append(onHeadPatch({0.022f, 0.018f, 0.016f}, 12, 0, 0.0f, mix(kSkin, kCheek, 0.35f)));

    // Hair: a shell over the crown and the back, its fringe kept above the eyes.
    {
        Mesh hair = ellipsoid({0.254f, 0.237f, 0.237f}, 16, 10).moved({0, 1.125f, -0.008f});
        hair.keep([](const Vec3& p) {
            const float y = p.y - 1.125f;
            if (p.z < -0.04f) return y > -0.15f;               // the back, down to the neck
            if (std::fabs(p.x) > 0.2f) return y > -0.0f;       // over the ears
            return y > 0.13f - 0.02f * std::cos(p.x * 22.0f);  // a wavy fringe
        });
        m.append(hair.paint(look.hair));
    }
    // Hats, on the crown, tipped back a little so the face stays clear.
    Mesh hat;
    switch (look.hat) {
        case Look::Hat::None: break;
        case Look::Hat::Cap: {
            Mesh dome = ellipsoid({0.262f, 0.19f, 0.252f}, 14, 8).moved({0, 1.205f, -0.012f});
            dome.keep([](const Vec3& p) { return p.y > 1.225f; });
            hat.append(dome.paint(look.hatColor));
            hat.append(ellipsoid({0.16f, 0.018f, 0.14f}, 12, 4).moved({0, 1.235f, 0.2f}).paint(look.hatColor));
            hat.append(ellipsoid({0.03f, 0.018f, 0.03f}, 6, 4).moved({0, 1.39f, -0.012f}).paint(look.hatTrim));
            break;
        }
        case Look::Hat::Safari: {
            hat.append(disc(0.37f, 0.0f, 16).moved({0, 1.265f, 0}).paint(look.hatColor));
            Mesh under = disc(0.37f, 0.0f, 16);
            under.transform(Mat4::trs({0, 1.26f, 0}, Quat::axisAngle({1, 0, 0}, 180), {1, 1, 1}));
            hat.append(under.paint(mix(look.hatColor, rgb(0, 0, 0), 0.15f)));
            hat.append(
                lathe({{0.2f, 1.25f}, {0.2f, 1.305f}, {0.2f, 1.305f}, {0.19f, 1.37f}, {0.15f, 1.42f}, {0.0f, 1.435f}},
                      14)
                    .paint([&](const Vert& v) { return v.u < 0.3f ? look.hatTrim : look.hatColor; }));
            break;
        }
        case Look::Hat::Crown: {
            hat.append(
                lathe({{0.17f, 1.25f}, {0.175f, 1.31f}, {0.16f, 1.31f}, {0.155f, 1.25f}}, 16).paint(look.hatColor));
            for (int k = 0; k < 5; ++k) {
                const float a = 2 * kPi * static_cast<float>(k) / 5.0f + kPi / 2;
                Mesh point = lathe({{0.035f, 0}, {0.0f, 0.11f}}, 6);
                point.moved({0.165f * std::cos(a), 1.30f, 0.165f * std::sin(a)});
                hat.append(point.paint(look.hatColor));
                hat.append(ellipsoid({0.018f, 0.018f, 0.018f}, 6, 4)
                               .moved({0.165f * std::cos(a), 1.415f, 0.165f * std::sin(a)})
                               .paint(look.hatColor));
            }
            hat.append(ellipsoid({0.03f, 0.03f, 0.016f}, 8, 5).moved({0, 1.28f, 0.178f}).paint(look.hatTrim));
            break;
        }
    }
    hat.transform(Mat4::trs({0, 1.12f, 0}, Quat::axisAngle({1, 0, 0}, -10), {1, 1, 1}) *
                  Mat4::trs({0, -1.12f, 0}, {}, {1, 1, 1}));
    m.append(hat);
    return m.bind(Head);
}

Mesh body(const Look& look) {
    // The shirt over a round body, the trousers' top a little wider around the hips.
    Mesh shirt = lathe({{0.0f, 0.5f},
                        {0.17f, 0.5f},
                        {0.2f, 0.54f},
                        {0.205f, 0.6f},
                        {0.2f, 0.68f},
                        {0.18f, 0.78f},
                        {0.14f, 0.86f},
                        {0.08f, 0.92f},
                        {0.0f, 0.94f}},
                       12)
                     .paint(look.shirt);
    Mesh pants =
        lathe({{0.0f, 0.41f}, {0.15f, 0.415f}, {0.2f, 0.46f}, {0.212f, 0.52f}, {0.21f, 0.57f}, {0.0f, 0.57f}}, 12)
            .paint(look.pants);
    Mesh torso = shirt;
    torso.append(pants);
    torso.transform(Mat4::trs({}, {}, {1, 1, 0.86f}));
    torso.bind(blendByHeight(Hips, Spine, 0.55f, 0.74f));
    torso.morph([](const Vert& v) { return Vec3{v.p.x * 0.5f, 0.0f, v.p.z * 0.55f} * belly(v.p.y); });
    // A collar of the shirt's colour, a little darker, at the neck.
    Mesh collar = lathe({{0.09f, 0.9f}, {0.1f, 0.93f}, {0.07f, 0.95f}}, 10).paint(mix(look.shirt, rgb(0, 0, 0), 0.2f));
    torso.append(collar.bind(Spine));
    return torso;
}

/// An open sleeve or trouser leg from a to b: a tube a little wider than the limb inside it.
Mesh cuff(const Vec3& a, const Vec3& b, float ra, float rb, const Color& c) {
    const Vec3 d = b - a;
    const float len = d.length();
    Mesh m = lathe({{rb, 0.0f}, {rb * 1.05f, 0.012f}, {ra, len}, {ra * 0.6f, len + 0.01f}}, 8);
    // The lathe stands along +Y from the open end: +Y onto the way from b back to a.
    m.transform(Mat4::trs(b, Quat::lookRotation(d / -len, {0, 0, 1}) * Quat::axisAngle({1, 0, 0}, 90), {1, 1, 1}));
    return m.paint(c);
}

Mesh limbs(const Look& look) {
    Mesh m;
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        const int arm = side < 0 ? ArmL : ArmR, hand = side < 0 ? HandL : HandR;
        const int leg = side < 0 ? LegL : LegR, foot = side < 0 ? FootL : FootR;
        const auto out = [s](float k) { return [s, k](const Vert&) { return Vec3{k * s, 0, 0}; }; };
        // Arms: skin, under a short sleeve, to a round hand.
        const Vec3 shoulder{0.19f * s, 0.84f, 0}, wrist{0.228f * s, 0.61f, 0.018f};
        Mesh a = capsule(shoulder, wrist, 0.05f, 0.045f, 7).paint(kSkin);
        a.append(cuff(shoulder, Vec3::lerp(shoulder, wrist, 0.45f), 0.066f, 0.062f, look.shirt));
        a.bind(arm).morph(out(0.085f));
        m.append(a);
        Mesh h = ellipsoid({0.058f, 0.062f, 0.058f}, 8, 6).moved({0.235f * s, 0.575f, 0.02f}).paint(kSkin);
        h.bind(hand).morph(out(0.09f));
        m.append(h);
        // Legs: skin under shorts (or trousers to the ankle), to a shoe.
        const Vec3 hip{0.09f * s, 0.47f, 0}, ankle{0.09f * s, 0.12f, 0};
        Mesh l = capsule(hip, ankle, 0.062f, 0.054f, 7).paint(look.shorts ? kSkin : look.pants);
        l.append(cuff(hip + Vec3{0, 0.02f, 0}, look.shorts ? Vec3{0.092f * s, 0.31f, 0} : Vec3{0.09f * s, 0.14f, 0},
                      0.082f, look.shorts ? 0.08f : 0.068f, look.pants));
        l.bind(leg).morph(out(0.035f));
        m.append(l);
        Mesh f = ellipsoid({0.072f, 0.052f, 0.112f}, 8, 6).moved({0.09f * s, 0.05f, 0.03f});
        f.append(ellipsoid({0.075f, 0.018f, 0.115f}, 8, 3)
                     .moved({0.09f * s, 0.012f, 0.03f})
                     .paint(rgb(0.95f, 0.95f, 0.95f)));
        f.paint([&](const Vert& v) { return v.p.y < 0.03f ? rgb(0.95f, 0.95f, 0.95f) : look.shoes; });
        m.append(f.bind(foot));
    }
    return m;
}

std::vector<engine::AnimClip> childClips(const Skeleton& s) {
    std::vector<engine::AnimClip> out;
    const Vec3 z{};
    // Idle: breathing, a little sway.
    out.push_back(Clip(s, "Idle", 2.0f)
                      .turn("Spine", {{0, {0, 0, 0}}, {1.0f, {3, 0, 0}}, {2.0f, {0, 0, 0}}})
                      .turn("Bip001 Head", {{0, {0, 0, -2}}, {1.0f, {-2, 0, 2}}, {2.0f, {0, 0, -2}}})
                      .turn("ArmL", {{0, {0, 0, -4}}, {1.0f, {0, 0, -7}}, {2.0f, {0, 0, -4}}})
                      .turn("ArmR", {{0, {0, 0, 4}}, {1.0f, {0, 0, 7}}, {2.0f, {0, 0, 4}}})
                      .move("Hips", {{0, z}, {1.0f, {0, -0.008f, 0}}, {2.0f, z}})
                      .build());
    // Run: legs and arms swing opposite, the body bobs twice a cycle and leans on.
    const float T = 0.7f, h = T / 2, q = T / 4;
    out.push_back(Clip(s, "Run", T)
                      .turn("LegL", {{0, {-38, 0, 0}}, {h, {38, 0, 0}}, {T, {-38, 0, 0}}})
                      .turn("LegR", {{0, {38, 0, 0}}, {h, {-38, 0, 0}}, {T, {38, 0, 0}}})
                      .turn("FootL", {{0, {10, 0, 0}}, {h, {-25, 0, 0}}, {T, {10, 0, 0}}})
                      .turn("FootR", {{0, {-25, 0, 0}}, {h, {10, 0, 0}}, {T, {-25, 0, 0}}})
                      .turn("ArmL", {{0, {42, 0, -8}}, {h, {-42, 0, -8}}, {T, {42, 0, -8}}})
                      .turn("ArmR", {{0, {-42, 0, 8}}, {h, {42, 0, 8}}, {T, {-42, 0, 8}}})
                      .turn("Spine", {{0, {10, -6, 0}}, {h, {10, 6, 0}}, {T, {10, -6, 0}}})
                      .move("Hips", {{0, z}, {q, {0, 0.045f, 0}}, {h, z}, {h + q, {0, 0.045f, 0}}, {T, z}})
                      .build());
    // Charge: leaning into the furniture, pushing with both hands.
    out.push_back(Clip(s, "Charge", 1.0f)
                      .turn("Spine", {{0, {24, 0, 0}}, {0.5f, {28, 0, 0}}, {1.0f, {24, 0, 0}}})
                      .turn("ArmL", {{0, {-75, 0, 8}},
                                     {0.25f, {-85, 0, 8}},
                                     {0.5f, {-75, 0, 8}},
                                     {0.75f, {-85, 0, 8}},
                                     {1.0f, {-75, 0, 8}}})
                      .turn("ArmR", {{0, {-85, 0, -8}},
                                     {0.25f, {-75, 0, -8}},
                                     {0.5f, {-85, 0, -8}},
                                     {0.75f, {-75, 0, -8}},
                                     {1.0f, {-85, 0, -8}}})
                      .turn("LegL", {{0, {-22, 0, 0}}, {1.0f, {-22, 0, 0}}})
                      .turn("LegR", {{0, {25, 0, 0}}, {1.0f, {25, 0, 0}}})
                      .move("Hips", {{0, {0, -0.04f, 0}}, {0.5f, {0, -0.055f, 0}}, {1.0f, {0, -0.04f, 0}}})
                      .build());
    // Eat: the right hand to the mouth, the head chomps.
    out.push_back(
        Clip(s, "Eat", 0.6f)
            .turn("ArmR", {{0, {0, 0, 5}}, {0.15f, {-120, 0, -25}}, {0.45f, {-120, 0, -25}}, {0.6f, {0, 0, 5}}})
            .turn("Bip001 Head", {{0, z},
                                  {0.15f, {-15, 0, 0}},
                                  {0.25f, {12, 0, 0}},
                                  {0.35f, {-10, 0, 0}},
                                  {0.45f, {12, 0, 0}},
                                  {0.6f, z}})
            .turn("Spine", {{0, z}, {0.3f, {8, 0, 0}}, {0.6f, z}})
            .build());
    // ToTable: a squat and a heave, both arms up.
    out.push_back(Clip(s, "ToTable", 0.5f)
                      .move("Hips", {{0, z}, {0.12f, {0, -0.1f, 0}}, {0.3f, {0, 0.04f, 0}}, {0.5f, z}})
                      .turn("ArmL", {{0, {-60, 0, 0}}, {0.3f, {-165, 0, -10}}, {0.5f, {-20, 0, 0}}})
                      .turn("ArmR", {{0, {-60, 0, 0}}, {0.3f, {-165, 0, 10}}, {0.5f, {-20, 0, 0}}})
                      .turn("Spine", {{0, {20, 0, 0}}, {0.3f, {-12, 0, 0}}, {0.5f, z}})
                      .build());
    // EatPepper: hot! The head shakes and the arms flap.
    out.push_back(
        Clip(s, "EatPepper", 1.2f)
            .turn("Bip001 Head", {{0, z},
                                  {0.1f, {-15, 25, 0}},
                                  {0.2f, {-15, -25, 0}},
                                  {0.3f, {-15, 25, 0}},
                                  {0.4f, {-15, -25, 0}},
                                  {0.5f, {-15, 25, 0}},
                                  {0.6f, {-15, -25, 0}},
                                  {0.8f, {-10, 0, 0}},
                                  {1.2f, z}})
            .turn("ArmL", {{0, z},
                           {0.15f, {0, 0, -120}},
                           {0.3f, {0, 0, -70}},
                           {0.45f, {0, 0, -120}},
                           {0.6f, {0, 0, -70}},
                           {0.75f, {0, 0, -120}},
                           {1.2f, z}})
            .turn("ArmR", {{0, z},
                           {0.15f, {0, 0, 120}},
                           {0.3f, {0, 0, 70}},
                           {0.45f, {0, 0, 120}},
                           {0.6f, {0, 0, 70}},
                           {0.75f, {0, 0, 120}},
                           {1.2f, z}})
            .move("Hips", {{0, z}, {0.2f, {0, 0.06f, 0}}, {0.4f, z}, {0.6f, {0, 0.06f, 0}}, {0.8f, z}, {1.2f, z}})
            .build());
    // Vomit: bent over, hands on the belly.
    out.push_back(Clip(s, "Vomit", 1.2f)
                      .turn("Spine", {{0, z}, {0.3f, {38, 0, 0}}, {0.5f, {30, 0, 0}}, {0.7f, {38, 0, 0}}, {1.2f, z}})
                      .turn("Bip001 Head", {{0, z}, {0.3f, {20, 0, 0}}, {0.9f, {20, 0, 0}}, {1.2f, z}})
                      .turn("ArmL", {{0, z}, {0.3f, {-35, 0, 25}}, {0.9f, {-35, 0, 25}}, {1.2f, z}})
                      .turn("ArmR", {{0, z}, {0.3f, {-35, 0, -25}}, {0.9f, {-35, 0, -25}}, {1.2f, z}})
                      .build());
    // HammerAttack: the right arm up over the head and down.
    out.push_back(
        Clip(s, "HammerAttack", 0.4f)
            .turn("ArmR", {{0, {-20, 0, 0}}, {0.12f, {-170, 0, 0}}, {0.24f, {-40, 0, 0}}, {0.4f, {-20, 0, 0}}})
            .turn("Spine", {{0, z}, {0.12f, {-10, 0, 0}}, {0.24f, {22, 0, 0}}, {0.4f, z}})
            .build());
    // Win: jumps with both arms waving high.
    out.push_back(
        Clip(s, "Win", 0.8f)
            .move("Hips", {{0, z}, {0.2f, {0, 0.14f, 0}}, {0.4f, z}, {0.6f, {0, 0.14f, 0}}, {0.8f, z}})
            .turn("ArmL", {{0, {0, 0, -150}},
                           {0.2f, {0, 0, -165}},
                           {0.4f, {0, 0, -140}},
                           {0.6f, {0, 0, -165}},
                           {0.8f, {0, 0, -150}}})
            .turn(
                "ArmR",
                {{0, {0, 0, 150}}, {0.2f, {0, 0, 165}}, {0.4f, {0, 0, 140}}, {0.6f, {0, 0, 165}}, {0.8f, {0, 0, 150}}})
            .turn("LegL", {{0, z}, {0.2f, {-20, 0, 0}}, {0.4f, z}, {0.6f, {-20, 0, 0}}, {0.8f, z}})
            .turn("LegR", {{0, z}, {0.2f, {-20, 0, 0}}, {0.4f, z}, {0.6f, {-20, 0, 0}}, {0.8f, z}})
            .turn("Bip001 Head", {{0, {-10, 0, 0}}, {0.4f, {-10, 0, 0}}, {0.8f, {-10, 0, 0}}})
            .build());
    // Fail: slumped, head hung, arms limp, a sigh now and then.
    out.push_back(Clip(s, "Fail", 1.6f)
                      .turn("Spine", {{0, {18, 0, 0}}, {0.8f, {22, 0, 0}}, {1.6f, {18, 0, 0}}})
                      .turn("Bip001 Head", {{0, {28, 0, 0}}, {0.8f, {32, 0, 4}}, {1.6f, {28, 0, 0}}})
                      .turn("ArmL", {{0, {8, 0, 4}}, {0.8f, {10, 0, 2}}, {1.6f, {8, 0, 4}}})
                      .turn("ArmR", {{0, {8, 0, -4}}, {0.8f, {10, 0, -2}}, {1.6f, {8, 0, -4}}})
                      .move("Hips", {{0, {0, -0.02f, 0}}, {0.8f, {0, -0.03f, 0}}, {1.6f, {0, -0.02f, 0}}})
                      .build());
    // Dead: falls on the back and lies still.
    out.push_back(Clip(s, "Dead", 1.0f)
                      .turn("Hips", {{0, z}, {0.5f, {-85, 0, 0}}, {1.0f, {-85, 0, 0}}})
                      .move("Hips", {{0, z}, {0.5f, {0, -0.34f, -0.1f}}, {1.0f, {0, -0.34f, -0.1f}}})
                      .turn("ArmL", {{0, z}, {0.5f, {0, 0, -80}}, {1.0f, {0, 0, -80}}})
                      .turn("ArmR", {{0, z}, {0.5f, {0, 0, 80}}, {1.0f, {0, 0, 80}}})
                      .turn("LegL", {{0, z}, {0.5f, {-10, 0, -10}}, {1.0f, {-10, 0, -10}}})
                      .turn("LegR", {{0, z}, {0.5f, {-10, 0, 10}}, {1.0f, {-10, 0, 10}}})
                      .build());
    // GetSpank: bent over, wriggling; GrilSpank: hands over the eyes, crying.
    out.push_back(Clip(s, "GetSpank", 2.0f)
                      .turn("Spine", {{0, {40, 0, 0}},
                                      {0.25f, {45, 0, 8}},
                                      {0.5f, {40, 0, -8}},
                                      {0.75f, {45, 0, 8}},
                                      {1.0f, {40, 0, -8}},
                                      {1.5f, {40, 0, 0}},
                                      {2.0f, z}})
                      .turn("ArmL", {{0, {-30, 0, 0}}, {1.5f, {-30, 0, 0}}, {2.0f, z}})
                      .turn("ArmR", {{0, {-30, 0, 0}}, {1.5f, {-30, 0, 0}}, {2.0f, z}})
                      .build());
    out.push_back(
        Clip(s, "GrilSpank", 2.0f)
            .turn("ArmL", {{0, {-130, 0, 30}}, {1.6f, {-130, 0, 30}}, {2.0f, z}})
            .turn("ArmR", {{0, {-130, 0, -30}}, {1.6f, {-130, 0, -30}}, {2.0f, z}})
            .turn("Bip001 Head", {{0, {15, 0, 0}},
                                  {0.2f, {15, 0, 6}},
                                  {0.4f, {15, 0, -6}},
                                  {0.6f, {15, 0, 6}},
                                  {0.8f, {15, 0, -6}},
                                  {1.6f, {15, 0, 0}},
                                  {2.0f, z}})
            .move("Hips", {{0, z}, {0.2f, {0, -0.02f, 0}}, {0.4f, z}, {0.6f, {0, -0.02f, 0}}, {0.8f, z}, {2.0f, z}})
            .build());
    // Jump: a crouch, a leap with the arms up, a landing.
    out.push_back(
        Clip(s, "Jump", 0.6f)
            .move("Hips", {{0, z}, {0.1f, {0, -0.08f, 0}}, {0.3f, {0, 0.35f, 0}}, {0.5f, {0, 0.02f, 0}}, {0.6f, z}})
            .turn("ArmL", {{0, z}, {0.1f, {30, 0, 0}}, {0.3f, {-160, 0, -10}}, {0.6f, z}})
            .turn("ArmR", {{0, z}, {0.1f, {30, 0, 0}}, {0.3f, {-160, 0, 10}}, {0.6f, z}})
            .turn("LegL", {{0, z}, {0.1f, {-30, 0, 0}}, {0.3f, {15, 0, 0}}, {0.6f, z}})
            .turn("LegR", {{0, z}, {0.1f, {-30, 0, 0}}, {0.3f, {15, 0, 0}}, {0.6f, z}})
            .build());
    return out;
}

engine::ModelAsset child(const std::string& name, const Look& look) {
    const Skeleton s = childSkeleton();
    Mesh m = body(look);
    m.append(limbs(look));
    m.append(head(look));
    return pack(name, m, &s, childClips(s));
}
}  // namespace

void buildChildren(std::vector<NamedModel>& out) {
    const Color brown = rgb(0.38f, 0.22f, 0.12f), dark = rgb(0.16f, 0.11f, 0.08f);
    Look kid{rgb(0.95f, 0.55f, 0.2f), rgb(0.2f, 0.3f, 0.7f), brown, rgb(0.85f, 0.2f, 0.2f)};
    Look green = kid;
    green.shirt = rgb(0.3f, 0.75f, 0.35f);
    green.hair = dark;
    green.shoes = rgb(0.2f, 0.35f, 0.8f);
    Look slugger{rgb(0.9f, 0.22f, 0.2f), rgb(0.18f, 0.18f, 0.22f), brown, rgb(0.95f, 0.95f, 0.95f)};
    slugger.hat = Look::Hat::Cap;
    slugger.hatColor = rgb(0.15f, 0.35f, 0.85f);
    slugger.hatTrim = rgb(0.95f, 0.95f, 0.95f);
    slugger.shorts = false;
    Look explorer{rgb(0.15f, 0.7f, 0.7f), rgb(0.75f, 0.65f, 0.45f), dark, rgb(0.45f, 0.3f, 0.18f)};
    explorer.hat = Look::Hat::Safari;
    explorer.hatColor = rgb(0.95f, 0.82f, 0.45f);
    explorer.hatTrim = rgb(0.8f, 0.15f, 0.15f);
    Look king{rgb(0.55f, 0.3f, 0.85f), rgb(0.92f, 0.92f, 0.95f), rgb(0.9f, 0.75f, 0.35f), rgb(0.85f, 0.15f, 0.2f)};
    king.hat = Look::Hat::Crown;
    king.hatColor = rgb(1.0f, 0.8f, 0.15f);
    king.hatTrim = rgb(0.85f, 0.1f, 0.2f);
    king.shorts = false;
    // The level's own children, then the skins of the catalogue (the starter wears the level's
    // own child's model).
    out.push_back({"Models/Child", child("Child", kid)});
    out.push_back({"Models/ChildGreen", child("ChildGreen", green)});
    out.push_back({"Models/Skins/Child1", child("Child1", slugger)});
    out.push_back({"Models/Skins/Child2", child("Child2", explorer)});
    out.push_back({"Models/Skins/Child3", child("Child3", king)});
    // The parent guard: the same build in a rose dress down to the ankles, the template scales
    // it up to a grown-up's height.
    Look parent{rgb(0.75f, 0.3f, 0.45f), rgb(0.68f, 0.26f, 0.4f), rgb(0.35f, 0.2f, 0.12f), rgb(0.3f, 0.18f, 0.15f)};
    parent.shorts = false;
    out.push_back({"Models/Parent", child("Parent", parent)});
}

}  // namespace modelgen
