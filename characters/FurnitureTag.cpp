/*
 * Keeps the run's lists of furniture meshes, volumes and hiding volumes, and answers position
 * queries and the walkable-mesh build from them. awake gathers what a tag owns, onEnable enters it
 * in the lists and onDisable takes it out, so awake has to come first. A flip goes through
 * AddForce, which readies the body, starts Shutdown and disables the tag; the disabling is what
 * removes the piece from the lists.
 */
#include "characters/FurnitureTag.h"

#include <algorithm>
#include <functional>

#include "core/RunState.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

using engine::Vec3;

namespace {
constexpr int kNotWalkable = 1;
constexpr int kChargeable = 3;

struct FurnitureRun {
    std::vector<engine::MeshFilter*> meshes;
    std::vector<engine::NavMeshModifierVolume*> volumes;
    std::vector<engine::NavMeshModifierVolume*> hiding;
};
FurnitureRun& Run() { return RunState::get<FurnitureRun>(); }
}  // namespace

const std::vector<engine::MeshFilter*>& FurnitureTag::m_Meshes() { return Run().meshes; }
const std::vector<engine::NavMeshModifierVolume*>& FurnitureTag::VolumeModifiers() { return Run().volumes; }
const std::vector<engine::NavMeshModifierVolume*>& FurnitureTag::collList() { return Run().hiding; }

void FurnitureTag::awake() {
    m_mf.clear();
    gameObject().getComponentsInChildren(m_mf);
    m_volumes = gameObject().getComponent<engine::NavMeshModifierVolume>();
    // Only this branch sets m_coll, and IsChargeable tests just that pointer. The collider is
    // looked up or made on the parent, the same object that AddForce later gives the body.
    if (m_volumes && m_volumes->area == kChargeable) {
        engine::Transform* p = transform().parent();
        m_parent = p ? &p->gameObject() : nullptr;
        if (m_parent) {
            m_coll = m_parent->getComponent<engine::Collider>();
            if (!m_coll) {
                auto* mc = m_parent->addComponent<engine::MeshCollider>();
                mc->convex = true;
                m_coll = mc;
            }
            m_parent->setLayer(TargetLayer);
        }
    }
}

FurnitureTag* FurnitureTag::OfVolume(engine::NavMeshModifierVolume* volume) {
    return volume ? volume->gameObject().getComponent<FurnitureTag>() : nullptr;
}

engine::NavMeshModifierVolume* FurnitureTag::nmmv() {
    // The flag separates "not looked yet" from "looked and found none", so a tag without a volume
    // does not search again. onDisable and Shutdown read m_nmmv directly, relying on onEnable
    // having come through here.
    if (!m_nmmvLooked) {
        m_nmmv = gameObject().getComponent<engine::NavMeshModifierVolume>();
        m_nmmvLooked = true;
    }
    return m_nmmv;
}

void FurnitureTag::onEnable() {
    FurnitureRun& run = Run();
    for (auto* m : m_mf) run.meshes.push_back(m);
    if (m_volumes) run.volumes.push_back(m_volumes);
    auto* hide = nmmv();
    // A volume of area 1 is kept out of the hiding list though it stays in the volume list; the
    // search keeps a volume from being entered twice.
    if (hide && hide->area != kNotWalkable && std::find(run.hiding.begin(), run.hiding.end(), hide) == run.hiding.end())
        run.hiding.push_back(hide);
}

void FurnitureTag::onDisable() {
    FurnitureRun& run = Run();
    for (auto* m : m_mf) std::erase(run.meshes, m);
    if (m_volumes) std::erase(run.volumes, m_volumes);
    if (m_nmmv) std::erase(run.hiding, m_nmmv);
}

float FurnitureTag::OnUpdateTime(engine::Transform*) {
    if (!isActiveAndEnabled()) return 0.0f;
    timer += engine::Time::deltaTime();
    // With MaxTimer 1.2, 0.6 s gathered gives 0.5. The ratio is not capped: 1.5 s gives 1.25.
    return timer / MaxTimer;
}

