/*
 * Looks for characters around a guard at set intervals, tells those within the view radius whether
 * they are seen, and builds the visible cone as a mesh. A look gathers colliders in the radius,
 * tests angle and line of sight, then compares the result with the previous look to raise the
 * alarm and log changes. The mesh is built separately in the late update, with rays of its own
 * against the same obstacles. Both bursts of physics queries sync the world once at their start.
 */
#include "characters/FieldOfView.h"

#include "characters/CharacterSounds.h"
#include "characters/MatchContext.h"
#include "core/SoundIds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "characters/BaseControl.h"
#include "engine/log/EventLog.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

using engine::Vec3;

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// A look's rest left over from float sums of frame times does not cost a frame.
constexpr float kLookSlack = 1e-4f;

/// Queries of one burst read the world as synced once at its start: nothing moves in between.
class OneSync {
public:
    // Scopes must not be nested: the destructor turns automatic syncing on whatever it was before,
    // so an inner one would end the outer one's effect early. A copy would do the same, hence the
    // deleted copy operations.
    OneSync() {
        auto& p = engine::Physics::get();
        p.syncTransforms();
        p.setAutoSyncTransforms(false);
    }
    ~OneSync() { engine::Physics::get().setAutoSyncTransforms(true); }
    OneSync(const OneSync&) = delete;
    OneSync& operator=(const OneSync&) = delete;
};
}  // namespace

void FieldOfView::describeFields(engine::Fields<FieldOfView>& f) {
    f.add("viewRadius", &FieldOfView::viewRadius)
        .add("viewAngle", &FieldOfView::viewAngle)
        .add("hasPeripheralVision", &FieldOfView::hasPeripheralVision)
        .add("viewRadiusPeripheralVision", &FieldOfView::viewRadiusPeripheralVision)
        .add("edgeResolveIterations", &FieldOfView::edgeResolveIterations)
        .add("edgeDstThreshold", &FieldOfView::edgeDstThreshold)
        .add("delayBetweenFOVUpdates", &FieldOfView::delayBetweenFOVUpdates)
        .add("targetMask", &FieldOfView::targetMask)
        .add("obstacleMask", &FieldOfView::obstacleMask)
        .add("visualizeFieldOfView", &FieldOfView::visualizeFieldOfView)
        .add("meshResolution", &FieldOfView::meshResolution)
        .add("meshResolutionPeripheralVision", &FieldOfView::meshResolutionPeripheralVision);
}

void FieldOfView::awake() {
    lookTargetList.reserve(kLookBuffer);
    viewMesh = gameObject().getComponent<engine::DynamicMesh>();
    if (!viewMesh) viewMesh = gameObject().addComponent<engine::DynamicMesh>();
    // A renderer already on the node keeps its own material; the colour is set only on one made
    // here.
    if (!gameObject().getComponent<engine::MeshRenderer>()) {
        auto* r = gameObject().addComponent<engine::MeshRenderer>();
        r->material().setColor("_DiffuseColor", {1.0f, 0.92f, 0.4f, 0.35f});
    }
}

// Makes the first update after enabling look at once, whatever was left of the old wait.
void FieldOfView::onEnable() { m_untilLook = 0; }

// The wait is set anew and overshoot is not carried over, so intervals round up to whole frames: a
// delay of 0.2 at 0.03 a frame gives a look every 7 frames, or 0.21 s. A delay of zero or less
// looks every frame.
void FieldOfView::update() {
    if (m_untilLook <= kLookSlack) {
        FindVisibleTargets();
        m_untilLook = std::max(delayBetweenFOVUpdates, 0.0f);
    }
    m_untilLook -= engine::Time::deltaTime();
}

void FieldOfView::lateUpdate() {
    // The cone is only seen: a run that draws nothing does not build it.
    if (engine::DynamicMesh::drawn()) DrawFieldOfView();
}

