#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the parent/child
// tree. A Transform is part of its GameObject (not a separate component).
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vec3& p) { m_localPosition = p; }
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quat& q) { m_localRotation = q; }
    Vec3 localEulerAngles() const { return m_localRotation.toEuler(); }
    void setLocalEulerAngles(const Vec3& degrees) { m_localRotation = Quat::fromEuler(degrees); }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(const Vec3& s) { m_localScale = s; }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    /// World scale, ignoring rotation (scales multiply down the tree).
    Vec3 lossyScale() const;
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

private:
    friend class GameObject;
    GameObject* m_owner;
    Vec3 m_localPosition{};
    Quat m_localRotation{};
    Vec3 m_localScale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

}  // namespace engine
