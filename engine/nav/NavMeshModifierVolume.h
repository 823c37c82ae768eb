#pragma once
// A box, local to its object, whose walkable cells get an area id when the game collects its
// navigation sources (see NavAreaBox and NavWorld for the ids). Data only.
#include "engine/math/Vec.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class NavMeshModifierVolume : public Component {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    /// A volume that names no area cuts its cells out.
    int area = nav::kAreaNotWalkable;

    static void describeFields(Fields<NavMeshModifierVolume>& f) {
        f.add("center", &NavMeshModifierVolume::center)
            .add("size", &NavMeshModifierVolume::size)
            .add("area", &NavMeshModifierVolume::area);
    }
};

}  // namespace engine
