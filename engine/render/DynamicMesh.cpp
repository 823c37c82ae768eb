#include "engine/render/DynamicMesh.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<DynamicMesh*>& liveMeshes() {
    static std::vector<DynamicMesh*> meshes;
    return meshes;
}
}  // namespace

// One destroyed without onDisable (never went live, a torn-down scene) must not stay listed.
DynamicMesh::~DynamicMesh() { unlist(); }

const std::vector<DynamicMesh*>& DynamicMesh::activeMeshes() { return liveMeshes(); }

void DynamicMesh::onEnable() {
    if (m_listed) return;
    liveMeshes().push_back(this);
    m_listed = true;
}

void DynamicMesh::onDisable() { unlist(); }

void DynamicMesh::unlist() {
    if (!m_listed) return;
    auto& v = liveMeshes();
    v.erase(std::find(v.begin(), v.end(), this));
    m_listed = false;
}

}  // namespace engine
