#pragma once
// The GL side of models: each ModelAsset's meshes uploaded once (vertices and indices; a
// posed skin's vertices come from the renderer each frame) with the textures their materials embed, kept while the
// asset lives or until clear(). Internal to engine/render; main thread, with the renderer's context current.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

struct ModelAsset;

struct GpuModelMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0, triangles = 0;
    bool wideIndices = false;  ///< 32-bit indices
    bool skinned = false, morph = false;
    unsigned texture = 0;  ///< the embedded colour texture, 0 without one
    uint32_t id = 0;       ///< unique among uploaded meshes (batch keys)
};

class ModelGpu {
public:
    /// The meshes of a model, one a ModelAsset::meshes entry, uploaded on first use. `instanceVbo`
    /// is the renderer's per-instance buffer, whose attributes each mesh's VAO enables.
    const std::vector<GpuModelMesh>& get(const std::shared_ptr<const ModelAsset>& model, unsigned instanceVbo);
    /// Deletes every GL object (before the context goes).
    void clear();

private:
    struct Entry {
        std::weak_ptr<const ModelAsset> asset;
        std::vector<GpuModelMesh> meshes;
        std::vector<unsigned> textures;
    };
    void release(Entry& e);
    std::unordered_map<const ModelAsset*, Entry> m_byAsset;
    uint32_t m_nextId = 1;
};

/// Vertex attribute slots of the model programs.
enum ModelAttrib : unsigned {
    kAttrPos = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColor = 3,
    kAttrInstance = 8,  ///< 8..12: the instance's three matrix rows, colour and parameters
};

}  // namespace engine
