/*
 * Turns a primitive's size and centre into world-space corners and bounds, and converts its kind
 * to and from a lower-case word. The bounds are built from the corners, while parsing and writing
 * share one name table, so a new kind needs a row there.
 */
#include "engine/render/MeshFilter.h"

#include <algorithm>

#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
constexpr std::pair<const char*, PrimitiveKind> kKinds[] = {
    {"box", PrimitiveKind::Box},           {"sphere", PrimitiveKind::Sphere}, {"capsule", PrimitiveKind::Capsule},
    {"cylinder", PrimitiveKind::Cylinder}, {"cone", PrimitiveKind::Cone},
};
}

bool parsePrimitiveKind(const std::string& name, PrimitiveKind& out) {
    for (auto& [n, k] : kKinds)
        if (name == n) return out = k, true;
    return false;
}

std::array<Vec3, 8> MeshFilter::worldCorners() const {
    const Transform& t = transform();
    const Vec3 h = size * 0.5f;
    const Vec3 scale = t.lossyScale();
    const Quat rot = t.rotation();
    const Vec3 origin = t.position();
    std::array<Vec3, 8> out{};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the side on x, y and z. With size (2, 4, 6) and center zero, i
        // = 5 sets bits 0 and 2 and gives (1, -2, 3).
        Vec3 local{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                   center.z + ((i & 4) ? h.z : -h.z)};
        // Scale acts along the object's own axes, so it must come before the rotation.
        out[static_cast<size_t>(i)] = origin + rot.rotate(Vec3::scale(local, scale));
    }
    return out;
}

void MeshFilter::worldBounds(Vec3& min, Vec3& max) const {
    auto c = worldCorners();
    // Starting from a real corner keeps the world origin out of the bounds.
    min = max = c[0];
    for (auto& p : c) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

template <>
struct FieldCodec<PrimitiveKind> {
    static bool read(const Json& j, PrimitiveKind& out, const FieldContext&, std::string& why) {
        // The type test runs first, so get only sees a string; on failure `out` keeps its value.
        if (!j.is_string() || !parsePrimitiveKind(j.get<std::string>(), out))
            return why = "expects box, sphere, capsule, cylinder or cone", false;
        return true;
    }
    static void write(const PrimitiveKind& k, Json& out) {
        for (auto& [n, v] : kKinds)
            if (v == k) {
                out = n;
                return;
            }
        out = "box";
    }
};

void MeshFilter::describeFields(Fields<MeshFilter>& f) {
    f.add("kind", &MeshFilter::kind).add("size", &MeshFilter::size).add("center", &MeshFilter::center);
}

}  // namespace engine
