/*
 * Keeps the list of enabled meshes in step with the component's life, and one process-wide flag
 * telling whether frames are drawn.
 */
#include "engine/render/DynamicMesh.h"

namespace engine {

DynamicMesh::~DynamicMesh() { m_active.remove(this); }

const std::vector<DynamicMesh*>& DynamicMesh::activeMeshes() { return ActiveList<DynamicMesh>::all(); }

namespace {
// A function-local static, so it is initialised before its first use from anywhere.
bool& DrawnFlag() {
    static bool drawn = true;
    return drawn;
}
}  // namespace

bool DynamicMesh::drawn() { return DrawnFlag(); }

void DynamicMesh::setDrawn(bool drawn) { DrawnFlag() = drawn; }

void DynamicMesh::onEnable() { m_active.add(this); }

void DynamicMesh::onDisable() { m_active.remove(this); }

}  // namespace engine
