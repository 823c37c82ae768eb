/*
 * Keeps the shared list of enabled meshes up to date; destruction also removes a mesh from it.
 */
#include "engine/render/DynamicMesh.h"

namespace engine {

DynamicMesh::~DynamicMesh() { m_active.remove(this); }

const std::vector<DynamicMesh*>& DynamicMesh::activeMeshes() { return ActiveList<DynamicMesh>::all(); }

void DynamicMesh::onEnable() { m_active.add(this); }

void DynamicMesh::onDisable() { m_active.remove(this); }

}  // namespace engine
