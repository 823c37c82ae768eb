#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the parent/child
// tree. A Transform is part of its GameObject (not a separate component).
//
// The world placement is kept, worked out from the parent's the first time it is asked for after
// a change (of this transform or of one above it: a change marks the transforms below as changed
// too, and stops at those already marked).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class GameObject;
class Transform;

/// Told when a transform's world placement may have changed, or its object's layer did: once,
/// until the transform is next read (reading it is how a watcher asks to be told again). A
/// watcher is owned elsewhere and stops watching (Transform::unwatch) before it goes.
class TransformWatcher {
public:
    virtual void transformChanged() = 0;

protected:
    TransformWatcher() = default;
    ~TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = default;
    TransformWatcher& operator=(const TransformWatcher&) = default;

private:
    friend class Transform;
    TransformWatcher* m_nextWatcher = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vec3& p) {
        m_localPosition = p;
        changed();
    }
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quat& q) {
        m_localRotation = q;
        changed();
    }
    Vec3 localEulerAngles() const { return m_localRotation.toEuler(); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(const Vec3& s) {
        m_localScale = s;
        changed();
    }

    Vec3 position() const {
        if (m_stale) refresh();
        return m_position;
    }
    void setPosition(const Vec3& world);
    Quat rotation() const {
        if (m_stale) refresh();
        return m_rotation;
    }
    void setRotation(const Quat& world);
    /// World scale, ignoring rotation (scales multiply down the tree).
    Vec3 lossyScale() const {
        if (m_stale) refresh();
        return m_lossyScale;
    }
    /// Moves on whenever the world placement may have changed since it was last read: a reader
    /// that keeps the number knows whether to read again.
    uint64_t worldVersion() const {
        if (m_stale) refresh();
        return m_version;
    }
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(const Vec3& degrees) { setRotation(Quat::fromEuler(degrees)); }
    /// World-space direction of local +Z.
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }

    Transform* parent() const { return m_parent; }
    /// Re-parents; keeps the local placement (the world placement follows the new parent).
    void setParent(Transform* parent);
    const std::vector<Transform*>& children() const { return m_children; }
    size_t childCount() const { return m_children.size(); }
    Transform* child(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    /// Direct child by name, or a path "a/b/c" of names.
    Transform* find(std::string_view path) const;
    Transform* root();

    /// Starts or stops telling `w` of changes (a watcher watches one transform at a time).
    void watch(TransformWatcher& w);
    void unwatch(TransformWatcher& w);
    /// Tells the watchers that something they read changed (the object's layer).
    void tellWatchers() {
        for (TransformWatcher* w = m_watchers; w; w = w->m_nextWatcher) w->transformChanged();
    }

private:
    friend class GameObject;
    /// This transform and those below it have a new world placement.
    void changed();
    void refresh() const;

    GameObject* m_owner;
    Vec3 m_localPosition{};
    Quat m_localRotation{};
    Vec3 m_localScale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    // The world placement as last worked out; stale: to be worked out again (and so are all the
    // transforms below; a fresh one's parent is fresh).
    mutable Vec3 m_position{};
    mutable Quat m_rotation{};
    mutable Vec3 m_lossyScale{1, 1, 1};
    mutable bool m_stale = true;
    uint64_t m_version = 0;
    TransformWatcher* m_watchers = nullptr;
};

}  // namespace engine
