#pragma once
// Colliders: the shapes of the physics world. A collider is "on" while it is active and enabled
// (onEnable adds it to the world, onDisable removes it; setEnabled(false) switches it off).
//
// Without an enabled Rigidbody on its object a collider is static: it follows its Transform
// (moved before the next step or query, when the Transform changed). With one, the non-trigger
// colliders of that object make up the body's shape (see Rigidbody.h). A trigger collider
// (isTrigger) pushes nothing; it reports onTriggerEnter/onTriggerExit to both objects.
//
// Shapes are built in the object's frame and take its lossyScale into account (spheres by the
// largest axis, capsules by the largest of x and z for the radius and y for the height).
// The setters and refresh() mark the shape for rebuilding, which the next query or step does
// (refresh() is also the way to make a MeshCollider read its meshes again); a plain field write
// (center, size, radius, height, isTrigger, convex) is picked up by the next fixed step, which
// compares every collider's fields with what its shape was built from. Changing isTrigger ends
// the collider's trigger contacts (exit calls).
#include <array>
#include <memory>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
struct PhysicsBody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};

    ~Collider() override;

    /// The enabled Rigidbody of this object that physics uses, or null (static collider).
    Rigidbody* attachedRigidbody() const;
    /// In the physics world (active, enabled and not dropped by Physics::reset).
    bool isInWorld() const { return m_body != nullptr; }
    /// Rebuilds the shape from the current fields (and meshes) before the next step or query.
    void refresh();
    void setTrigger(bool trigger);
    void setCenter(const Vec3& c);
    /// World-space bounds of the shape as the world has it; false when not in the world.
    bool worldBounds(Vec3& min, Vec3& max) const;

    /// Fingerprint of the shape fields; a change rebuilds the shape.
    using ShapeKey = std::array<float, 8>;

protected:
    /// A subclass that overrides these must call them.
    void onEnable() override;
    void onDisable() override;

    /// Builds the shape for an object of world scale `scale`, in the object's rotated and scaled
    /// frame with its origin at `offset` (e.g. scale * center).
    virtual std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, Vec3& offset) const = 0;
    virtual ShapeKey shapeKey() const = 0;

private:
    friend class Physics;
    friend struct PhysicsBody;
    PhysicsBody* m_body = nullptr;  ///< its own body (static, trigger) or its rigid body's
    ShapeKey m_builtKey{};
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    void setSize(const Vec3& s);
    static void describeFields(Fields<BoxCollider>& f);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, Vec3& offset) const override;
    ShapeKey shapeKey() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    void setRadius(float r);
    static void describeFields(Fields<SphereCollider>& f);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, Vec3& offset) const override;
    ShapeKey shapeKey() const override;
};

/// Along the local Y axis; `height` is the full height, caps included (at least 2 * radius).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    void setRadius(float r);
    void setHeight(float h);
    static void describeFields(Fields<CapsuleCollider>& f);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, Vec3& offset) const override;
    ShapeKey shapeKey() const override;
};

/// The box corners of every MeshFilter on its object and below (objects switched off with
/// setActive(false) excluded), in this object's frame: one convex hull when `convex`, else one
/// hull per MeshFilter. Built when switched on; call refresh() after changing the meshes.
class MeshCollider : public Collider {
public:
    bool convex = true;
    static void describeFields(Fields<MeshCollider>& f);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale, Vec3& offset) const override;
    ShapeKey shapeKey() const override;
};

}  // namespace engine