// Angles run from +z towards +x: 0 gives (0, 0, 1) and 90 gives (1, 0, 0). Heading() uses the same
// convention, which is why a local angle can simply be added to it.
Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool IsAngleGlobal) const {
    if (!IsAngleGlobal) angleInDegrees += Heading();
    const float a = angleInDegrees * kDegToRad;
    return {std::sin(a), 0, std::cos(a)};
}

float FieldOfView::Heading() const {
    const Vec3 f = transform().forward();
    return std::atan2(f.x, f.z) / kDegToRad;
}

void FieldOfView::FindVisibleTargets() {
    ++m_looks;
    lookTargetList.clear();
    OneSync once;
    auto& physics = engine::Physics::get();
    const Vec3 pos = transform().position();
    const Vec3 forward = transform().forward();
    const int n = physics.overlapSphere(pos, viewRadius, targetsInViewRadius, kLookBuffer, targetMask);
    // viewAngle is the full width of the cone: 90 means 45 to either side of forward.
    const float halfAngle = viewAngle / 2;
    for (int i = 0; i < n; ++i) {
        engine::Collider* c = targetsInViewRadius[i];
        engine::GameObject& node = c->gameObject();
        const Vec3 d = node.transform().position() - pos;
        const float r = d.length();
        bool seen = false;
        if (r <= 1e-6f) {
            seen = true;  // standing on the eyes: nothing can be in between
        } else {
            const Vec3 dir = d / r;
            // Rounding can push the dot product just past 1, where acos gives NaN and the
            // comparison below fails; without the clamp a target dead ahead could go unseen.
            const float angle = std::acos(std::clamp(Vec3::dot(forward, dir), -1.0f, 1.0f)) / kDegToRad;
            const bool inCone = angle < halfAngle;
            const bool near = hasPeripheralVision && r < viewRadiusPeripheralVision;
            // The ray stops at the target's distance, so an obstacle behind it does not hide it.
            // It is cast only for targets that pass the angle or the near test.
            if (inCone || near) seen = !physics.raycast(pos, dir, r, obstacleMask, nullptr, false);
        }
        auto* hideable = node.getComponent<BaseControl>();
        if (!hideable) continue;
        if (seen) {
            // Called on each look and not only on a change, so a target in view gets this again
            // and again.
            hideable->OnFOVEnter();
            lookTargetList.emplace_back(&node);
        } else {
            hideable->OnFOVLeave();
        }
    }
    ReportSightings();
}

// Compares this look with the last by object id, which stays comparable after an object is
// destroyed. If the last look saw A and B and this one sees B and C, then C is a new sighting, A
// is lost and B is not reported.
void FieldOfView::ReportSightings() {
    engine::ObjectId now[kLookBuffer];
    const int count = static_cast<int>(lookTargetList.size());
    for (int i = 0; i < count; ++i) now[i] = lookTargetList[static_cast<size_t>(i)].id();
    auto contains = [](const engine::ObjectId* ids, int n, engine::ObjectId id) {
        return std::find(ids, ids + n, id) != ids + n;
    };
    // The guard's shout when its eyes fall on the player's character.
    const MatchContext* match = MatchContext::Existing();
    const BaseControl* player = match ? match->localPlayer() : nullptr;
    for (int i = 0; i < count; ++i)
        if (!contains(m_seenBefore, m_seenBeforeCount, now[i]) && player && now[i] == player->gameObject().id())
            CharacterSounds::Play(SoundIds::Alarm);
    auto& log = engine::EventLog::get();
    if (log.enabled()) {
        const BaseControl* owner = gameObject().getComponentInParent<BaseControl>();
        const std::string& who = owner ? owner->gameObject().name() : gameObject().name();
        // The records of one look by the targets' names: the physics world finds them in an order
        // of its own, which says nothing.
        struct Seen {
            const std::string* name;
            bool seen;
        };
        // Room for the worst case, where a full buffer of new targets replaces a full buffer of
        // old ones.
        Seen changes[2 * kLookBuffer];
        int n = 0;
        // Static because the records keep pointers to names, and this one stands in for a lost
        // target whose object no longer resolves.
        static const std::string kGone = "gone";
        for (int i = 0; i < count; ++i)
            if (!contains(m_seenBefore, m_seenBeforeCount, now[i]))
                if (auto* o = lookTargetList[static_cast<size_t>(i)].get()) changes[n++] = {&o->name(), true};
        for (int i = 0; i < m_seenBeforeCount; ++i)
            if (!contains(now, count, m_seenBefore[i])) {
                auto* o = static_cast<engine::GameObject*>(engine::ObjectRegistry::resolve(m_seenBefore[i]));
                changes[n++] = {o ? &o->name() : &kGone, false};
            }
        // Sightings come before losses, each group by name, which keeps the log's order
        // independent of the physics world's.
        std::stable_sort(changes, changes + n,
                         [](const Seen& a, const Seen& b) { return a.seen != b.seen ? a.seen : *a.name < *b.name; });
        for (int i = 0; i < n; ++i)
            log.write(
                "guard",
                engine::Json{{"op", changes[i].seen ? "see" : "lose"}, {"guard", who}, {"target", *changes[i].name}});
    }
    // Must come last: the alarm and both log loops still need the previous look's ids.
    std::copy(now, now + count, m_seenBefore);
    m_seenBeforeCount = count;
}

