/*
 * Turns a model's meshes and embedded images into GL buffers, vertex arrays and textures, kept in
 * a map keyed by the asset's address. get() uploads on the first request and hands back the stored
 * meshes afterwards; release() deletes one entry's GL objects, and clear() does so for the whole
 * map. A weak pointer in each entry tells the asset it was made for from a later one at the same
 * address. The returned reference holds while its entry stays in the map, as an unordered_map does
 * not move its elements when it grows.
 */
#include "engine/render/ModelGpu.h"

#include <stb_image.h>

#include <cstddef>

#include "engine/log/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/TextureCache.h"
#include "engine/render/VertexLayout.h"

namespace engine {

namespace {
unsigned uploadImage(const ModelImage& img) {
    int w = 0, h = 0, n = 0;
    unsigned char* px =
        img.bytes.empty() ? nullptr
                          : stbi_load_from_memory(img.bytes.data(), static_cast<int>(img.bytes.size()), &w, &h, &n, 4);
    // An empty or undecodable image gives 0, the same value a mesh without a texture carries and
    // one that release() skips.
    if (!px) {
        log::info("model image '" + img.name + "' cannot be decoded: drawn in plain colour");
        return 0;
    }
    const unsigned id = TextureCache::upload(px, w, h);
    stbi_image_free(px);
    return id;
}
}  // namespace

const std::vector<GpuModelMesh>& ModelGpu::get(const std::shared_ptr<const ModelAsset>& model, unsigned instanceVbo) {
    static const std::vector<GpuModelMesh> none;
    if (!model) return none;
    auto it = m_byAsset.find(model.get());
    if (it != m_byAsset.end()) {
        if (it->second.asset.lock() == model) return it->second.meshes;
        release(it->second);  // an old asset's address, reused
        m_byAsset.erase(it);
    }
    Entry e;
    e.asset = model;
    // Failed images keep their place as 0, so that mesh.image can index e.textures directly.
    for (const ModelImage& img : model->images) e.textures.push_back(uploadImage(img));
    for (const ModelMesh& mesh : model->meshes) {
        GpuModelMesh g;
        g.id = m_nextId++;
        g.skinned = mesh.skinned;
        g.morph = !mesh.targets.empty() && mesh.targets[0].positions.size() == mesh.vertices.size();
        g.indexCount = static_cast<int>(mesh.indices.size());
        g.triangles = g.indexCount / 3;
        // With 65535 vertices the highest index is 65534, which fits 16 bits; from 65536 vertices
        // on the indices are uploaded as 32-bit.
        g.wideIndices = mesh.vertices.size() > 65535;
        if (mesh.image >= 0 && static_cast<size_t>(mesh.image) < e.textures.size())
            g.texture = e.textures[static_cast<size_t>(mesh.image)];
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ModelVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        pointAttributes(modelVertexLayout());
        glGenBuffers(1, &g.ibo);
        // The vertex array records this binding, so it is made while g.vao is bound. An array
        // buffer is recorded by the attribute pointers instead, which is why g.vbo is bound before
        // pointAttributes().
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        if (g.wideIndices) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
                         GL_STATIC_DRAW);
        } else {
            std::vector<uint16_t> small(mesh.indices.begin(), mesh.indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(),
                         GL_STATIC_DRAW);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        enableInstanceAttributes(kAttrInstance, 5);
        glBindVertexArray(0);
        e.meshes.push_back(g);
    }
    return m_byAsset.emplace(model.get(), std::move(e)).first->second.meshes;
}

void ModelGpu::release(Entry& e) {
    for (GpuModelMesh& g : e.meshes) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        for (unsigned* b : {&g.vbo, &g.ibo})
            if (*b) glDeleteBuffers(1, b);
    }
    for (unsigned t : e.textures)
        if (t) glDeleteTextures(1, &t);
    e.meshes.clear();
    e.textures.clear();
}

void ModelGpu::clear() {
    for (auto& [p, e] : m_byAsset) release(e);
    m_byAsset.clear();
}

}  // namespace engine
