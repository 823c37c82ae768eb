/*
 * Turns the bytes of a binary glTF into a ModelAsset and back, and reorders or thins its triangles
 * for drawing. On the way in tinygltf parses the container, readModel lays out nodes, skin,
 * meshes, clips and images, and readPrimitive fills one mesh through readAccessor. On the way out
 * GlbBuilder packs the data into a single buffer while writeMesh and writeGlb describe it. Both
 * directions pass through the same mirror across x, which is its own inverse, so a change on one
 * side needs the same change on the other. Nodes are kept with parents before children; joints,
 * clip channels and mesh placements refer to them by that order.
 */
#include "engine/render/GltfIo.h"
#include "engine/resources/JsonDepth.h"

#include <meshoptimizer.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <type_traits>

namespace engine {

namespace {
namespace tg = tinygltf;

// --- the mirror between glTF's right-handed space and ours -----------------------------------

Vec3 mirror(const Vec3& v) { return {-v.x, v.y, v.z}; }
// A rotation's axis is turned by the mirror and then negated, because a reflection reverses the
// sense of turning: y and z flip while x and w stay. A quarter turn about y, (0, 0.707, 0, 0.707),
// becomes (0, -0.707, 0, 0.707), the quarter turn the other way.
Quat mirror(const Quat& q) { return {q.x, -q.y, -q.z, q.w}; }
/// S * M * S with S = diag(-1, 1, 1, 1): the entries that mix x with another axis change sign.
Mat4 mirror(const Mat4& m) {
    Mat4 o = m;
    // Entries are stored column by column, so m[c * 4 + r] is row r of column c. The ones that
    // flip are 1, 2, 3 and 4, 8, 12; entry 12 is the x translation. Entry 0 is negated twice by S
    // on both sides and so stays.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if ((r == 0) != (c == 0)) o.m[c * 4 + r] = -o.m[c * 4 + r];
    return o;
}

// --- reading accessors --------------------------------------------------------------------------

int componentCount(int type) {
    // Types not listed give 0, which matches no count the readers ask for, so readAccessor refuses
    // them. GlbBuilder::floats divides by this result and must be given a listed type.
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

// 0 marks a type that cannot be read; readAccessor tests for it before using the size.
int componentBytes(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

/// The accessor's components as doubles, `n` a element (normalised integers mapped to 0..1 or
/// -1..1 when `normalise`). False when it points outside its buffer or is of an unknown type.
bool readAccessor(const tg::Model& m, int index, int n, bool normalise, std::vector<double>& out, std::string& why) {
    out.clear();
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return why = "an accessor is missing", false;
    const tg::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) return why = "sparse accessors are not read", false;
    // Callers index `out` in steps of n, so the type must match exactly; a VEC4 is not accepted
    // where three components are expected.
    if (componentCount(a.type) != n) return why = "an accessor has the wrong number of components", false;
    const int cb = componentBytes(a.componentType);
    if (!cb) return why = "an accessor has an unknown component type", false;
    out.assign(a.count * static_cast<size_t>(n), 0.0);
    if (a.bufferView < 0) return true;  // all zeros, as glTF says
    if (a.bufferView >= static_cast<int>(m.bufferViews.size())) return why = "a buffer view is missing", false;
    const tg::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) return why = "a buffer is missing", false;
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    const size_t elem = static_cast<size_t>(cb) * static_cast<size_t>(n);
    // A stride of 0 means tightly packed, so elements follow each other at their own size.
    const size_t stride = v.byteStride ? v.byteStride : elem;
    const size_t start = v.byteOffset + a.byteOffset;
    if (a.count > 0) {
        // The last element needs its own bytes but not a whole stride after it. Three float VEC3
        // at stride 32 from offset 0 end at 32 * 2 + 12 = 76, not 96. With a count of 0 the
        // subtraction would wrap, hence the test around it.
        const size_t end = start + stride * (a.count - 1) + elem;
        if (end > data.size() || end > v.byteOffset + v.byteLength || end < start)
            return why = "an accessor reads past its buffer", false;
    }
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        for (int c = 0; c < n; ++c) {
            const unsigned char* q = p + static_cast<size_t>(c * cb);
            double value = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                    float f;
                    // Copied rather than read through a cast pointer, since nothing here ensures
                    // that q is aligned for the type. The 16- and 32-bit integers below are read
                    // the same way.
                    std::memcpy(&f, q, 4);
                    value = f;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = normalise ? *q / 255.0 : *q; break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    const auto s = static_cast<int8_t>(*q);
                    // Signed bytes reach down to -128, and -128 / 127 is about -1.008, so the
                    // result is held at -1. Shorts have the same extra value at -32768.
                    value = normalise ? std::max(s / 127.0, -1.0) : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, q, 2);
                    value = normalise ? s / 65535.0 : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t s;
                    std::memcpy(&s, q, 2);
                    value = normalise ? std::max(s / 32767.0, -1.0) : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t s;
                    std::memcpy(&s, q, 4);
                    // Never normalised, whatever the caller asks. A double holds each 32-bit
                    // integer exactly, so vertex indices come through the shared double array
                    // without rounding.
                    value = s;
                    break;
                }
            }
            out[i * static_cast<size_t>(n) + static_cast<size_t>(c)] = value;
        }
    }
    return true;
}

// -1 stands for an absent attribute. Optional ones are tested for it; POSITION is passed straight
// on, and readAccessor then fails on the negative index.
int attribute(const tg::Primitive& p, const char* name) {
    auto it = p.attributes.find(name);
    return it == p.attributes.end() ? -1 : it->second;
}

