#pragma once
// A procedural mesh: one primitive (box, sphere, capsule, cylinder, cone) sized by `size`
// (full extents along the object's local axes) and centred at `center`. Models are trees of
// these; the renderer draws them, the walkable-mesh builder and convex colliders read their
// corners.
#include <array>
#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

enum class PrimitiveKind { Box, Sphere, Capsule, Cylinder, Cone };

class MeshFilter : public Component {
public:
    PrimitiveKind kind = PrimitiveKind::Box;
    Vec3 size{1, 1, 1};
    Vec3 center{};

    /// The eight corners of the primitive's bounding box in world space.
    std::array<Vec3, 8> worldCorners() const;
    /// World-space axis-aligned bounds.
    void worldBounds(Vec3& min, Vec3& max) const;

    static void describeFields(Fields<MeshFilter>& f);
};

bool parsePrimitiveKind(const std::string& name, PrimitiveKind& out);

}  // namespace engine
