/*
 * Keeps the links between transforms and caches each one's world position, rotation and scale. A
 * change marks the transform and everything below it stale and tells its watchers; refresh works
 * the cached values out again from the parent's.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

void Transform::changed() {
    // Those already stale have stale transforms below them: nothing further to mark.
    if (m_stale) return;
    // Version and watchers react to the step from fresh to stale, so several changes before the
    // next refresh count as one.
    m_stale = true;
    ++m_version;
    tellWatchers();
    for (Transform* c : m_children) c->changed();
}

// The link is stored in the watcher itself, so a watcher can be on only one list, once.
void Transform::watch(TransformWatcher& w) {
    w.m_nextWatcher = m_watchers;
    m_watchers = &w;
}

void Transform::unwatch(TransformWatcher& w) {
    // Walks the links rather than the watchers, so the first needs no special case. An unlisted
    // watcher changes nothing.
    for (TransformWatcher** at = &m_watchers; *at; at = &(*at)->m_nextWatcher)
        if (*at == &w) {
            *at = w.m_nextWatcher;
            w.m_nextWatcher = nullptr;
            return;
        }
}

void Transform::refresh() const {
    // The same arithmetic, in the same order, as working it out up the tree every time.
    if (!m_parent) {
        m_position = m_localPosition;
        m_rotation = m_localRotation;
        m_lossyScale = m_localScale;
    } else {
        const Vec3 parentScale = m_parent->lossyScale();
        // With an unrotated parent at x 10 and scale 2, local x 1 gives world x 12.
        m_position = m_parent->position() + m_parent->rotation().rotate(Vec3::scale(parentScale, m_localPosition));
        m_rotation = m_parent->rotation() * m_localRotation;
        m_lossyScale = Vec3::scale(parentScale, m_localScale);
    }
    m_stale = false;
}

void Transform::setPosition(const Vec3& world) {
    if (!m_parent) {
        setLocalPosition(world);
        return;
    }
    Vec3 rel = m_parent->rotation().inverse().rotate(world - m_parent->position());
    Vec3 s = m_parent->lossyScale();
    // A parent axis scaled to zero cannot be undone; dividing by 1 avoids infinities.
    auto safe = [](float v) { return v == 0.0f ? 1.0f : v; };
    setLocalPosition({rel.x / safe(s.x), rel.y / safe(s.y), rel.z / safe(s.z)});
}

void Transform::setRotation(const Quat& world) {
    setLocalRotation(m_parent ? m_parent->rotation().inverse() * world : world);
}

// Local values are kept, so the object moves in the world when the parents differ.
void Transform::setParent(Transform* parent) {
    if (parent == m_parent || parent == this) return;
    for (Transform* p = parent; p; p = p->m_parent)
        if (p == this) return;  // would make a cycle
    if (m_parent) {
        auto& c = m_parent->m_children;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    changed();
    // Comes last, so that the owner sees both child lists updated.
    m_owner->onParentChanged();
}

// Takes the first child matching each part and does not go back to try a second one of the same
// name. An empty path gives this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->m_children) {
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

}  // namespace engine