uint8_t unit8(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

/// Node placements at rest, from glTF's TRS or matrix, mirrored.
void readNodePlacement(const tg::Node& n, ModelNode& out) {
    // A matrix takes precedence over separate TRS values. It is mirrored whole before being split,
    // so the three parts already belong to our space and must not be mirrored again.
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        m = mirror(m);
        out.translation = m.translation();
        out.rotation = m.rotation();
        out.scale = m.scale();
        return;
    }
    // Parts the file leaves out are not touched, so `out` keeps the values it was built with.
    if (n.translation.size() == 3)
        out.translation = mirror(Vec3{static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                      static_cast<float>(n.translation[2])});
    if (n.rotation.size() == 4)
        out.rotation = mirror(Quat{static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                                   static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])});
    // Scale passes unchanged: for a diagonal matrix the two sign flips of S * M * S cancel.
    if (n.scale.size() == 3)
        out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
}

bool readPrimitive(const tg::Model& m, const tg::Primitive& p, const std::vector<int>& jointRemap, ModelMesh& mesh,
                   std::string& why) {
    std::vector<double> pos, nrm, uv, col, jts, wts;
    // The number of positions sets the vertex count that the other attributes and the blend shapes
    // must match. `mesh` is expected to be freshly built, because blend shapes are appended and
    // missing attributes leave its defaults in place.
    if (!readAccessor(m, attribute(p, "POSITION"), 3, false, pos, why)) return false;
    const size_t n = pos.size() / 3;
    if (n == 0) return why = "a primitive has no vertices", false;
    if (n > (1u << 24)) return why = "a primitive has too many vertices", false;
    mesh.vertices.assign(n, ModelVertex{});
    for (size_t i = 0; i < n; ++i) {
        const Vec3 v = mirror(Vec3{static_cast<float>(pos[i * 3]), static_cast<float>(pos[i * 3 + 1]),
                                   static_cast<float>(pos[i * 3 + 2])});
        mesh.vertices[i].pos[0] = v.x, mesh.vertices[i].pos[1] = v.y, mesh.vertices[i].pos[2] = v.z;
    }
    // Each later loop runs over n vertices, so an accessor with another count would be read past
    // its end. It is evaluated after readAccessor has succeeded and filled the array.
    auto sameCount = [&](const std::vector<double>& v, int k) { return v.size() == n * static_cast<size_t>(k); };
    if (int a = attribute(p, "NORMAL"); a >= 0) {
        if (!readAccessor(m, a, 3, true, nrm, why) || !sameCount(nrm, 3)) return why = "bad normals: " + why, false;
        for (size_t i = 0; i < n; ++i) {
            // Normals may be stored as normalised integers, whose rounding leaves them slightly
            // off unit length; they are brought back to length 1 after the mirror.
            const Vec3 v = mirror(Vec3{static_cast<float>(nrm[i * 3]), static_cast<float>(nrm[i * 3 + 1]),
                                       static_cast<float>(nrm[i * 3 + 2])})
                               .normalized();
            mesh.vertices[i].normal[0] = v.x, mesh.vertices[i].normal[1] = v.y, mesh.vertices[i].normal[2] = v.z;
        }
    }
    if (int a = attribute(p, "TEXCOORD_0"); a >= 0) {
        if (!readAccessor(m, a, 2, true, uv, why) || !sameCount(uv, 2)) return why = "bad texture coordinates", false;
        for (size_t i = 0; i < n; ++i) {
            mesh.vertices[i].uv[0] = static_cast<float>(uv[i * 2]);
            mesh.vertices[i].uv[1] = static_cast<float>(uv[i * 2 + 1]);
        }
    }
    if (int a = attribute(p, "COLOR_0"); a >= 0) {
        const int k = componentCount(m.accessors[static_cast<size_t>(a)].type) == 3 ? 3 : 4;
        if (!readAccessor(m, a, k, true, col, why) || !sameCount(col, k)) return why = "bad vertex colours", false;
        // Colours come as RGB or RGBA. With three components the fourth is set to 255, fully
        // opaque.
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c)
                mesh.vertices[i].color[c] =
                    c < k ? unit8(col[i * static_cast<size_t>(k) + static_cast<size_t>(c)]) : 255;
    }
    const int ja = attribute(p, "JOINTS_0"), wa = attribute(p, "WEIGHTS_0");
    // Skinning needs joints, weights and a joint table together. Callers pass an empty table for a
    // node that does not use the first skin, and the mesh then stays rigid even if the file gives
    // it weights.
    if (ja >= 0 && wa >= 0 && !jointRemap.empty()) {
        // Joint numbers are read raw while weights are normalised: a byte 3 must stay joint 3, but
        // a weight byte 255 must become 1.
        if (!readAccessor(m, ja, 4, false, jts, why) || !sameCount(jts, 4)) return why = "bad joints", false;
        if (!readAccessor(m, wa, 4, true, wts, why) || !sameCount(wts, 4)) return why = "bad weights", false;
        mesh.skinned = true;
        for (size_t i = 0; i < n; ++i) {
            float w[4];
            for (int c = 0; c < 4; ++c) {
                const double j = jts[i * 4 + static_cast<size_t>(c)];
                w[c] = static_cast<float>(wts[i * 4 + static_cast<size_t>(c)]);
                // A joint without weight may name anything; one with weight must exist.
                if (w[c] > 0 && (j < 0 || j >= static_cast<double>(jointRemap.size())))
                    return why = "a vertex names no joint", false;
                // What is stored is a place in skin.joints, not a node index. Slots without weight
                // are set to joint 0, so whatever number the file had there never reaches the
                // table lookup.
                mesh.vertices[i].joints[c] =
                    w[c] > 0 ? static_cast<uint8_t>(jointRemap[static_cast<size_t>(j)]) : uint8_t{0};
            }
            quantiseWeights(w, mesh.vertices[i].weights);
        }
    }
    // Indices, turned round for the mirror.
    if (p.indices >= 0) {
        std::vector<double> idx;
        // Unlike the vertex attributes, indices may have any count; instead each value is checked
        // against the vertex count, since the mesh optimiser and later the drawing use them to
        // address vertices.
        if (!readAccessor(m, p.indices, 1, false, idx, why)) return false;
        mesh.indices.resize(idx.size());
        for (size_t i = 0; i < idx.size(); ++i) {
            if (idx[i] < 0 || idx[i] >= static_cast<double>(n)) return why = "an index names no vertex", false;
            mesh.indices[i] = static_cast<uint32_t>(idx[i]);
        }
    } else {
        // Without indices each run of three vertices is a triangle. Numbering them 0, 1, 2 and so
        // on lets the rest of the code assume an index list.
        mesh.indices.resize(n);
        for (size_t i = 0; i < n; ++i) mesh.indices[i] = static_cast<uint32_t>(i);
    }
    // Drops a trailing incomplete triangle: 8 indices become 8 / 3 * 3 = 6. meshoptimizer expects
    // a multiple of three.
    mesh.indices.resize(mesh.indices.size() / 3 * 3);
    // The mirror reverses the winding, which would turn front faces into back faces. Swapping the
    // last two corners restores it: (4, 5, 6) becomes (4, 6, 5). writeMesh does the same swap on
    // the way out.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    // Blend shapes.
    for (size_t t = 0; t < p.targets.size(); ++t) {
        MorphTarget target;
        std::vector<double> d;
        // Blend shapes hold offsets from the base mesh, one for each vertex. They mirror like
        // plain vectors, and they are not normalised because their length is the amount of
        // movement.
        auto pit = p.targets[t].find("POSITION");
        if (pit == p.targets[t].end() || !readAccessor(m, pit->second, 3, false, d, why) || !sameCount(d, 3))
            return why = "a blend shape has no usable positions", false;
        target.positions.resize(n);
        for (size_t i = 0; i < n; ++i)
            target.positions[i] = mirror(
                Vec3{static_cast<float>(d[i * 3]), static_cast<float>(d[i * 3 + 1]), static_cast<float>(d[i * 3 + 2])});
        // Normal offsets are optional. When they are missing target.normals stays empty, which
        // optimiseMesh and writeMesh both rely on to tell the two cases apart.
        if (auto nit = p.targets[t].find("NORMAL"); nit != p.targets[t].end()) {
            if (!readAccessor(m, nit->second, 3, false, d, why) || !sameCount(d, 3))
                return why = "a blend shape has bad normals", false;
            target.normals.resize(n);
            for (size_t i = 0; i < n; ++i)
                target.normals[i] = mirror(Vec3{static_cast<float>(d[i * 3]), static_cast<float>(d[i * 3 + 1]),
                                                static_cast<float>(d[i * 3 + 2])});
        }
        mesh.targets.push_back(std::move(target));
    }
    // Material.
    if (p.material >= 0 && p.material < static_cast<int>(m.materials.size())) {
        const tg::Material& mat = m.materials[static_cast<size_t>(p.material)];
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4)
            mesh.baseColor = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                              static_cast<float>(f[3])};
        // The material names a texture and the texture names an image; only the image index is
        // kept. Whether it lies within the image list is checked at the end of readModel, once the
        // images have been copied.
        const int tex = mat.pbrMetallicRoughness.baseColorTexture.index;
        if (tex >= 0 && tex < static_cast<int>(m.textures.size()))
            mesh.image = m.textures[static_cast<size_t>(tex)].source;
    }
    return true;
}

