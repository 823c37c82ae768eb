#pragma once
// A triangle mesh that code fills and refills (a vision cone drawn on the floor): positions in
// its object's local space and a triangle list. The renderer draws every active one in the
// colour of the MeshRenderer on the same object (its "_DiffuseColor", alpha included), unlit,
// from both sides, blended after the see-through parts and without depth writes; the object
// needs no MeshFilter. Refilling keeps the lists' capacity, so a mesh rebuilt every frame
// allocates nothing once it has reached its size.
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class DynamicMesh : public Component {
public:
    ~DynamicMesh() override;

    /// Local-space positions.
    std::vector<Vec3> vertices;
    /// Triangles as index triples into `vertices`.
    std::vector<uint16_t> indices;

    /// Empties both lists, keeping their storage.
    void clear() {
        vertices.clear();
        indices.clear();
    }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    /// The meshes now active and enabled, in the order they became so. Main thread only.
    static const std::vector<DynamicMesh*>& activeMeshes();
    /// Whether this run's frames are drawn (true unless a driver that draws nothing says so):
    /// code that fills a mesh only to be seen may leave it empty when they are not.
    static bool drawn();
    static void setDrawn(bool drawn);
    static void describeFields(Fields<DynamicMesh>&) {}

protected:
    void onEnable() override;
    void onDisable() override;

private:
    ActiveList<DynamicMesh> m_active;
};

}  // namespace engine
