/*
 * Turns collider fields into Bullet shapes and tells the physics world when a collider comes, goes
 * or changes. The world calls createShape() while building a body and gets back a shape centred on
 * its own origin, plus the offset that puts it in the object's frame. Setters write a field and
 * then refresh(); a field written directly is noticed because shapeKey() no longer equals
 * m_builtKey. m_body links a collider to its body and is null outside the world. Sizes drop the
 * sign of a mirrored scale, while offsets keep it.
 */
#include "engine/physics/Collider.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

constexpr float kMargin = 0.04f;  // Bullet's default collision margin
// Floor for half extents and radii, so that a zero size or scale still gives Bullet a shape with
// some volume.
constexpr float kMinExtent = 1e-3f;

Vec3 absOf(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

/// A box with its outer faces exactly at `half` (the margin is taken from inside).
std::unique_ptr<btCollisionShape> makeBox(Vec3 half) {
    half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Half the thinnest side caps the margin, so the box core inside it keeps a positive size. A
    // half extent of 0.05 gives min(0.04, 0.025) = 0.025.
    box->setMargin(std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

/// A convex hull whose faces lie on the points' hull: the hull is shrunk by the margin first,
/// and the margin grows it back.
std::unique_ptr<btCollisionShape> makeHull(const std::vector<btVector3>& points) {
    btConvexHullComputer hc;
    // Needs at least one point. The last argument limits the shrink to a quarter of the hull's
    // inner radius: a cube of half extent 0.1 shrinks by 0.025, not 0.04. The result is the amount
    // really applied, which is why it becomes the margin below.
    btScalar shrink = hc.compute(&points[0].x(), sizeof(btVector3), static_cast<int>(points.size()), kMargin, 0.25f);
    if (shrink > 0 && hc.vertices.size() >= 4) {
        auto hull = std::make_unique<btConvexHullShape>(&hc.vertices[0].x(), hc.vertices.size(), sizeof(btVector3));
        hull->setMargin(shrink);
        return hull;
    }
    // Flat or degenerate: the raw points with a thin margin.
    auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()), sizeof(btVector3));
    hull->setMargin(kMinExtent);
    return hull;
}

// Bounds of the half-open range [from, to). The first point seeds both corners, so the range must
// not be empty.
void boundsOf(const std::vector<btVector3>& pts, size_t from, size_t to, btVector3& mn, btVector3& mx) {
    mn = mx = pts[from];
    for (size_t i = from + 1; i < to; ++i) {
        mn.setMin(pts[i]);
        mx.setMax(pts[i]);
    }
}

/// A compound that owns its children.
struct OwningCompound : btCompoundShape {
    using btCompoundShape::btCompoundShape;
    // Bullet's compound keeps plain pointers to its children, so they must live as long as it
    // does.
    std::vector<std::unique_ptr<btCollisionShape>> parts;
};

// Depth first, an object before its children. createShape() relies on the order staying fixed: the
// corners of mesh m are found again at index m * 8. The starting object's own active flag is not
// tested, only those below it.
void collectMeshes(const Transform& t, std::vector<const MeshFilter*>& out) {
    for (auto& c : t.gameObject().components())
        if (auto* m = dynamic_cast<const MeshFilter*>(c.get())) out.push_back(m);
    for (const Transform* child : t.children())
        if (child->gameObject().activeSelf() && !child->gameObject().isDestroying()) collectMeshes(*child, out);
}

}  // namespace

// --- Collider -------------------------------------------------------------------------------

Collider::~Collider() {
    // Destroyed without onDisable (process exit): leave the world quietly, if it is still there.
    if (Physics::alive()) Physics::get().m->removeCollider(*this, false);
}

void Collider::onEnable() { Physics::get().m->addCollider(*this); }
void Collider::onDisable() { Physics::get().m->removeCollider(*this, true); }

Rigidbody* Collider::attachedRigidbody() const {
    if (!m_body) return nullptr;
    if (m_body->isRigid()) return m_body->rigidbody;
    // A trigger has a body of its own, so its m_body does not lead to the Rigidbody; the object's
    // components are searched instead.
    PhysicsBody* b = Physics::get().m->rigidBodyOf(gameObject());  // a trigger on a body's object
    return b ? b->rigidbody : nullptr;
}

void Collider::refresh() { Physics::get().m->refreshCollider(*this); }

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    refresh();
}

void Collider::setCenter(const Vec3& c) {
    center = c;
    refresh();
}

bool Collider::worldBounds(Vec3& min, Vec3& max) const {
    if (!m_body) return false;
    // Brings pending moves and rebuilds into the world first. That can run trigger callbacks and
    // replace the body, so m_body is read after it and tested again.
    Physics::get().m->sync();
    PhysicsBody* b = m_body;
    if (!b || !b->obj) return false;
    const btCollisionObject* o = b->obj.get();
    btVector3 mn, mx;
    const btCollisionShape* shape = o->getCollisionShape();
    if (b->isRigid() && shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        auto it = std::find(b->children.begin(), b->children.end(), this);
        int i = static_cast<int>(it - b->children.begin());
        if (it == b->children.end() || i >= compound->getNumChildShapes()) return false;
        compound->getChildShape(i)->getAabb(o->getWorldTransform() * compound->getChildTransform(i), mn, mx);
    } else {
        shape->getAabb(o->getWorldTransform(), mn, mx);
    }
    min = fromBt(mn);
    max = fromBt(mx);
    return true;
}

