// The snakes: one continuous tube from a rounded head to a thin tail, skinned on the five body
// segments the game knows (Seg0, the head, to Seg4) so that it bends along them as it
// slithers, with big eyes on top of the head, a forked tongue that flicks, a pale belly and
// each skin's pattern painted on (stripes, spots, dots, a crown).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Mesh.h"
#include "Models.h"
#include "Rig.h"

namespace modelgen {

namespace {
// Single precision pi, so the sines and angles below stay in float arithmetic.
constexpr float kPi = std::numbers::pi_v<float>;
// The joints' z positions, head first and 0.14 apart. bindAlong compares vertices with them
// directly, so they must stay in the mesh's own coordinates and keep falling from one to the next.
constexpr float kSegZ[5] = {0.16f, 0.02f, -0.12f, -0.26f, -0.40f};
constexpr float kBodyY = 0.075f;

// The two colours come first because buildSnakes fills them by position. `mark` is read only when
// the pattern is not Plain, and `crown` only by face.
struct Look {
    Color body, belly;
    enum class Pattern { Plain, Stripes, Spots, Dots } pattern = Pattern::Plain;
    Color mark{0, 0, 0, 1};
    bool crown = false;
};

// Each segment hangs from the index the previous add returned, so turning one carries those behind
// it. The tongue comes sixth, under the head, and so has index 5, the number tongue() binds to; a
// bone inserted before it would break that binding.
Skeleton snakeSkeleton() {
    Skeleton s;
    int parent = -1;
    for (int i = 0; i < 5; ++i) parent = s.add("Seg" + std::to_string(i), parent, {0, kBodyY, kSegZ[i]});
    s.add("Tongue", 0, {0, 0.07f, 0.29f});
    return s;
}

/// Weights along the body: between the two segments the point lies between.
void bindAlong(Vert& v) {
    // The two weights add up to 1 in every branch, so a vertex is moved by its bones in full.
    // Anything ahead of the head's joint follows the head alone.
    const float z = v.p.z;
    if (z >= kSegZ[0]) {
        v.j = {0, 0, 0, 0}, v.w = {1, 0, 0, 0};
        return;
    }
    // The first joint at or behind the point ends the search. For z = -0.05 that is Seg2 at -0.12,
    // so t = (0.02 + 0.05) / 0.14 = 0.5 and the vertex follows Seg1 and Seg2 equally.
    for (int i = 0; i < 4; ++i)
        if (z >= kSegZ[i + 1]) {
            const float t = (kSegZ[i] - z) / (kSegZ[i] - kSegZ[i + 1]);
            v.j = {i, i + 1, 0, 0}, v.w = {1 - t, t, 0, 0};
            return;
        }
    // Behind the last joint, from -0.40 to the tip at -0.57, the tail follows Seg4 alone.
    v.j = {4, 0, 0, 0}, v.w = {1, 0, 0, 0};
}

// The order matters here: the tube is painted before the head is joined on, so the pattern stays
// off the head, and both are bound together afterwards so that the neck bends without a seam in
// the weights.
Mesh body(const Look& look) {
    // The path from the snout back to the tail's tip, lying on the floor.
    std::vector<Vec3> path;
    std::vector<float> radius;
    // Fifteen steps give sixteen path points, both ends included.
    constexpr int kRings = 15;
    for (int i = 0; i <= kRings; ++i) {
        const float t = static_cast<float>(i) / kRings;  // 0 at the neck, 1 at the tip
        const float z = 0.13f - 0.70f * t;
        // Thickest a little behind the neck, then thinning to a point.
        const float r =
            0.064f * (1.0f - std::pow(t, 1.6f)) * (0.85f + 0.25f * std::sin(kPi * std::min(t * 1.6f, 1.0f))) + 0.006f;
        // The centre rides at the radius plus 0.002, which leaves the thick part just above the
        // floor. The thin tail stops sinking at 0.024: at the tip r is 0.006, yet the centre stays
        // at that height.
        path.push_back({0, std::max(r - 0.002f, 0.02f) + 0.004f, z});
        // The radius is about 0.060 at the neck. At the tip the power term reaches zero and the
        // added 0.006 alone remains, so the tube does not close to a point of no width.
        radius.push_back(r);
    }
    Mesh m = sweep(path, radius, 10, 2);
    // Must equal the 0.70 that the path covers in z, or the distances in the patterns below stop
    // being metres.
    const float length = 0.70f;
    m.paint([&](const Vert& v) {
        // v = 0 on top, 0.5 underneath: the belly is the lower third.
        const float around = std::fabs(v.v - 0.5f);  // 0 underneath, 0.5 on top
        Color c = around < 0.17f ? look.belly : look.body;
        const float s = v.u * length;  // metres from the neck
        switch (look.pattern) {
            case Look::Pattern::Plain: break;
            case Look::Pattern::Stripes:
                // Bands 0.035 wide repeat every 0.09. The offset of 0.02 starts the first one part
                // way through, so it covers s from 0 to 0.015 and the next runs from 0.07 to
                // 0.105. The test on `around` keeps the belly free of them.
                if (around >= 0.17f && std::fmod(s + 0.02f, 0.09f) < 0.035f) c = look.mark;
                break;
            case Look::Pattern::Spots: {
                // Six spots, 0.1 apart from s = 0.05 to 0.55, alternate between the two flanks.
                for (int k = 0; k < 6; ++k) {
                    const float sk = 0.05f + 0.1f * static_cast<float>(k);
                    const float vk = (k % 2 == 0) ? 0.18f : 0.82f;
                    // v runs in a circle, so the shorter way round counts: from 0.95 to 0.18 the
                    // difference is 0.77, but the distance is 0.23.
                    const float dv = std::min(std::fabs(v.v - vk), 1 - std::fabs(v.v - vk));
                    // Dividing by the half sizes turns the oval into a unit circle, so one
                    // comparison with 1 decides whether the vertex is inside.
                    const float ds = (s - sk) / 0.03f, dd = dv / 0.07f;
                    if (ds * ds + dd * dd < 1) c = look.mark;
                }
                break;
            }
            case Look::Pattern::Dots: {
                for (int k = 0; k < 6; ++k) {
                    const float sk = 0.05f + 0.1f * static_cast<float>(k);
                    // The dots sit on the top line, where v is both 0 and 1, so the distance to
                    // the nearer of the two ends is the distance from that line.
                    const float dv = std::min(v.v, 1 - v.v);
                    const float ds = (s - sk) / 0.022f, dd = dv / 0.06f;
                    if (ds * ds + dd * dd < 1) c = look.mark;
                }
                break;
            }
        }
        return c;
    });
    // The head: wider than high, a little raised, its chin pale.
    Mesh head = ellipsoid({0.092f, 0.068f, 0.115f}, 12, 8).moved({0, 0.082f, 0.2f});
    // The limit on z keeps the tip of the snout in the body colour, although its lower part is as
    // low as the chin.
    head.paint([&](const Vert& v) { return v.p.y < 0.06f && v.p.z < 0.3f ? look.belly : look.body; });
    m.append(head);
    // The head is bound by position too: its back, behind z = 0.16, shares its weight with Seg1.
    // The nostrils are added after this call and tied to bone 0 alone.
    m.bind(bindAlong);
    // Nostrils.
    for (int side = -1; side <= 1; side += 2)
        m.append(ellipsoid({0.008f, 0.006f, 0.006f}, 4, 3)
                     .moved({0.02f * static_cast<float>(side), 0.11f, 0.31f})
                     .paint(mix(look.body, rgb(0, 0, 0), 0.6f))
                     .bind(0));
    return m;
}

Mesh face(const Look& look) {
    Mesh m;
    // Big eyes on top of the head, where the camera above sees them, each with a pupil and a shine.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        m.append(ellipsoid({0.036f, 0.04f, 0.036f}, 8, 6).moved({0.045f * s, 0.135f, 0.225f}).paint(rgb(1, 1, 1)));
        m.append(ellipsoid({0.02f, 0.024f, 0.014f}, 6, 4)
                     .moved({0.048f * s, 0.142f, 0.256f})
                     .paint(rgb(0.05f, 0.05f, 0.05f)));
        m.append(ellipsoid({0.007f, 0.007f, 0.005f}, 4, 3).moved({0.042f * s, 0.155f, 0.268f}).paint(rgb(1, 1, 1)));
    }
    // A smile along the snout.
    std::vector<Vec3> smile;
    std::vector<float> widths;
    // Seven points on an arc from -0.9 to 0.9 radians, slightly inside the head's outline. The
    // middle one, at angle 0, lies at z = 0.308, the foremost point of the smile.
    for (int i = 0; i <= 6; ++i) {
        const float a = -0.9f + 1.8f * static_cast<float>(i) / 6.0f;
        smile.push_back({0.07f * std::sin(a), 0.066f, 0.2f + 0.108f * std::cos(a)});
        widths.push_back(0.004f);
    }
    m.append(sweep(smile, widths, 4, 1).paint(mix(look.body, rgb(0, 0, 0), 0.55f)));
    if (look.crown) {
        const Color gold = rgb(1.0f, 0.8f, 0.15f);
        // The profile goes up the outside and down the inside, which gives the band a thickness
        // instead of a single sheet.
        m.append(lathe({{0.05f, 0.14f}, {0.052f, 0.17f}, {0.045f, 0.17f}, {0.043f, 0.14f}}, 10)
                     .moved({0, 0, 0.17f})
                     .paint(gold));
        for (int k = 0; k < 3; ++k) {
            // The quarter turn added at the end puts the first point at the front, towards +z,
            // with the other two a third of a turn to each side.
            const float a = 2 * kPi * static_cast<float>(k) / 3.0f + kPi / 2;
            m.append(lathe({{0.016f, 0}, {0.0f, 0.045f}}, 5)
                         .moved({0.048f * std::cos(a), 0.165f, 0.17f + 0.048f * std::sin(a)})
                         .paint(gold));
        }
        m.append(ellipsoid({0.012f, 0.012f, 0.008f}, 6, 4).moved({0, 0.155f, 0.222f}).paint(rgb(0.85f, 0.1f, 0.2f)));
    }
    // One bind for the whole face: eyes, smile and crown move stiffly with the head and do not
    // stretch when the neck bends.
    return m.bind(0);
}

Mesh tongue() {
    const Color red = rgb(0.9f, 0.12f, 0.25f);
    // The stem starts exactly at the Tongue bone's position, so a z scale of 0 in the clips draws
    // the whole tongue back to its root.
    Mesh m = capsule({0, 0.07f, 0.29f}, {0, 0.07f, 0.345f}, 0.007f, 0.006f, 4);
    for (int side = -1; side <= 1; side += 2)
        m.append(capsule({0, 0.07f, 0.345f}, {0.014f * static_cast<float>(side), 0.07f, 0.375f}, 0.006f, 0.004f, 4));
    return m.paint(red).bind(5);
}

// Builds six clips over the skeleton's bones by name. A zero turn or move stands for the rest
// pose, and clips meant to repeat end on the values they began with.
std::vector<engine::AnimClip> snakeClips(const Skeleton& s) {
    std::vector<engine::AnimClip> out;
    const Vec3 z{};
    auto wave = [&](Clip& c, float T, float amp, float lift) {
        // Each segment swings behind the one before it: the bend travels down the body.
        for (int i = 0; i < 5; ++i) {
            std::vector<std::pair<float, Vec3>> keys;
            // The head is the root of the chain and its swing turns the whole snake, so it gets
            // less than half of the amplitude: 9.9 of the 22 in Move.
            const float a = i == 0 ? amp * 0.45f : amp;
            // Nine keys over one full sine, so the first and last agree and the loop has no jump.
            // Each segment lags the one before by 1.1 radians.
            for (int k = 0; k <= 8; ++k) {
                const float t = T * static_cast<float>(k) / 8.0f;
                keys.push_back(
                    {t, {i == 0 ? -lift : 0.0f, a * std::sin(2 * kPi * t / T - 1.1f * static_cast<float>(i)), 0}});
            }
            c.turn("Seg" + std::to_string(i), keys);
        }
    };
    // The tongue is hidden by a z scale of 0, shoots out twice and goes back in by from + 0.34.
    // `from` must be above 0 and leave that much time before the clip ends; Idle uses 0.6 to 0.94
    // of its 2 seconds.
    auto flick = [](Clip& c, float from) {
        c.scale("Tongue", {{0, {1, 1, 0}},
                           {from, {1, 1, 0}},
                           {from + 0.08f, {1, 1, 1.1f}},
                           {from + 0.16f, {1, 1, 0.3f}},
                           {from + 0.24f, {1, 1, 1.1f}},
                           {from + 0.34f, {1, 1, 0}}});
    };
    {
        // The length is given to the clip and to wave separately, and the two must match for the
        // wave to close at the loop.
        Clip c(s, "Idle", 2.0f);
        wave(c, 2.0f, 6.0f, 8.0f);
        flick(c, 0.6f);
        out.push_back(c.build());
    }
    {
        Clip c(s, "Move", 0.8f);
        wave(c, 0.8f, 22.0f, 0.0f);
        // Two equal keys hold the tongue in for the whole clip.
        c.scale("Tongue", {{0, {1, 1, 0}}, {0.8f, {1, 1, 0}}});
        out.push_back(c.build());
    }
    {
        Clip c(s, "Eat", 0.5f);
        // The head rears back while it reaches forward, dips past level at 0.25 and settles. The
        // tongue stays out across the bite and is in again before the end.
        c.turn("Seg0", {{0, z}, {0.12f, {-25, 0, 0}}, {0.25f, {10, 0, 0}}, {0.5f, z}});
        c.move("Seg0", {{0, z}, {0.12f, {0, 0.02f, 0.05f}}, {0.25f, z}, {0.5f, z}});
        c.scale("Tongue", {{0, {1, 1, 0}}, {0.1f, {1, 1, 1.2f}}, {0.3f, {1, 1, 1.2f}}, {0.45f, {1, 1, 0}}});
        out.push_back(c.build());
    }
    {
        Clip c(s, "Win", 1.0f);
        // The head is the root, so its pitch tilts all that follows; Seg1 turns back by 20 and
        // sways the opposite way to keep the body from following fully. The bob below runs twice
        // for each sway.
        c.turn("Seg0", {{0, {-35, -12, 0}}, {0.5f, {-35, 12, 0}}, {1.0f, {-35, -12, 0}}});
        c.move("Seg0", {{0, {0, 0.05f, 0}},
                        {0.25f, {0, 0.09f, 0}},
                        {0.5f, {0, 0.05f, 0}},
                        {0.75f, {0, 0.09f, 0}},
                        {1.0f, {0, 0.05f, 0}}});
        c.turn("Seg1", {{0, {20, 12, 0}}, {0.5f, {20, -12, 0}}, {1.0f, {20, 12, 0}}});
        flick(c, 0.3f);
        out.push_back(c.build());
    }
    {
        Clip c(s, "Dead", 1.0f);
        // The squash is complete at 0.3 and held to the end without returning, so the last frame
        // is the dead pose.
        c.scale("Seg0", {{0, {1, 1, 1}}, {0.3f, {1.3f, 0.3f, 1.05f}}, {1.0f, {1.3f, 0.3f, 1.05f}}});
        c.move("Seg0", {{0, z}, {0.3f, {0, -0.05f, 0}}, {1.0f, {0, -0.05f, 0}}});
        c.scale("Tongue", {{0, {1, 1, 0}}, {0.3f, {1, 1, 1}}, {1.0f, {1, 1, 1}}});
        out.push_back(c.build());
    }
    {
        Clip c(s, "Jump", 0.6f);
        // Moving the root lifts the whole snake. It peaks at mid-clip, with the nose up on the way
        // there and down on the way back.
        c.move("Seg0", {{0, z}, {0.3f, {0, 0.3f, 0}}, {0.6f, z}});
        c.turn("Seg0", {{0, z}, {0.15f, {-30, 0, 0}}, {0.45f, {25, 0, 0}}, {0.6f, z}});
        c.turn("Seg2", {{0, z}, {0.3f, {-25, 0, 0}}, {0.6f, z}});
        out.push_back(c.build());
    }
    return out;
}

engine::ModelAsset snake(const std::string& name, const Look& look) {
    const Skeleton s = snakeSkeleton();
    // Every part arrives already bound, so appending here needs no further weights.
    Mesh m = body(look);
    m.append(face(look));
    m.append(tongue());
    return pack(name, m, &s, snakeClips(s));
}

/// A small snake lying in a curl, for swallowing whole: rigid, it only spins.
engine::ModelAsset smallSnake() {
    std::vector<Vec3> path;
    std::vector<float> radius;
    for (int i = 0; i <= 14; ++i) {
        const float t = static_cast<float>(i) / 14.0f;
        // One full sine across x while z runs from 0.14 to -0.16 gives a single S.
        path.push_back({0.05f * std::sin(t * 2 * kPi), 0.026f, 0.14f - 0.3f * t});
        radius.push_back(0.024f * (1 - 0.7f * t) + 0.004f);
    }
    Mesh m = sweep(path, radius, 10, 3).paint(rgb(0.5f, 0.9f, 0.4f));
    m.append(ellipsoid({0.034f, 0.026f, 0.045f}, 12, 8).moved({0, 0.03f, 0.16f}).paint(rgb(0.5f, 0.9f, 0.4f)));
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        m.append(ellipsoid({0.013f, 0.014f, 0.013f}, 8, 6).moved({0.017f * s, 0.052f, 0.175f}).paint(rgb(1, 1, 1)));
        m.append(ellipsoid({0.007f, 0.008f, 0.006f}, 6, 4)
                     .moved({0.018f * s, 0.055f, 0.186f})
                     .paint(rgb(0.05f, 0.05f, 0.05f)));
    }
    // With no skeleton there are no bones for clips to drive, so none are passed.
    return pack("SmallSnake", m, nullptr);
}
}  // namespace

