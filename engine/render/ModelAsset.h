#pragma once
// A model as the game holds it on the CPU: meshes, a skeleton, animation clips and the images
// its materials use, in the engine's space (left-handed: X right, Y up, Z forward, metres;
// triangles counter-clockwise seen from outside). Read from and written to glTF 2.0 binary
// files (.glb) by GltfIo; the renderer uploads the meshes, the animator plays the clips on the
// skeleton.
//
// ModelLibrary keeps every model loaded by resource path ("Models/Child" reads
// Resources::root() + "/Models/Child.glb") for the whole run: models are shared, read-only and
// small. A path that does not load is remembered as missing (one info line, never retried) and
// gives null, so a template names its model and a test run from the source tree without the
// built models still plays. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace engine {

struct ModelVertex {
    float pos[3] = {0, 0, 0};
    float normal[3] = {0, 1, 0};
    float uv[2] = {0, 0};
    uint8_t color[4] = {255, 255, 255, 255};  ///< vertex colour (linear 0..255), times the material's
    uint8_t joints[4] = {0, 0, 0, 0};         ///< skin joints (indices into ModelSkin::joints)
    uint8_t weights[4] = {0, 0, 0, 0};        ///< their weights, summing to 255 on a skinned mesh
};

/// One blend shape: offsets added to each vertex at full weight.
struct MorphTarget {
    std::string name;
    std::vector<Vec3> positions;  ///< one per vertex
    std::vector<Vec3> normals;    ///< one per vertex, or empty
};

struct ModelMesh {
    std::string name;
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  ///< triangle list
    std::vector<MorphTarget> targets;
    Color baseColor{1, 1, 1, 1};  ///< the material's colour, times the vertex colours
    int image = -1;               ///< index into ModelAsset::images of its colour texture, or -1
    bool skinned = false;         ///< vertices carry joints and weights of the model's skin
    Vec3 boundsMin, boundsMax;    ///< of the rest positions, in model space
};

/// A node of the model's tree: a joint of the skeleton or a placement of meshes.
struct ModelNode {
    std::string name;
    int parent = -1;  ///< index of the parent node, -1 at the top; parents come first
    Vec3 translation;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

struct ModelSkin {
    std::vector<int> joints;        ///< node indices, in the order vertices name them
    std::vector<Mat4> inverseBind;  ///< model space to each joint's space at rest
};

/// Keys of one placement path of one node over time, interpolated linearly (rotations by nlerp).
struct AnimChannel {
    enum class Path : uint8_t { Translation, Rotation, Scale };
    int node = -1;
    Path path = Path::Translation;
    std::vector<float> times;   ///< seconds, increasing
    std::vector<float> values;  ///< 3 floats a key (4 for rotations: x, y, z, w)
};

struct AnimClip {
    std::string name;
    float duration = 0;  ///< the last key's time
    std::vector<AnimChannel> channels;
};

/// A colour texture of the model, kept encoded (PNG) as it came in the file.
struct ModelImage {
    std::string name;
    std::string mimeType = "image/png";
    std::vector<uint8_t> bytes;
};

struct ModelAsset {
    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<int> meshNodes;  ///< per mesh, the node it hangs from (-1: model space)
    ModelSkin skin;              ///< one skin for every skinned mesh; empty when none is
    std::vector<AnimClip> clips;
    std::vector<ModelImage> images;

    int findNode(std::string_view name) const;
    const AnimClip* findClip(std::string_view name) const;
    /// Each node's placement in model space at rest (parents before children).
    std::vector<Mat4> restPose() const;
    /// Bounds of every mesh at rest, in model space; (0, 0, 0) twice without meshes.
    void bounds(Vec3& min, Vec3& max) const;
    /// Fills each mesh's bounds from its vertices.
    void computeBounds();
    int triangleCount() const;
};

/// Four joint weights as bytes summing to exactly 255 (negative ones count as 0; all zero puts
/// everything on the first).
void quantiseWeights(const float w[4], uint8_t out[4]);

/// The place of a key at time `t` in a channel: the key before it and the blend to the next.
void findKey(const std::vector<float>& times, float t, size_t& key, float& blend);

class ModelLibrary {
public:
    static ModelLibrary& get();

    /// The model at a resource path (without ".glb"), loaded on first use; null when missing
    /// or broken (a warning for a broken file, an info line for a missing one).
    std::shared_ptr<const ModelAsset> load(std::string_view path);
    /// Puts a model under a path of the current resource root (tests); replaces what was there.
    void put(std::string path, std::shared_ptr<const ModelAsset> model);
    /// Forgets every model (tests; a changed resource root).
    void clear();
    /// Models held, missing ones included.
    size_t size() const { return m_byPath.size(); }

private:
    ModelLibrary() = default;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const ModelAsset>, Hash, std::equal_to<>> m_byPath;
};

}  // namespace engine