// --- BoxCollider ------------------------------------------------------------------------------

void BoxCollider::setSize(const Vec3& s) {
    size = s;
    refresh();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const Vec3& scale, Vec3& offset) const {
    // The sign of the scale matters here but not for the size. With size.x 2, center.x 1 and
    // scale.x -3 the half extent is 3 and the offset is -3.
    offset = Vec3::scale(scale, center);
    return makeBox(Vec3::scale(absOf(size), absOf(scale)) * 0.5f);
}

// Unused slots stay zero so that they compare equal. Scale and isTrigger are left out because
// syncBody() compares those on its own.
Collider::ShapeKey BoxCollider::shapeKey() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

void BoxCollider::describeFields(Fields<BoxCollider>& f) {
    f.add("isTrigger", &BoxCollider::isTrigger).add("center", &BoxCollider::center).add("size", &BoxCollider::size);
}

// --- SphereCollider ---------------------------------------------------------------------------

void SphereCollider::setRadius(float r) {
    radius = r;
    refresh();
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const Vec3& scale, Vec3& offset) const {
    offset = Vec3::scale(scale, center);
    Vec3 s = absOf(scale);
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 2, -3) becomes
    // 1.5.
    float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
}

Collider::ShapeKey SphereCollider::shapeKey() const { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }

void SphereCollider::describeFields(Fields<SphereCollider>& f) {
    f.add("isTrigger", &SphereCollider::isTrigger)
        .add("center", &SphereCollider::center)
        .add("radius", &SphereCollider::radius);
}

// --- CapsuleCollider --------------------------------------------------------------------------

void CapsuleCollider::setRadius(float r) {
    radius = r;
    refresh();
}

void CapsuleCollider::setHeight(float h) {
    height = h;
    refresh();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const Vec3& scale, Vec3& offset) const {
    offset = Vec3::scale(scale, center);
    Vec3 s = absOf(scale);
    float r = std::max(std::fabs(radius) * std::max(s.x, s.z), kMinExtent);
    float h = std::fabs(height) * s.y;
    // Bullet wants the length of the cylinder without the caps. Radius 0.5 and height 2 give 1; a
    // height below the diameter gives 0, which leaves a sphere.
    return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
}

Collider::ShapeKey CapsuleCollider::shapeKey() const { return {center.x, center.y, center.z, radius, height, 0, 0, 0}; }

void CapsuleCollider::describeFields(Fields<CapsuleCollider>& f) {
    f.add("isTrigger", &CapsuleCollider::isTrigger)
        .add("center", &CapsuleCollider::center)
        .add("radius", &CapsuleCollider::radius)
        .add("height", &CapsuleCollider::height);
}

// --- MeshCollider -----------------------------------------------------------------------------

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const Vec3& scale, Vec3& offset) const {
    const Transform& t = transform();
    const Vec3 origin = t.position();
    // Only position and rotation are undone. The corners come in world space with the scale
    // already in them, so scaling them again would count it twice.
    const Quat toLocal = t.rotation().inverse();
    std::vector<const MeshFilter*> meshes;
    collectMeshes(t, meshes);
    // Every mesh's corners in this object's rotated (and scaled) frame.
    std::vector<btVector3> pts;
    pts.reserve(meshes.size() * 8);
    for (const MeshFilter* mf : meshes)
        for (const Vec3& p : mf->worldCorners()) pts.push_back(toBt(toLocal.rotate(p - origin)));
    if (pts.empty()) {
        log::warning("object '" + gameObject().name() + "': MeshCollider without a MeshFilter; using a unit box");
        offset = Vec3::scale(scale, center);
        return makeBox(absOf(scale) * 0.5f);
    }
    btVector3 mn, mx;
    boundsOf(pts, 0, pts.size(), mn, mx);
    const btVector3 mid = (mn + mx) * 0.5f;
    // The points are moved so that the middle of their bounds is the shape's origin, and the
    // offset carries that shift. The center field is added on top, scaled because it is in
    // unscaled local units.
    offset = fromBt(mid) + Vec3::scale(scale, center);
    if (convex || meshes.size() == 1) {
        for (auto& p : pts) p -= mid;
        return makeHull(pts);
    }
    auto compound = std::make_unique<OwningCompound>(true, static_cast<int>(meshes.size()));
    std::vector<btVector3> part(8);
    for (size_t m = 0; m < meshes.size(); ++m) {
        btVector3 pmn, pmx;
        boundsOf(pts, m * 8, m * 8 + 8, pmn, pmx);
        btVector3 pmid = (pmn + pmx) * 0.5f;
        // Each hull is centred on its own bounds, then set at pmid - mid within the compound, so
        // the parts keep their places relative to each other.
        for (size_t i = 0; i < 8; ++i) part[i] = pts[m * 8 + i] - pmid;
        compound->parts.push_back(makeHull(part));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), pmid - mid), compound->parts.back().get());
    }
    return compound;
}

// The meshes are not part of the key, so a changed mesh goes unnoticed until refresh() marks the
// body.
Collider::ShapeKey MeshCollider::shapeKey() const {
    return {center.x, center.y, center.z, convex ? 1.0f : 0.0f, 0, 0, 0, 0};
}

void MeshCollider::describeFields(Fields<MeshCollider>& f) {
    f.add("isTrigger", &MeshCollider::isTrigger)
        .add("center", &MeshCollider::center)
        .add("convex", &MeshCollider::convex);
}

}  // namespace engine