void buildSnakes(std::vector<NamedModel>& out) {
    // Looks that leave the pattern at Plain need no mark.
    const Look garden{rgb(0.35f, 0.8f, 0.3f), rgb(0.82f, 0.93f, 0.55f)};
    const Look yellow{rgb(0.95f, 0.85f, 0.25f), rgb(1.0f, 0.97f, 0.7f)};
    Look tiger{rgb(1.0f, 0.6f, 0.12f), rgb(1.0f, 0.9f, 0.7f)};
    tiger.pattern = Look::Pattern::Stripes;
    tiger.mark = rgb(0.12f, 0.08f, 0.05f);
    Look ladybug{rgb(0.9f, 0.15f, 0.15f), rgb(1.0f, 0.75f, 0.7f)};
    ladybug.pattern = Look::Pattern::Spots;
    ladybug.mark = rgb(0.08f, 0.06f, 0.06f);
    Look royal{rgb(0.55f, 0.3f, 0.85f), rgb(0.85f, 0.78f, 0.95f)};
    royal.pattern = Look::Pattern::Dots;
    royal.mark = rgb(1.0f, 0.8f, 0.15f);
    royal.crown = true;
    out.push_back({"Models/Snake", snake("Snake", garden)});
    out.push_back({"Models/SnakeYellow", snake("SnakeYellow", yellow)});
    out.push_back({"Models/Skins/Snack1", snake("Snack1", tiger)});
    out.push_back({"Models/Skins/Snack2", snake("Snack2", ladybug)});
    out.push_back({"Models/Skins/Snack3", snake("Snack3", royal)});
    // The long snake a cat bites a part at a time: purple in darker bands.
    Look banded{rgb(0.58f, 0.38f, 0.85f), rgb(0.88f, 0.8f, 0.96f)};
    banded.pattern = Look::Pattern::Stripes;
    banded.mark = rgb(0.36f, 0.2f, 0.58f);
    out.push_back({"Models/SnakeLong", snake("SnakeLong", banded)});
    out.push_back({"Models/SmallSnake", smallSnake()});
}

}  // namespace modelgen
