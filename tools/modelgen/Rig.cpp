/*
 * Turns authored joints, keys and triangles into the engine's animation and model structures. A
 * joint's place in the skeleton's list is its identity throughout: clips resolve names to that
 * index, vertices bind to it, and packing emits nodes in the same order, so the numbers agree
 * without a lookup table. Joints must therefore be added before clips name them, and a skinned
 * model must be packed with the skeleton its clips were built on. Both the keys and the packed
 * nodes hold translations relative to the parent, derived from the model-space rest places.
 */
#include "Rig.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace modelgen {

int Skeleton::add(std::string name, int parent, const Vec3& at) {
    m_joints.push_back({std::move(name), parent, at});
    return static_cast<int>(m_joints.size()) - 1;
}

// With duplicate names the first joint added wins; an unknown name throws instead of returning an
// index.
int Skeleton::find(const std::string& name) const {
    for (size_t i = 0; i < m_joints.size(); ++i)
        if (m_joints[i].name == name) return static_cast<int>(i);
    throw std::runtime_error("no joint '" + name + "'");
}

namespace {
// Rotation keys become quaternions, four floats a key, and ignore base; the others store base plus
// the key, three floats a key.
engine::AnimChannel channel(int node, engine::AnimChannel::Path path, const std::vector<std::pair<float, Vec3>>& keys,
                            const Vec3& base, bool euler) {
    engine::AnimChannel c;
    c.node = node;
    c.path = path;
    for (const auto& [t, v] : keys) {
        c.times.push_back(t);
        if (euler) {
            const Quat q = Quat::fromEuler(v);
            c.values.insert(c.values.end(), {q.x, q.y, q.z, q.w});
        } else {
            const Vec3 p = base + v;
            c.values.insert(c.values.end(), {p.x, p.y, p.z});
        }
    }
    return c;
}
}  // namespace

Clip& Clip::turn(const std::string& joint, std::vector<std::pair<float, Vec3>> keys) {
    m_channels.push_back(channel(m_skeleton.find(joint), engine::AnimChannel::Path::Rotation, keys, {}, true));
    return *this;
}

Clip& Clip::move(const std::string& joint, std::vector<std::pair<float, Vec3>> keys) {
    const int j = m_skeleton.find(joint);
    const Joint& jt = m_skeleton.joints()[static_cast<size_t>(j)];
    // Subtracting model-space places gives the local offset only because joints are unturned at
    // rest. A joint at height 1.5 under a parent at 1.0, keyed 0.1 up, is stored as 0.6.
    const Vec3 rest = jt.parent >= 0 ? jt.at - m_skeleton.joints()[static_cast<size_t>(jt.parent)].at : jt.at;
    m_channels.push_back(channel(j, engine::AnimChannel::Path::Translation, keys, rest, false));
    return *this;
}

Clip& Clip::scale(const std::string& joint, std::vector<std::pair<float, Vec3>> keys) {
    // The base is zero here, so keys are absolute scales: 1 leaves the size as it is.
    m_channels.push_back(channel(m_skeleton.find(joint), engine::AnimChannel::Path::Scale, keys, {}, false));
    return *this;
}

engine::AnimClip Clip::build() const {
    engine::AnimClip clip;
    clip.name = m_name;
    clip.channels = m_channels;
    clip.duration = m_length;
    // The given length is a minimum: 1.0 with a last key at 1.2 gives 1.2. Each channel needs at
    // least one key, the latest placed last.
    for (const auto& c : clip.channels) clip.duration = std::max(clip.duration, c.times.back());
    return clip;
}

engine::ModelAsset pack(const std::string& name, const Mesh& mesh, const Skeleton* skeleton,
                        std::vector<engine::AnimClip> clips, int image) {
    engine::ModelAsset out;
    if (skeleton) {
        for (const Joint& j : skeleton->joints()) {
            engine::ModelNode n;
            n.name = j.name;
            n.parent = j.parent;
            n.translation = j.parent >= 0 ? j.at - skeleton->joints()[static_cast<size_t>(j.parent)].at : j.at;
            out.nodes.push_back(n);
            out.skin.joints.push_back(static_cast<int>(out.nodes.size()) - 1);
            // With no rest rotation or scale, undoing the joint's model-space place is the whole
            // inverse bind.
            out.skin.inverseBind.push_back(Mat4::trs(-j.at, {}, {1, 1, 1}));
        }
    }
    // Only the vertices a triangle uses (dropped slivers and kept parts leave others behind).
    Mesh used;
    {
        // Maps old vertex indices to new ones, -1 until first used: triangle 5, 2, 7 becomes 0, 1,
        // 2, and a later 5 reuses 0.
        std::vector<int64_t> to(mesh.verts.size(), -1);
        for (uint32_t i : mesh.idx) {
            if (to[i] < 0) to[i] = static_cast<int64_t>(used.add(mesh.verts[i]));
            used.idx.push_back(static_cast<uint32_t>(to[i]));
        }
    }
    engine::ModelMesh m;
    m.name = name;
    m.skinned = skeleton != nullptr;
    m.image = image;
    bool anyMorph = false;
    for (const Vert& v : used.verts) anyMorph = anyMorph || v.morph.sqrLength() > 0;
    engine::MorphTarget fat;
    fat.name = "Fat";
    for (const Vert& v : used.verts) {
        engine::ModelVertex o;
        o.pos[0] = v.p.x, o.pos[1] = v.p.y, o.pos[2] = v.p.z;
        o.normal[0] = v.n.x, o.normal[1] = v.n.y, o.normal[2] = v.n.z;
        if (image >= 0) o.uv[0] = v.u, o.uv[1] = v.v;
        auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(std::lround(f * 255.0f), 0L, 255L)); };
        o.color[0] = byte(v.c.r), o.color[1] = byte(v.c.g), o.color[2] = byte(v.c.b), o.color[3] = byte(v.c.a);
        if (skeleton) {
            float w[4];
            for (int k = 0; k < 4; ++k) {
                o.joints[k] = static_cast<uint8_t>(v.j[static_cast<size_t>(k)]);
                w[k] = v.w[static_cast<size_t>(k)];
            }
            engine::quantiseWeights(w, o.weights);
        }
        m.vertices.push_back(o);
        // One offset is stored for every vertex, zeros included, to stay parallel with the vertex
        // list; the target is attached only if some offset is non-zero.
        fat.positions.push_back(v.morph);
    }
    if (anyMorph) m.targets.push_back(std::move(fat));
    m.indices = used.idx;
    out.meshes.push_back(std::move(m));
    out.meshNodes.push_back(-1);
    out.clips = std::move(clips);
    out.computeBounds();
    return out;
}

}  // namespace modelgen
