#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/ModelAsset.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

namespace {
std::vector<MeshRenderer*>& liveRenderers() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
}  // namespace

MeshRenderer::MeshRenderer() : m_material(std::make_shared<Material>()) {}

// A renderer destroyed without onDisable (a component that never went live, a torn-down
// scene) must not stay in the list.
MeshRenderer::~MeshRenderer() { unlist(); }

const std::vector<MeshRenderer*>& MeshRenderer::activeRenderers() { return liveRenderers(); }

void MeshRenderer::awake() {
    m_material->setColor("_DiffuseColor", color);
    m_material->setColor("_MainColor", color);
    if (!texture.empty()) m_material->setTexture("_DiffuseTex", texture);
}

void MeshRenderer::onEnable() {
    if (m_listed) return;
    liveRenderers().push_back(this);
    m_listed = true;
}

void MeshRenderer::onDisable() { unlist(); }

void MeshRenderer::unlist() {
    if (!m_listed) return;
    auto& v = liveRenderers();
    // Keeps the order (draw order among equals follows it); removals are rare.
    v.erase(std::find(v.begin(), v.end(), this));
    m_listed = false;
}

const std::shared_ptr<const ModelAsset>& MeshRenderer::modelAsset() {
    if (!m_modelTried || m_loadedModel != model) {
        m_modelTried = true;
        m_loadedModel = model;
        m_model = model.empty() ? nullptr : ModelLibrary::get().load(model);
        m_skinMap = {};
    }
    return m_model;
}

void MeshRenderer::describeFields(Fields<MeshRenderer>& f) {
    f.add("skinned", &MeshRenderer::skinned)
        .add("model", &MeshRenderer::model)
        .add("tiles", &MeshRenderer::tiles)
        .add("pattern", &MeshRenderer::pattern)
        .add("flat", &MeshRenderer::flat)
        .add("background", &MeshRenderer::background)
        .add("color", &MeshRenderer::color)
        .add("texture", &MeshRenderer::texture)
        .add("uvScale", &MeshRenderer::uvScale)
        .add("xray", &MeshRenderer::xray);
}

}  // namespace engine