// A ray that meets nothing ends at full reach, so the caller gets a usable edge point either way.
ViewCastInfo FieldOfView::ViewCast(float globalAngle, float reach) const {
    const Vec3 pos = transform().position();
    const Vec3 dir = DirFromAngle(globalAngle, true);
    engine::RaycastHit hit;
    if (engine::Physics::get().raycast(pos, dir, reach, obstacleMask, &hit, false))
        return {true, hit.point, hit.distance, globalAngle};
    return {false, pos + dir * reach, reach, globalAngle};
}

void FieldOfView::DrawFieldOfView() {
    if (!viewMesh) return;
    // Cleared before the switch is tested, so turning the cone off leaves an empty mesh and not
    // the last one drawn.
    viewMesh->clear();
    if (!visualizeFieldOfView) return;
    ViewFanSettings s;
    s.heading = Heading();
    s.viewAngle = viewAngle;
    s.viewRadius = viewRadius;
    s.meshResolution = meshResolution;
    s.edgeResolveIterations = edgeResolveIterations;
    s.edgeDstThreshold = edgeDstThreshold;
    s.peripheral = hasPeripheralVision;
    s.peripheralRadius = viewRadiusPeripheralVision;
    s.peripheralSteps = meshResolutionPeripheralVision;
    {
        OneSync once;
        BuildViewFan(
            s, [this](float angle, float reach) { return ViewCast(angle, reach); }, m_viewPoints);
    }
    // The fan in the node's own space, the node itself its first vertex.
    const engine::Transform& t = transform();
    const engine::Quat back = t.rotation().inverse();
    const Vec3 pos = t.position(), scale = t.lossyScale();
    // An axis scaled to nearly zero gives 0 instead of a division that blows up.
    auto inv = [](float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 0.0f; };
    const Vec3 k{inv(scale.x), inv(scale.y), inv(scale.z)};
    viewMesh->vertices.emplace_back();
    // Undoes the node's transform in reverse: position, then rotation, then scale. With a scale of
    // 2, a point 4 ahead is stored at 2 and is drawn at 4 again.
    for (const Vec3& p : m_viewPoints) viewMesh->vertices.push_back(Vec3::scale(back.rotate(p - pos), k));
    const int vertexCount = static_cast<int>(viewMesh->vertices.size());
    // Triangles fan out from vertex 0: 5 vertices give (0,1,2), (0,2,3) and (0,3,4). The count is
    // signed, so with fewer than 3 vertices the loop does not run. Indices are 16-bit, which
    // bounds the number of view points.
    for (int i = 0; i < vertexCount - 2; ++i) {
        viewMesh->indices.push_back(0);
        viewMesh->indices.push_back(static_cast<uint16_t>(i + 1));
        viewMesh->indices.push_back(static_cast<uint16_t>(i + 2));
    }
}