engine::Rigidbody* FurnitureTag::AddForce(const Vec3& force) {
    gameObject().setLayer(0);
    // m_rigi also marks that the flip has begun: a second call pushes the same body again but
    // starts no second Shutdown.
    if (!m_rigi) {
        engine::GameObject* piece = m_parent ? m_parent : &gameObject();
        m_rigi = piece->getComponent<engine::Rigidbody>();
        if (!m_rigi) m_rigi = piece->addComponent<engine::Rigidbody>();
        m_rigi->setMass(Mass);
        m_rigi->setKinematic(false);
        engine::Routines::get().start(this, Shutdown());
    }
    m_rigi->addForce(force);
    setEnabled(false);
    return m_rigi;
}

engine::Routine FurnitureTag::Shutdown() {
    // Erasing an entry that is already gone changes nothing, so it does not matter whether
    // onDisable has removed it before.
    if (m_nmmv) std::erase(Run().hiding, m_nmmv);
    co_await engine::WaitForSeconds{2.0f};
    // A piece that is not chargeable has no collider of its own to switch off.
    if (m_coll) m_coll->setEnabled(false);
    co_await engine::WaitForSeconds{2.0f};
    // Four seconds after the start, the object that carries the body is switched off: the parent
    // if there is one, else the tag's own.
    if (m_rigi) m_rigi->gameObject().setActive(false);
}

engine::NavMeshModifierVolume* FurnitureTag::IsInVolumeRange(const Vec3& pos) {
    for (auto* v : VolumeModifiers()) {
        if (v->area == kNotWalkable) continue;
        const engine::Transform& n = v->transform();
        Vec3 c = n.position() + v->center;
        Vec3 s = n.lossyScale();
        // Half sizes: size 2 at scale 1.5 reaches 1.5 to either side of the centre. A point
        // exactly on the border counts as inside.
        float hx = v->size.x * s.x / 2.0f, hz = v->size.z * s.z / 2.0f;
        if (pos.x >= c.x - hx && pos.x <= c.x + hx && pos.z >= c.z - hz && pos.z <= c.z + hz) return v;
    }
    return nullptr;
}

namespace {
std::optional<Vec3> Nearest(const Vec3& pos, float min, bool useMin) {
    std::optional<Vec3> best;
    float bestD = 0;
    for (auto* v : FurnitureTag::collList()) {
        Vec3 p = v->transform().position();
        float d = Vec3::distance(pos, p);
        // A volume at exactly `min` is refused: of distances 1, 3 and 5 with min 3, the one at 5
        // is returned. Without useMin a volume at distance 0 counts too.
        if (useMin && !(d > min)) continue;
        if (!best || d < bestD) {
            best = p;
            bestD = d;
        }
    }
    return best;
}
}  // namespace

std::optional<Vec3> FurnitureTag::FindNearCollPosition(const Vec3& pos) { return Nearest(pos, 0, false); }
std::optional<Vec3> FurnitureTag::FindGreaterCollPosition(const Vec3& pos, float min) {
    return Nearest(pos, min, true);
}

namespace {
// A box of `size` centred at `center` in a node's space, in world space: rotated and scaled in full.
engine::NavSourceBox WorldBox(const engine::Transform& t, const Vec3& center, const Vec3& size) {
    // The centre is scaled before it is rotated, since it is given in the node's own axes. The
    // half sizes take absolute values, so a mirrored node still gets a positive box: size 2 at
    // scale -1.5 gives 1.5.
    Vec3 s = t.lossyScale();
    Vec3 half{std::abs(size.x * s.x) / 2, std::abs(size.y * s.y) / 2, std::abs(size.z * s.z) / 2};
    return {t.position() + t.rotation().rotate(Vec3::scale(center, s)), half, t.rotation()};
}
}  // namespace

void FurnitureTag::Collect(engine::NavBuildInput& input) {
    for (auto* m : m_Meshes()) input.meshes.push_back(WorldBox(m->transform(), m->center, m->size));
    for (auto* v : VolumeModifiers()) {
        engine::NavSourceBox b = WorldBox(v->transform(), v->center, v->size);
        input.modifiers.push_back({b.center, b.halfExtents, b.rotation, v->area});
    }
}

void FurnitureTag::describeFields(engine::Fields<FurnitureTag>& f) {
    f.add("MaxTimer", &FurnitureTag::MaxTimer)
        .add("TargetLayer", &FurnitureTag::TargetLayer)
        .add("Mass", &FurnitureTag::Mass);
}
