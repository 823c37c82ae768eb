#pragma once
// Draws a model (`model`, a .glb resource path) or, without one, the MeshFilter's primitive on
// its object, with a material whose "_DiffuseColor" tints it (times the model's own colours)
// and whose "_DiffuseTex", when set, replaces the model's texture.
//
// `skinned` marks a body: it takes the fatness blend shape (shape 0, weight 0..100; a model's
// first morph target, a primitive widens) and, when its model has a skin, is drawn in the pose
// of the nearest PoseSource on its object or above (the animator), placed by that object.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

struct ModelAsset;

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    bool skinned = false;
    /// Scene field: a model's resource path without ".glb" ("Models/Table"); loaded when first
    /// drawn. Empty: the MeshFilter's primitive.
    std::string model;
    /// Scene field: the model laid out as tiles, this many along the object's x and z, one unit
    /// apart about its place (the object's scale sizes them): a floor of boards, a papered wall.
    /// A tile costs what a copy of the model costs; (1, 1) is the model once.
    Vec2 tiles{1, 1};
    /// Scene field: a floor pattern ("boards", "tiles") painted on one quad over all the tiles,
    /// one tile of it a unit of the object's x and z (each tile's boards its own), instead of the
    /// model: a software rasteriser fills one large quad for far less than the many thin faces of
    /// the same boards. Empty: the model.
    std::string pattern;
    /// Scene field: each face takes one colour (a model's flat tiles: the floor, the walls),
    /// which a software rasteriser draws for less than colours blended across a face.
    bool flat = false;
    /// Scene field: drawn after the other opaque parts (floors, walls), so that what stands in
    /// front of it has already filled its pixels and they are not drawn twice.
    bool background = false;
    Color color{1, 1, 1, 1};  ///< scene field: the material's "_DiffuseColor" at creation
    std::string texture;      ///< scene field: the material's "_DiffuseTex" at creation
    /// Scene field: above 0, a primitive's texture is laid by the world, once every `uvScale`
    /// metres (floors and walls); 0 keeps the primitive's own texture coordinates.
    float uvScale = 0;
    /// Also drawn in the global "_XRayColor" where other geometry hides it. Renderers on an x-ray
    /// layer or under an object with its x-ray flag get it without this flag.
    bool xray = false;

    Material& material() { return *m_material; }
    const Material& material() const { return *m_material; }
    void setBlendShapeWeight(int index, float weight) {
        if (index == 0) m_blend0 = weight;
    }
    float blendShapeWeight(int index) const { return index == 0 ? m_blend0 : 0.f; }

    /// The model named by `model`, loaded on the first call (null without one, or missing).
    const std::shared_ptr<const ModelAsset>& modelAsset();

    /// The renderer's cache of how this skin's joints map onto its pose source's nodes.
    struct SkinMap {
        const ModelAsset* pose = nullptr;
        const ModelAsset* skin = nullptr;
        std::vector<int> nodes;  ///< per skin joint, the pose model's node or -1
    };
    SkinMap& skinMap() { return m_skinMap; }

    /// The renderers now active and enabled, in the order they became so (the renderer walks
    /// this list each frame). Main thread only.
    static const std::vector<MeshRenderer*>& activeRenderers();

    static void describeFields(Fields<MeshRenderer>& f);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<Material> m_material;
    std::shared_ptr<const ModelAsset> m_model;
    std::string m_loadedModel;  ///< the path m_model was loaded for
    bool m_modelTried = false;
    SkinMap m_skinMap;
    float m_blend0 = 0;
    ActiveList<MeshRenderer> m_active;
};

}  // namespace engine
