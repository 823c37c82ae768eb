#pragma once
// What a skinned MeshRenderer reads its skeleton's pose from: a component on its object or an
// object above it (the animator). The pose is the placement of each node of the source's model
// in the space of the source's object; the renderer maps its own skin's joints to those nodes
// by name, so skins made apart from the skeleton (one skin a look) share its clips.
#include "engine/math/Mat4.h"

namespace engine {

struct ModelAsset;

class PoseSource {
public:
    virtual ~PoseSource() = default;
    /// The model whose nodes the pose places; null when there is no pose (rest pose is drawn).
    virtual const ModelAsset* poseModel() const = 0;
    /// One matrix a node of poseModel(), in the space of the source's object.
    virtual const Mat4* poseMatrices() const = 0;
};

}  // namespace engine