/// Vertex cache order, then vertices in the order the triangles first use them.
void optimiseMesh(ModelMesh& mesh) {
    const size_t n = mesh.vertices.size();
    if (mesh.indices.empty() || n == 0) return;
    // Only the order of the triangles changes here. This comes before the vertex pass because that
    // pass numbers vertices by their first use in the final triangle order.
    meshopt_optimizeVertexCache(mesh.indices.data(), mesh.indices.data(), mesh.indices.size(), n);
    std::vector<unsigned int> remap(n);
    // remap gives the new place of each old vertex. If the indices begin 5, 2, 7, then vertex 5
    // moves to 0, 2 to 1 and 7 to 2. Vertices no triangle uses get no place, so `unique` can be
    // smaller than n.
    const size_t unique = meshopt_optimizeVertexFetchRemap(remap.data(), mesh.indices.data(), mesh.indices.size(), n);
    meshopt_remapIndexBuffer(mesh.indices.data(), mesh.indices.data(), mesh.indices.size(), remap.data());
    // Vertices and blend shape offsets are parallel arrays and must all be moved by the same
    // table. The size test skips empty normals; it compares with the n taken at the start, since
    // mesh.vertices has already shrunk by the time the offsets are moved.
    auto remapArray = [&](auto& v) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        if (v.size() != n) return;
        meshopt_remapVertexBuffer(v.data(), v.data(), n, sizeof(T), remap.data());
        v.resize(unique);
    };
    remapArray(mesh.vertices);
    for (MorphTarget& t : mesh.targets) {
        remapArray(t.positions);
        remapArray(t.normals);
    }
}

