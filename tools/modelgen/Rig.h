#pragma once
// Skeletons, clips and the packing of meshes into a model for the generator. A skeleton's
// joints stand unturned at rest at their model-space places; clips turn and move them by keys.
#include <string>
#include <utility>
#include <vector>

#include "Mesh.h"
#include "engine/render/ModelAsset.h"

namespace modelgen {

struct Joint {
    std::string name;
    int parent;  ///< -1 at the top; parents first
    Vec3 at;     ///< model space, at rest
};

class Skeleton {
public:
    int add(std::string name, int parent, const Vec3& at);
    int find(const std::string& name) const;
    const std::vector<Joint>& joints() const { return m_joints; }

private:
    std::vector<Joint> m_joints;
};

/// A clip in the making: keys of turns (Euler degrees) and moves (offsets from rest) by joint.
class Clip {
public:
    Clip(const Skeleton& s, std::string name, float length)
        : m_skeleton(s), m_name(std::move(name)), m_length(length) {}
    /// Turn keys: (time, Euler degrees).
    Clip& turn(const std::string& joint, std::vector<std::pair<float, Vec3>> keys);
    /// Move keys: (time, offset from the rest place).
    Clip& move(const std::string& joint, std::vector<std::pair<float, Vec3>> keys);
    /// Scale keys: (time, scale).
    Clip& scale(const std::string& joint, std::vector<std::pair<float, Vec3>> keys);
    engine::AnimClip build() const;

private:
    const Skeleton& m_skeleton;
    std::string m_name;
    float m_length;
    std::vector<engine::AnimChannel> m_channels;
};

/// A model of one mesh: skinned on `skeleton` (its vertices bound to joint indices) or rigid
/// (no skeleton), with the clips given. The mesh's u and v are dropped unless `textured`.
engine::ModelAsset pack(const std::string& name, const Mesh& mesh, const Skeleton* skeleton,
                        std::vector<engine::AnimClip> clips = {}, int image = -1);

}  // namespace modelgen
