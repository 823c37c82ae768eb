/*
 * Answers lookups and measurements on a loaded model, and caches loaded models by file path.
 * ModelLibrary::load turns a path into a file name, reads the file whole, has readGlb fill a fresh
 * ModelAsset and then shares it as const. The ModelAsset methods are plain passes over its
 * vectors, and bounds() relies on the boxes computeBounds() has stored. The two free functions
 * pack skin weights into bytes and locate a time between animation keys.
 */
#include "engine/render/ModelAsset.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/GltfIo.h"
#include "engine/resources/BoundedFile.h"
#include "engine/resources/Resources.h"

namespace engine {

int ModelAsset::findNode(std::string_view name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimClip* ModelAsset::findClip(std::string_view name) const {
    for (const AnimClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<Mat4> ModelAsset::restPose() const {
    std::vector<Mat4> out(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& n = nodes[i];
        const Mat4 local = Mat4::trs(n.translation, n.rotation, n.scale);
        // Parents must come before children, since out[parent] has to be finished here. A parent
        // index at or past the node's own is treated as none, so an unfilled matrix is never used.
        out[i] = n.parent >= 0 && n.parent < static_cast<int>(i) ? out[static_cast<size_t>(n.parent)] * local : local;
    }
    return out;
}

void ModelAsset::computeBounds() {
    for (ModelMesh& m : meshes) {
        if (m.vertices.empty()) {
            m.boundsMin = m.boundsMax = {};
            continue;
        }
        // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh
        // that lies away from it.
        m.boundsMin = m.boundsMax = {m.vertices[0].pos[0], m.vertices[0].pos[1], m.vertices[0].pos[2]};
        for (const ModelVertex& v : m.vertices) {
            m.boundsMin = {std::min(m.boundsMin.x, v.pos[0]), std::min(m.boundsMin.y, v.pos[1]),
                           std::min(m.boundsMin.z, v.pos[2])};
            m.boundsMax = {std::max(m.boundsMax.x, v.pos[0]), std::max(m.boundsMax.y, v.pos[1]),
                           std::max(m.boundsMax.z, v.pos[2])};
        }
    }
}

void ModelAsset::bounds(Vec3& min, Vec3& max) const {
    min = max = {};
    bool first = true;
    for (const ModelMesh& m : meshes) {
        // An empty mesh has a zero box, which would stretch the union to the origin.
        if (m.vertices.empty()) continue;
        if (first) {
            min = m.boundsMin, max = m.boundsMax, first = false;
            continue;
        }
        min = {std::min(min.x, m.boundsMin.x), std::min(min.y, m.boundsMin.y), std::min(min.z, m.boundsMin.z)};
        max = {std::max(max.x, m.boundsMax.x), std::max(max.y, m.boundsMax.y), std::max(max.z, m.boundsMax.z)};
    }
}

int ModelAsset::triangleCount() const {
    size_t n = 0;
    for (const ModelMesh& m : meshes) n += m.indices.size() / 3;
    return static_cast<int>(n);
}

// Scales the weights to shares of 255, rounds each and corrects the sum on the largest. For {0.5,
// 0.5, 0, 0} both shares round from 127.5 to 128, giving 256, so the first drops to 127.
void quantiseWeights(const float w[4], uint8_t out[4]) {
    float sum = 0;
    for (int k = 0; k < 4; ++k) sum += std::max(w[k], 0.0f);
    int given = 0, largest = 0;
    for (int k = 0; k < 4; ++k) {
        const float share = sum > 0 ? std::max(w[k], 0.0f) / sum : (k == 0 ? 1.0f : 0.0f);
        out[k] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(share * 255.0f)), 0, 255));
        given += out[k];
        if (out[k] > out[largest]) largest = k;
    }
    // Rounding's leftover (a unit or two) goes to the largest, so the sum is exact.
    out[largest] = static_cast<uint8_t>(std::clamp(out[largest] + 255 - given, 0, 255));
}

void findKey(const std::vector<float>& times, float t, size_t& key, float& blend) {
    key = 0;
    blend = 0;
    if (times.size() < 2 || t <= times.front()) return;
    // Returning here also guarantees that the search below finds a later key, so key + 1 stays in
    // range.
    if (t >= times.back()) {
        key = times.size() - 1;
        return;
    }
    // Finds the first key after t and steps back one. With times {0, 1, 3} and t = 1.5 that is key
    // 1, blended 0.5 / 2 = 0.25 towards key 2.
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    key = static_cast<size_t>(it - times.begin()) - 1;
    const float span = times[key + 1] - times[key];
    blend = span > 0 ? (t - times[key]) / span : 0;
}

ModelLibrary& ModelLibrary::get() {
    static ModelLibrary library;
    return library;
}

std::shared_ptr<const ModelAsset> ModelLibrary::load(std::string_view path) {
    if (path.empty()) return nullptr;
    // Keyed by the file, so that a changed resource root reads its own models.
    const std::string file = Resources::root() + "/" + std::string(path) + ".glb";
    if (auto it = m_byPath.find(file); it != m_byPath.end()) return it->second;
    std::shared_ptr<const ModelAsset> model;
    if (!Resources::isSafePath(path)) {
        log::warning("model path '" + std::string(path) + "' is not a safe resource path");
    } else {
        // Read in one go: taken from a stream character by character, the models were 3 % of
        // a launch.
        FileRead read = readBoundedFile(file, filekind::Resource);
        if (read.missing) {
            log::info("model '" + std::string(path) + "' not found (" + file + ")");
        } else if (!read.ok()) {
            log::warning("model '" + file + "' cannot be read: " + read.reason);
        } else {
            auto m = std::make_shared<ModelAsset>();
            std::string why;
            // The asset is handed over only on success, so a partly filled one is never cached.
            if (readGlb(reinterpret_cast<const uint8_t*>(read.bytes->data()), read.bytes->size(), *m, why))
                model = std::move(m);
            else
                log::warning("model '" + file + "' cannot be read: " + why);
        }
    }
    // Failures are stored too, as null; only put() or clear() changes that entry.
    m_byPath.emplace(file, model);
    return model;
}

void ModelLibrary::put(std::string path, std::shared_ptr<const ModelAsset> model) {
    // Assignment replaces an existing entry, including a remembered null, where emplace would keep
    // it.
    m_byPath[Resources::root() + "/" + path + ".glb"] = std::move(model);
}

void ModelLibrary::clear() { m_byPath.clear(); }

}  // namespace engine
