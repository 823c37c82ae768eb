/*
 * Poses a model's nodes from clip keys and moves the matching child objects along with them. Each
 * update runs the same chain: local transforms start from the model's rest values, clip channels
 * overwrite some of them, a running fade mixes in the held pose, compose turns them into matrices
 * in the owner's space, and place hands those to the attachments. The per-node arrays share the
 * model's node indices, so bind must size them before anything else runs.
 */
#include "engine/anim/SkeletonPlayer.h"

#include <algorithm>

#include "engine/render/DynamicMesh.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Drops any fade along with the old skeleton's pose. Attachments are looked up before rest(),
// which already places them; with a null model the arrays end up empty.
void SkeletonPlayer::bind(std::shared_ptr<const ModelAsset> model, Transform* owner) {
    m_model = std::move(model);
    m_owner = owner;
    const size_t n = m_model ? m_model->nodes.size() : 0;
    m_local.assign(n, {});
    m_from.assign(n, {});
    m_pose.assign(n, Mat4{});
    m_attached.assign(n, {});
    m_blend = 0;
    findAttachments();
    rest();
}

// The marks are sized even when there is no owner, because sample and compose index them. The
// upward walk can stop at a marked node, since the walk that marked it went on to its ancestors.
void SkeletonPlayer::findAttachments() {
    const size_t n = m_model ? m_model->nodes.size() : 0;
    m_placesAttachment.assign(n, 0);
    if (!m_model || !m_owner) return;
    for (size_t i = 0; i < n; ++i) {
        Transform* t = m_owner->find(m_model->nodes[i].name);
        m_attached[i] = t ? &t->gameObject() : nullptr;
        // It and the nodes above it (parents come first, so they are marked by now or later).
        for (int k = t ? static_cast<int>(i) : -1; k >= 0 && !m_placesAttachment[static_cast<size_t>(k)];
             k = m_model->nodes[static_cast<size_t>(k)].parent)
            m_placesAttachment[static_cast<size_t>(k)] = 1;
    }
}

void SkeletonPlayer::rest() {
    if (!m_model) return;
    for (size_t i = 0; i < m_local.size(); ++i) {
        const ModelNode& n = m_model->nodes[i];
        m_local[i] = {n.translation, n.rotation, n.scale};
    }
    compose();
    place();
}

void SkeletonPlayer::beginFade(float blend) {
    m_from = m_local;
    m_blend = std::max(blend, 0.0f);
}

void SkeletonPlayer::sample(const AnimClip& clip, float time, bool all) {
    for (const AnimChannel& c : clip.channels) {
        if (c.node < 0 || static_cast<size_t>(c.node) >= m_local.size() || c.times.empty()) continue;
        if (!all && !m_placesAttachment[static_cast<size_t>(c.node)]) continue;
        size_t k = 0;
        float w = 0;
        findKey(c.times, time, k, w);
        // At the last key both ends are the same: with 3 keys and k = 2, next is min(3, 2) = 2.
        const size_t next = std::min(k + 1, c.times.size() - 1);
        Local& l = m_local[static_cast<size_t>(c.node)];
        if (c.path == AnimChannel::Path::Rotation) {
            const float* a = &c.values[k * 4];
            const float* b = &c.values[next * 4];
            l.r = Quat::nlerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, w);
        } else {
            const float* a = &c.values[k * 3];
            const float* b = &c.values[next * 3];
            const Vec3 v = Vec3::lerp({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, w);
            (c.path == AnimChannel::Path::Translation ? l.t : l.s) = v;
        }
    }
}

void SkeletonPlayer::update(const AnimClip* clip, float time, bool loop, float sinceFade) {
    if (!m_model) return;
    const bool all = DynamicMesh::drawn();
    for (size_t i = 0; i < m_local.size(); ++i) {
        if (!all && !m_placesAttachment[i]) continue;
        const ModelNode& n = m_model->nodes[i];
        // Clips need not have a channel for every node, so without this reset a node would keep
        // the previous clip's value.
        m_local[i] = {n.translation, n.rotation, n.scale};
    }
    if (clip) {
        float t = time;
        // With a duration of 2, time 5 gives 1 when looped and 2 when held.
        if (clip->duration > 0)
            t = loop ? std::fmod(std::max(time, 0.0f), clip->duration) : std::min(time, clip->duration);
        sample(*clip, t, all);
    }
    if (m_blend > 0 && sinceFade < m_blend) {
        // With a blend of 0.2 and 0.05 since the fade began, w is 0.25: a quarter new pose, three
        // quarters held.
        const float w = std::clamp(sinceFade / m_blend, 0.0f, 1.0f);
        for (size_t i = 0; i < m_local.size(); ++i) {
            if (!all && !m_placesAttachment[i]) continue;
            Local& l = m_local[i];
            const Local& f = m_from[i];
            l.t = Vec3::lerp(f.t, l.t, w);
            l.r = Quat::nlerp(f.r, l.r, w);
            l.s = Vec3::lerp(f.s, l.s, w);
        }
    }
    compose(all);
    place();
}

void SkeletonPlayer::compose(bool all) {
    const auto& nodes = m_model->nodes;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!all && !m_placesAttachment[i]) continue;
        const Local& l = m_local[i];
        const Mat4 local = Mat4::trs(l.t, l.r, l.s);
        const int p = nodes[i].parent;
        // A parent's matrix is ready only if its index is lower; otherwise the node is treated as
        // a root.
        m_pose[i] = p >= 0 && static_cast<size_t>(p) < i ? m_pose[static_cast<size_t>(p)] * local : local;
    }
}

void SkeletonPlayer::place() {
    for (size_t i = 0; i < m_attached.size(); ++i) {
        GameObject* o = m_attached[i].get();
        if (!o) continue;
        Transform& t = o->transform();
        if (t.parent() != m_owner) continue;  // moved elsewhere (a swallowed model in a hand): not ours now
        // This runs after compose, so child nodes keep their own matrices, and the next compose
        // restores this one.
        if (!o->activeSelf()) {
            // Switched off: the skin of this node shrinks to nothing where the node is.
            const Vec3 at = m_pose[i].translation();
            m_pose[i] = Mat4::zero();
            m_pose[i].m[12] = at.x, m_pose[i].m[13] = at.y, m_pose[i].m[14] = at.z, m_pose[i].m[15] = 1;
            continue;
        }
        t.setLocalPosition(m_pose[i].translation());
        t.setLocalRotation(m_pose[i].rotation());
    }
}

}  // namespace engine
