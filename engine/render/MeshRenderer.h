#pragma once
// Draws the MeshFilter on its object with a material. `skinned` marks a body part that takes
// the fatness blend shape (shape 0, weight 0..100).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    bool skinned = false;
    Color color{1, 1, 1, 1};  ///< scene field: the material's "_DiffuseColor" at creation
    std::string texture;      ///< scene field: the material's "_DiffuseTex" at creation
    /// Also drawn in the global "_XRayColor" where other geometry hides it. Renderers on an x-ray
    /// layer or under an object with its x-ray flag get it without this flag.
    bool xray = false;

    Material& material() { return *m_material; }
    const Material& material() const { return *m_material; }
    void setBlendShapeWeight(int index, float weight) {
        if (index == 0) m_blend0 = weight;
    }
    float blendShapeWeight(int index) const { return index == 0 ? m_blend0 : 0.f; }

    /// The renderers now active and enabled, in the order they became so (the renderer walks
    /// this list each frame). Main thread only.
    static const std::vector<MeshRenderer*>& activeRenderers();

    static void describeFields(Fields<MeshRenderer>& f);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void unlist();

    std::shared_ptr<Material> m_material;
    float m_blend0 = 0;
    bool m_listed = false;
};

}  // namespace engine