bool keepImageBytes(tg::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
    // Takes the place of tinygltf's decoder: the encoded bytes are copied as they are and as_is
    // tells the library so. Width, height and pixel format are left unset, so nothing here may
    // rely on them.
    image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

// Fills `out` step by step and may return false with it half filled; readGlb empties it then. The
// order matters: the skin and clips need newIndex, baking rigid meshes needs the rest pose of
// finished nodes, and the image check needs both meshes and images.
bool readModel(const tg::Model& m, ModelAsset& out, std::string& why) {
    // Nodes, parents first: a walk from every root.
    std::vector<int> parentOf(m.nodes.size(), -1);
    // A node that already has a parent is refused when a second one claims it, so each node is
    // reached by at most one path and the walk below cannot visit it twice.
    for (size_t i = 0; i < m.nodes.size(); ++i)
        for (int c : m.nodes[i].children) {
            if (c < 0 || c >= static_cast<int>(m.nodes.size()) || parentOf[static_cast<size_t>(c)] != -1)
                return why = "the node tree is broken", false;
            parentOf[static_cast<size_t>(c)] = static_cast<int>(i);
        }
    std::vector<int> order, newIndex(m.nodes.size(), -1);
    // Numbers a node before going down to its children, so a parent's new index is lower than
    // theirs. If the file lists node 0 as a child of node 1, the order is 1, 0 and newIndex[0] is
    // 1.
    std::function<void(int)> visit = [&](int i) {
        newIndex[static_cast<size_t>(i)] = static_cast<int>(order.size());
        order.push_back(i);
        for (int c : m.nodes[static_cast<size_t>(i)].children) visit(c);
    };
    for (size_t i = 0; i < m.nodes.size(); ++i)
        if (parentOf[i] == -1) visit(static_cast<int>(i));
    // In a cycle each node has a parent, so no walk starts there and its nodes are never numbered.
    // With 0 and 1 as each other's child, order stays empty against two nodes.
    if (order.size() != m.nodes.size()) return why = "the node tree has a cycle", false;
    out.nodes.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const tg::Node& n = m.nodes[static_cast<size_t>(order[k])];
        ModelNode& node = out.nodes[k];
        node.name = n.name;
        const int p = parentOf[static_cast<size_t>(order[k])];
        // The parent is translated to the new numbering. It is always lower than k, which writeGlb
        // checks for before it writes.
        node.parent = p < 0 ? -1 : newIndex[static_cast<size_t>(p)];
        readNodePlacement(n, node);
    }

    // The first skin.
    std::vector<int> jointRemap;
    // Later skins are ignored; meshes placed with one of them are read as rigid further down.
    if (!m.skins.empty()) {
        const tg::Skin& s = m.skins[0];
        if (s.joints.size() > static_cast<size_t>(kMaxSkinJoints))
            return why = "the skin has " + std::to_string(s.joints.size()) + " joints (at most " +
                         std::to_string(kMaxSkinJoints) + ")",
                   false;
        for (int j : s.joints) {
            if (j < 0 || j >= static_cast<int>(m.nodes.size())) return why = "a joint names no node", false;
            // The table starts from an empty skin, so joint j of the file gets slot j, while
            // skin.joints records which reordered node that slot follows.
            jointRemap.push_back(static_cast<int>(out.skin.joints.size()));
            out.skin.joints.push_back(newIndex[static_cast<size_t>(j)]);
        }
        std::vector<double> ibm;
        if (s.inverseBindMatrices >= 0) {
            // Exactly 16 numbers are needed for each joint. A skin without these matrices is
            // accepted, and its joints get the mirror of a default Mat4.
            if (!readAccessor(m, s.inverseBindMatrices, 16, false, ibm, why) || ibm.size() != s.joints.size() * 16)
                return why = "bad inverse bind matrices", false;
        }
        for (size_t j = 0; j < s.joints.size(); ++j) {
            Mat4 mat;
            if (!ibm.empty())
                for (int e = 0; e < 16; ++e) mat.m[e] = static_cast<float>(ibm[j * 16 + static_cast<size_t>(e)]);
            out.skin.inverseBind.push_back(mirror(mat));
        }
    }

    // Meshes, from the nodes that place them.
    const std::vector<Mat4> rest = out.restPose();
    // Meshes are read through the nodes that use them. One placed by two nodes is read twice, each
    // copy with its own placement, and one no node uses is left out.
    for (size_t k = 0; k < order.size(); ++k) {
        const tg::Node& n = m.nodes[static_cast<size_t>(order[k])];
        if (n.mesh < 0) continue;
        if (n.mesh >= static_cast<int>(m.meshes.size())) return why = "a node names no mesh", false;
        const tg::Mesh& gm = m.meshes[static_cast<size_t>(n.mesh)];
        for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
            const tg::Primitive& p = gm.primitives[pi];
            // Points, lines, strips and fans are skipped without an error. -1 is the value
            // tinygltf's Primitive holds when no mode was set.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
            ModelMesh mesh;
            // Each primitive becomes a mesh of its own: the first keeps the name, the next ones
            // get a number, as in body, body_1, body_2.
            mesh.name = pi == 0 ? gm.name : gm.name + "_" + std::to_string(pi);
            if (!readPrimitive(m, p, n.skin == 0 ? jointRemap : std::vector<int>{}, mesh, why))
                return why = "mesh '" + gm.name + "': " + why, false;
            // A mesh without extras holds a null there, which the reader's Get refuses.
            if (gm.extras.IsObject() && gm.extras.Has("targetNames")) {
                const tinygltf::Value& names = gm.extras.Get("targetNames");
                if (names.IsArray())
                    for (size_t t = 0; t < mesh.targets.size() && t < names.ArrayLen(); ++t)
                        if (names.Get(static_cast<int>(t)).IsString())
                            mesh.targets[t].name = names.Get(static_cast<int>(t)).Get<std::string>();
            }
            // Skinned meshes keep their vertices as read, since the joints will place them, and
            // remember their node. Rigid ones are moved into model space below and end with -1, so
            // that the node's placement is not applied a second time.
            int placedBy = static_cast<int>(k);
            if (!mesh.skinned) {
                // Rigid: baked into model space at rest.
                const Mat4& at = rest[k];
                const Mat4 normalMat = at.inverseAffine();
                for (ModelVertex& v : mesh.vertices) {
                    const Vec3 p3 = at.point({v.pos[0], v.pos[1], v.pos[2]});
                    // The inverse transpose: rows of the inverse.
                    const Vec3 nn{v.normal[0], v.normal[1], v.normal[2]};
                    // Entries 0, 1 and 2 are one stored column of the inverse, so the dot products
                    // multiply by its transpose. This keeps normals upright under uneven scale:
                    // with scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before it is
                    // normalised.
                    const Vec3 wn = Vec3{normalMat.m[0] * nn.x + normalMat.m[1] * nn.y + normalMat.m[2] * nn.z,
                                         normalMat.m[4] * nn.x + normalMat.m[5] * nn.y + normalMat.m[6] * nn.z,
                                         normalMat.m[8] * nn.x + normalMat.m[9] * nn.y + normalMat.m[10] * nn.z}
                                        .normalized();
                    v.pos[0] = p3.x, v.pos[1] = p3.y, v.pos[2] = p3.z;
                    v.normal[0] = wn.x, v.normal[1] = wn.y, v.normal[2] = wn.z;
                }
                for (MorphTarget& t : mesh.targets) {
                    for (Vec3& d : t.positions) d = at.vector(d);
                }
                placedBy = -1;
            }
            // meshes and meshNodes grow together; entry i of one belongs to entry i of the other.
            out.meshes.push_back(std::move(mesh));
            out.meshNodes.push_back(placedBy);
        }
    }

    // Clips.
    for (const tg::Animation& a : m.animations) {
        AnimClip clip;
        clip.name = a.name;
        for (const tg::AnimationChannel& ch : a.channels) {
            AnimChannel c;
            // A channel without a usable node is skipped, whereas a missing sampler on a kept
            // channel fails the whole model.
            if (ch.target_node < 0 || ch.target_node >= static_cast<int>(m.nodes.size())) continue;
            c.node = newIndex[static_cast<size_t>(ch.target_node)];
            int k = 3;
            if (ch.target_path == "translation")
                c.path = AnimChannel::Path::Translation;
            else if (ch.target_path == "rotation")
                c.path = AnimChannel::Path::Rotation, k = 4;
            else if (ch.target_path == "scale")
                c.path = AnimChannel::Path::Scale;
            else
                continue;  // morph weights: the game drives its blend shape itself
            if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size()))
                return why = "clip '" + a.name + "' names no sampler", false;
            const tg::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
            std::vector<double> t, v;
            if (!readAccessor(m, s.input, 1, false, t, why) || !readAccessor(m, s.output, k, true, v, why))
                return why = "clip '" + a.name + "': " + why, false;
            const bool cubic = s.interpolation == "CUBICSPLINE";
            const size_t stride = cubic ? 3 : 1;  // in-tangent, value, out-tangent: keep the value
            // Each key needs k numbers, three times as many for cubic curves: 5 cubic rotation
            // keys need 5 * 3 * 4 = 60. An empty channel is refused, so times.back() further down
            // has something to return.
            if (t.empty() || v.size() != t.size() * stride * static_cast<size_t>(k))
                return why = "clip '" + a.name + "' has keys and values that do not match", false;
            for (size_t i = 0; i < t.size(); ++i) {
                // Equal times are allowed, since the doubled keys made from steps below have them
                // and must be readable again after writeGlb.
                if (i > 0 && t[i] < t[i - 1]) return why = "clip '" + a.name + "' has keys out of order", false;
                c.times.push_back(static_cast<float>(t[i]));
                // Start of the key's value in the flat array; for cubic curves it steps over the
                // in-tangent. Key 2 of a cubic rotation begins at (2 * 3 + 1) * 4 = 28.
                const size_t at = (i * stride + (cubic ? 1 : 0)) * static_cast<size_t>(k);
                if (k == 4) {
                    const Quat q = mirror(Quat{static_cast<float>(v[at]), static_cast<float>(v[at + 1]),
                                               static_cast<float>(v[at + 2]), static_cast<float>(v[at + 3])});
                    c.values.insert(c.values.end(), {q.x, q.y, q.z, q.w});
                } else {
                    Vec3 x{static_cast<float>(v[at]), static_cast<float>(v[at + 1]), static_cast<float>(v[at + 2])};
                    // Scales are left alone here for the same reason as in readNodePlacement.
                    if (c.path == AnimChannel::Path::Translation) x = mirror(x);
                    c.values.insert(c.values.end(), {x.x, x.y, x.z});
                }
            }
            if (s.interpolation == "STEP") {
                // A step is a jump at the next key: doubling keys makes it linear between equals.
                AnimChannel stepped = c;
                stepped.times.clear();
                stepped.values.clear();
                // Each key after the first is preceded by the old value at the same time. Times 0,
                // 1, 2 with values A, B, C become 0, 1, 1, 2, 2 with A, A, B, B, C, so n keys turn
                // into 2n - 1.
                for (size_t i = 0; i < c.times.size(); ++i) {
                    if (i > 0) {
                        stepped.times.push_back(c.times[i]);
                        stepped.values.insert(stepped.values.end(), c.values.begin() + static_cast<long>((i - 1) * k),
                                              c.values.begin() + static_cast<long>(i * k));
                    }
                    stepped.times.push_back(c.times[i]);
                    stepped.values.insert(stepped.values.end(), c.values.begin() + static_cast<long>(i * k),
                                          c.values.begin() + static_cast<long>((i + 1) * k));
                }
                c = std::move(stepped);
            }
            // Times are in order, so the last key is the latest, and the clip lasts as long as its
            // longest channel.
            clip.duration = std::max(clip.duration, c.times.back());
            clip.channels.push_back(std::move(c));
        }
        // A clip is kept even if its channels were all skipped, so clip i here is animation i of
        // the file.
        out.clips.push_back(std::move(clip));
    }

    // Images, still encoded.
    for (const tg::Image& img : m.images) {
        ModelImage mi;
        mi.name = img.name;
        mi.mimeType = img.mimeType;
        mi.bytes.assign(img.image.begin(), img.image.end());
        out.images.push_back(std::move(mi));
    }
    // Images are copied without gaps, so the texture's source index is also valid in out.images. A
    // negative index passes and stands for no image.
    for (const ModelMesh& mesh : out.meshes)
        if (mesh.image >= static_cast<int>(out.images.size())) return why = "a material names no image", false;
    out.computeBounds();
    return true;
}

