#include "engine/render/MeshRenderer.h"

namespace engine {

MeshRenderer::MeshRenderer() : m_material(std::make_shared<Material>()) {}

void MeshRenderer::awake() {
    m_material->setColor("_DiffuseColor", color);
    m_material->setColor("_MainColor", color);
    if (!texture.empty()) m_material->setTexture("_DiffuseTex", texture);
}

void MeshRenderer::describeFields(Fields<MeshRenderer>& f) {
    f.add("skinned", &MeshRenderer::skinned).add("color", &MeshRenderer::color).add("texture", &MeshRenderer::texture);
}

}  // namespace engine
