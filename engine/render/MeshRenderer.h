#pragma once
// Draws the MeshFilter on its object with a material. `skinned` marks a body part that takes
// the fatness blend shape (shape 0, weight 0..100).
#include <memory>
#include <string>

#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();

    bool skinned = false;
    Color color{1, 1, 1, 1};   ///< scene field: the material's "_DiffuseColor" at creation
    std::string texture;       ///< scene field: the material's "_DiffuseTex" at creation

    Material& material() { return *m_material; }
    void setBlendShapeWeight(int index, float weight) {
        if (index == 0) m_blend0 = weight;
    }
    float blendShapeWeight(int index) const { return index == 0 ? m_blend0 : 0.f; }

    static void describeFields(Fields<MeshRenderer>& f);

protected:
    void awake() override;

private:
    std::shared_ptr<Material> m_material;
    float m_blend0 = 0;
};

}  // namespace engine