// --- writing ------------------------------------------------------------------------------------

class GlbBuilder {
public:
    // Keeps a reference, so the model must outlive the builder. It adds the one buffer that view()
    // writes to as buffer 0, so it has to be the first to add a buffer.
    explicit GlbBuilder(tg::Model& m) : m_(m) {
        m_.buffers.emplace_back();
        m_.asset.version = "2.0";
        m_.asset.generator = "snakehide";
    }

    // Appends a copy of the data and returns the index of its view. The buffer is first padded to
    // a multiple of 4, as glTF wants accessors aligned to their component size: after 10 bytes the
    // next view starts at 12. Target 0 is for data that is neither vertices nor indices.
    int view(const void* data, size_t bytes, int target) {
        auto& buf = m_.buffers[0].data;
        while (buf.size() % 4) buf.push_back(0);
        tg::BufferView v;
        v.buffer = 0;
        v.byteOffset = buf.size();
        v.byteLength = bytes;
        v.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buf.insert(buf.end(), p, p + bytes);
        m_.bufferViews.push_back(v);
        return static_cast<int>(m_.bufferViews.size()) - 1;
    }
    // count is in elements, not in components or bytes. Each accessor starts at the beginning of
    // its view, so nothing written here is interleaved.
    int accessor(int view, int componentType, bool normalized, size_t count, int type) {
        tg::Accessor a;
        a.bufferView = view;
        a.componentType = componentType;
        a.normalized = normalized;
        a.count = count;
        a.type = type;
        m_.accessors.push_back(a);
        return static_cast<int>(m_.accessors.size()) - 1;
    }
    // Takes a flat list whose length must be a multiple of the type's component count. minMax asks
    // for the bounds that glTF requires on positions and on animation key times.
    int floats(const std::vector<float>& v, int type, int target, bool minMax) {
        const int n = componentCount(type);
        const int a = accessor(view(v.data(), v.size() * sizeof(float), target), TINYGLTF_COMPONENT_TYPE_FLOAT, false,
                               v.size() / static_cast<size_t>(n), type);
        if (minMax && !v.empty()) {
            tg::Accessor& acc = m_.accessors[static_cast<size_t>(a)];
            acc.minValues.assign(static_cast<size_t>(n), 1e30);
            acc.maxValues.assign(static_cast<size_t>(n), -1e30);
            for (size_t i = 0; i < v.size(); ++i) {
                // The flat position gives the component: in a VEC3 list, v[7] belongs to 7 % 3 =
                // 1, the y of the third element.
                const size_t c = i % static_cast<size_t>(n);
                acc.minValues[c] = std::min(acc.minValues[c], static_cast<double>(v[i]));
                acc.maxValues[c] = std::max(acc.maxValues[c], static_cast<double>(v[i]));
            }
        }
        return a;
    }
    // Four bytes make one element, as colours, joints and weights all have. `normalized` tells the
    // reader whether 255 means 1 or simply 255.
    int bytes(const std::vector<uint8_t>& v, bool normalized) {
        return accessor(view(v.data(), v.size(), TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                        normalized, v.size() / 4, TINYGLTF_TYPE_VEC4);
    }

private:
    tg::Model& m_;
};

// The reverse of readPrimitive. Adds exactly one mesh and one material, and a texture if there is
// an image; writeGlb relies on the new mesh being the last in m.meshes.
void writeMesh(GlbBuilder& b, tg::Model& m, const ModelAsset& model, const ModelMesh& mesh) {
    tg::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    const size_t n = mesh.vertices.size();
    std::vector<float> pos, nrm, uv;
    std::vector<uint8_t> col, jts, wts;
    for (const ModelVertex& v : mesh.vertices) {
        const Vec3 p = mirror(Vec3{v.pos[0], v.pos[1], v.pos[2]}),
                   q = mirror(Vec3{v.normal[0], v.normal[1], v.normal[2]});
        pos.insert(pos.end(), {p.x, p.y, p.z});
        nrm.insert(nrm.end(), {q.x, q.y, q.z});
        uv.insert(uv.end(), {v.uv[0], v.uv[1]});
        col.insert(col.end(), v.color, v.color + 4);
        jts.insert(jts.end(), v.joints, v.joints + 4);
        wts.insert(wts.end(), v.weights, v.weights + 4);
    }
    prim.attributes["POSITION"] = b.floats(pos, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
    prim.attributes["NORMAL"] = b.floats(nrm, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    prim.attributes["TEXCOORD_0"] = b.floats(uv, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    prim.attributes["COLOR_0"] = b.bytes(col, true);
    // The joint and weight arrays were gathered for any mesh, but are named only here. Their
    // presence is what makes a reader treat the mesh as skinned.
    if (mesh.skinned) {
        prim.attributes["JOINTS_0"] = b.bytes(jts, false);
        prim.attributes["WEIGHTS_0"] = b.bytes(wts, true);
    }
    // Indices, turned round for the mirror.
    std::vector<uint32_t> idx = mesh.indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
    // With up to 65535 vertices the highest index is 65534 and fits 16 bits. Index 65535 must not
    // occur in that format, as graphics APIs use it for primitive restart, so 65536 vertices
    // already need 32 bits.
    if (n <= 65535) {
        std::vector<uint16_t> small(idx.begin(), idx.end());
        prim.indices = b.accessor(b.view(small.data(), small.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, false, small.size(), TINYGLTF_TYPE_SCALAR);
    } else {
        prim.indices = b.accessor(b.view(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, false, idx.size(), TINYGLTF_TYPE_SCALAR);
    }
    std::vector<tg::Value> names;
    for (const MorphTarget& t : mesh.targets) {
        std::map<std::string, int> target;
        std::vector<float> d;
        for (const Vec3& v : t.positions) {
            const Vec3 w = mirror(v);
            d.insert(d.end(), {w.x, w.y, w.z});
        }
        target["POSITION"] = b.floats(d, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        if (!t.normals.empty()) {
            // The array can be used again because floats() has copied the positions into the
            // buffer.
            d.clear();
            for (const Vec3& v : t.normals) {
                const Vec3 w = mirror(v);
                d.insert(d.end(), {w.x, w.y, w.z});
            }
            target["NORMAL"] = b.floats(d, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        }
        prim.targets.push_back(std::move(target));
        names.emplace_back(t.name);
    }
    tg::Material mat;
    mat.name = mesh.name;
    mat.pbrMetallicRoughness.baseColorFactor = {mesh.baseColor.r, mesh.baseColor.g, mesh.baseColor.b, mesh.baseColor.a};
    // glTF takes a missing metallic factor as 1, which would make the surface look like metal, so
    // 0 is written out.
    mat.pbrMetallicRoughness.metallicFactor = 0;
    mat.pbrMetallicRoughness.roughnessFactor = 1;
    // An index outside the image list leaves the mesh with its plain base colour instead of
    // failing the write.
    if (mesh.image >= 0 && mesh.image < static_cast<int>(model.images.size())) {
        tg::Texture tex;
        tex.source = mesh.image;
        m.textures.push_back(tex);
        mat.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(m.textures.size()) - 1;
    }
    m.materials.push_back(mat);
    prim.material = static_cast<int>(m.materials.size()) - 1;
    tg::Mesh gm;
    gm.name = mesh.name;
    gm.primitives.push_back(std::move(prim));
    if (!mesh.targets.empty()) {
        // One weight for each blend shape, all 0, so the mesh is at its base shape until something
        // drives it. The names go under extras, where readModel looks for them, since glTF has no
        // field of its own for them.
        gm.weights.assign(mesh.targets.size(), 0.0);
        tg::Value::Object extras;
        extras["targetNames"] = tg::Value(names);
        gm.extras = tg::Value(extras);
    }
    m.meshes.push_back(std::move(gm));
}

}  // namespace

bool readGlb(const uint8_t* bytes, size_t size, ModelAsset& out, std::string& why) {
    // Cleared first, so a caller never sees parts of an earlier model, even when the bytes are
    // refused at once.
    out = {};
    if (!bytes || size < 12 || std::memcmp(bytes, "glTF", 4) != 0) return why = "not a glTF binary file", false;
    // The loader takes the length as a 32-bit unsigned number; a larger one would be cut short by
    // the cast below.
    if (size > 0xFFFFFFFFu) return why = "too large", false;
    // The JSON chunk comes first, after the 12-byte header and its own 8-byte one.
    if (size >= 20) {
        // The chunk length is little-endian: bytes 34 12 00 00 in hex give 0x1234 = 4660. It comes
        // from the file, so the view is limited to the bytes that are really there.
        const uint32_t jsonBytes = static_cast<uint32_t>(bytes[12]) | static_cast<uint32_t>(bytes[13]) << 8 |
                                   static_cast<uint32_t>(bytes[14]) << 16 | static_cast<uint32_t>(bytes[15]) << 24;
        const std::string_view json(reinterpret_cast<const char*>(bytes) + 20, std::min<size_t>(jsonBytes, size - 20));
        // Has to run before the loader parses the text; an empty answer means the nesting is
        // acceptable.
        if (std::string deep = jsonNestingProblem(json); !deep.empty()) return why = "its JSON is " + deep, false;
    }
    tg::TinyGLTF loader;
    // Must be set before loading, otherwise tinygltf would use its own image handling and the
    // encoded bytes would not be what readModel copies.
    loader.SetImageLoader(keepImageBytes, nullptr);
    tg::Model m;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&m, &err, &warn, bytes, static_cast<unsigned>(size))) {
        // The loader's messages end in line breaks, which are taken off so that `why` can stand
        // inside a longer message.
        why = err.empty() ? "cannot be read" : err;
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
        return false;
    }
    // Exceptions raised while building the model, such as a container failing to allocate, become
    // a plain false with their text in `why`, and `out` is emptied as after any other failure.
    try {
        if (!readModel(m, out, why)) {
            out = {};
            return false;
        }
    } catch (const std::exception& e) {
        out = {};
        return why = e.what(), false;
    }
    return true;
}

// Renumbers vertices, so vertex indices taken from the model before this call no longer hold. Run
// after simplifyForView, it also removes the vertices that no triangle uses any more.
void optimiseForDrawing(ModelAsset& model) {
    for (ModelMesh& mesh : model.meshes) optimiseMesh(mesh);
}

int simplifyForView(ModelAsset& model, float error) {
    int dropped = 0;
    for (ModelMesh& mesh : model.meshes) {
        const size_t n = mesh.vertices.size();
        // Written as !(error > 0) so that a NaN is turned away together with zero and negative
        // values; the mesh is then left as it was.
        if (mesh.indices.size() < 3 || n == 0 || !(error > 0)) continue;
        // The result can be as long as the input, so room is made for all indices and the list is
        // cut to the count returned.
        std::vector<unsigned int> kept(mesh.indices.size());
        // As far as the error allows (no count to reach); seams between vertices of different
        // colours, normals or texture places stay where they are.
        const size_t count = meshopt_simplify(kept.data(), mesh.indices.data(), mesh.indices.size(),
                                              mesh.vertices[0].pos, n, sizeof(ModelVertex), 0, error, 0, nullptr);
        kept.resize(count);
        // Counted in triangles: going from 3000 indices to 1200 adds 600. Only the index list
        // shrinks; vertices and blend shapes keep their size and numbering.
        dropped += static_cast<int>((mesh.indices.size() - count) / 3);
        mesh.indices = std::move(kept);
    }
    return dropped;
}

bool writeGlb(const ModelAsset& model, std::vector<uint8_t>& out, std::string& why) {
    tg::Model m;
    GlbBuilder b(m);
    // Nodes: the model's own, then one a mesh.
    for (const ModelNode& n : model.nodes) {
        // Nodes go out at the index they have in the model, with mesh nodes added after them. That
        // is why joints and clip channels can be written below without translation.
        tg::Node gn;
        gn.name = n.name;
        const Vec3 t = mirror(n.translation);
        const Quat r = mirror(n.rotation);
        gn.translation = {t.x, t.y, t.z};
        gn.rotation = {r.x, r.y, r.z, r.w};
        gn.scale = {n.scale.x, n.scale.y, n.scale.z};
        m.nodes.push_back(gn);
    }
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const int p = model.nodes[i].parent;
        // Requiring the parent to come first also rules out cycles, self-parenting and parents
        // beyond the list, so the index is valid in the next line.
        if (p >= static_cast<int>(i)) return why = "node '" + model.nodes[i].name + "' comes before its parent", false;
        if (p >= 0) m.nodes[static_cast<size_t>(p)].children.push_back(static_cast<int>(i));
    }
    for (const ModelImage& img : model.images) {
        tg::Image gi;
        gi.name = img.name;
        gi.mimeType = img.mimeType;
        // Image bytes lie in the same buffer as the vertices, and their order is kept, so
        // mesh.image still names the right one.
        gi.bufferView = b.view(img.bytes.data(), img.bytes.size(), 0);
        m.images.push_back(gi);
    }
    const bool hasSkin = !model.skin.joints.empty();
    if (hasSkin) {
        if (model.skin.joints.size() > static_cast<size_t>(kMaxSkinJoints)) return why = "too many joints", false;
        tg::Skin s;
        std::vector<float> ibm;
        for (size_t j = 0; j < model.skin.joints.size(); ++j) {
            s.joints.push_back(model.skin.joints[j]);
            // A joint beyond the end of inverseBind gets a default Mat4, which keeps one matrix
            // for each joint, as glTF demands.
            const Mat4 mm = j < model.skin.inverseBind.size() ? mirror(model.skin.inverseBind[j]) : Mat4{};
            ibm.insert(ibm.end(), mm.m, mm.m + 16);
        }
        s.inverseBindMatrices = b.floats(ibm, TINYGLTF_TYPE_MAT4, 0, false);
        m.skins.push_back(s);
    }
    std::vector<int> roots;
    // The scene has to list each top node; the mesh nodes that hang under no other node are added
    // in the loop below.
    for (size_t i = 0; i < model.nodes.size(); ++i)
        if (model.nodes[i].parent < 0) roots.push_back(static_cast<int>(i));
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        const ModelMesh& mesh = model.meshes[i];
        if (mesh.skinned && !hasSkin) return why = "mesh '" + mesh.name + "' is skinned but there is no skin", false;
        writeMesh(b, m, model, mesh);
        tg::Node gn;
        gn.name = mesh.name;
        gn.mesh = static_cast<int>(m.meshes.size()) - 1;
        if (mesh.skinned) gn.skin = 0;
        m.nodes.push_back(gn);
        const int self = static_cast<int>(m.nodes.size()) - 1;
        // Only rigid meshes hang under their node. A skinned one goes to the top of the scene, as
        // glTF places it by its joints and disregards its own node. The -1 that readModel gives
        // baked meshes also ends up there.
        const int at = i < model.meshNodes.size() && !mesh.skinned ? model.meshNodes[i] : -1;
        if (at >= 0 && at < static_cast<int>(model.nodes.size()))
            m.nodes[static_cast<size_t>(at)].children.push_back(self);
        else
            roots.push_back(self);
    }
    for (const AnimClip& clip : model.clips) {
        tg::Animation a;
        a.name = clip.name;
        for (const AnimChannel& c : clip.channels) {
            const int k = c.path == AnimChannel::Path::Rotation ? 4 : 3;
            // Checked before the loop below takes pointers into the values, which relies on k
            // numbers for each key.
            if (c.times.empty() || c.values.size() != c.times.size() * static_cast<size_t>(k))
                return why = "clip '" + clip.name + "' has keys and values that do not match", false;
            // A copy, because the model is const and the mirroring is done in place.
            std::vector<float> values = c.values;
            for (size_t i = 0; i < c.times.size(); ++i) {
                float* v = &values[i * static_cast<size_t>(k)];
                if (k == 4) {
                    const Quat q = mirror(Quat{v[0], v[1], v[2], v[3]});
                    v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
                } else if (c.path == AnimChannel::Path::Translation) {
                    v[0] = -v[0];
                }
            }
            tg::AnimationSampler s;
            s.input = b.floats(c.times, TINYGLTF_TYPE_SCALAR, 0, true);
            s.output = b.floats(values, k == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, 0, false);
            // Linear fits what readModel produces: steps were turned into doubled keys, and cubic
            // curves were reduced to their key values.
            s.interpolation = "LINEAR";
            a.samplers.push_back(s);
            tg::AnimationChannel ch;
            // Each channel has a sampler of its own, so the one just added is the one it uses.
            ch.sampler = static_cast<int>(a.samplers.size()) - 1;
            ch.target_node = c.node;
            ch.target_path = c.path == AnimChannel::Path::Translation ? "translation"
                             : c.path == AnimChannel::Path::Rotation  ? "rotation"
                                                                      : "scale";
            a.channels.push_back(ch);
        }
        m.animations.push_back(std::move(a));
    }
    tg::Scene scene;
    scene.nodes = roots;
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    std::ostringstream s;
    tg::TinyGLTF writer;
    // The last two arguments ask for compact JSON and for the binary container instead of plain
    // text.
    if (!writer.WriteGltfSceneToStream(&m, s, false, true)) return why = "tinygltf could not write the model", false;
    const std::string bytes = s.str();
    // `out` is replaced only here, so after a failure it still holds what the caller had in it.
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace engine
