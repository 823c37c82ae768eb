/*
 * Ties a renderer's material, active-list entry and model to its component life cycle. The
 * constructor makes a material of its own, awake fills it from the scene fields, and enabling or
 * disabling adds or removes the list entry.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/ModelAsset.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

MeshRenderer::MeshRenderer() : m_material(std::make_shared<Material>()) {}

// Removes the entry here too, so the list keeps no pointer to a destroyed renderer.
MeshRenderer::~MeshRenderer() { m_active.remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::activeRenderers() { return ActiveList<MeshRenderer>::all(); }

void MeshRenderer::awake() {
    m_material->setColor("_DiffuseColor", color);
    m_material->setColor("_MainColor", color);
    if (!texture.empty()) m_material->setTexture("_DiffuseTex", texture);
}

void MeshRenderer::onEnable() { m_active.add(this); }

void MeshRenderer::onDisable() { m_active.remove(this); }

const std::shared_ptr<const ModelAsset>& MeshRenderer::modelAsset() {
    // Setting the flag and path before loading means a null result is kept too, and not tried
    // again until `model` changes.
    if (!m_modelTried || m_loadedModel != model) {
        m_modelTried = true;
        m_loadedModel = model;
        m_model = model.empty() ? nullptr : ModelLibrary::get().load(model);
        // The joint map was built for the previous model, so it is dropped with it.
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
