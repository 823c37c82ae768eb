#pragma once
// The parent guard's eyes: a node below the guard whose forward is the centre of a cone. Every
// `delayBetweenFOVUpdates` seconds, while its object is active, it looks: up to 10 colliders on
// the target layers within reach, each seen when it lies inside the cone (or close by, with
// peripheral vision) and no obstacle stands on the straight line to it. Hidden snakes are
// seen too: only obstacles block sight. After every frame it draws the cone on the floor as a
// fan cut off by the obstacles (see ViewCone.h).
#include <cstdint>
#include <vector>

#include "characters/ViewCone.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Collider;
class DynamicMesh;
}  // namespace engine

class FieldOfView : public engine::Component {
public:
    static constexpr int kLookBuffer = 10;

    // --- scene fields ---
    float viewRadius = 50.0f;
    float viewAngle = 90.0f;
    bool hasPeripheralVision = false;
    float viewRadiusPeripheralVision = 10.0f;
    int edgeResolveIterations = 1;
    float edgeDstThreshold = 0.0f;
    float delayBetweenFOVUpdates = 0.2f;
    /// Layers of the characters that can be seen (a bit a layer).
    uint32_t targetMask = 0;
    /// Layers that block sight.
    uint32_t obstacleMask = 0;
    bool visualizeFieldOfView = true;
    float meshResolution = 1.0f;
    int meshResolutionPeripheralVision = 10;

    /// The characters seen at the last look, in the order their colliders were found.
    std::vector<engine::Ref<engine::GameObject>> lookTargetList;

    /// (sin a, 0, cos a); the node's own heading is added unless the angle is global.
    engine::Vec3 DirFromAngle(float angleInDegrees, bool IsAngleGlobal) const;
    /// One look (the routine's step); tests call it directly.
    void FindVisibleTargets();
    /// Rebuilds the drawn cone (after every frame while visualizeFieldOfView).
    void DrawFieldOfView();
    /// Looks taken so far.
    int LookCount() const { return m_looks; }
    /// The outline of the last drawn cone, world space.
    const std::vector<engine::Vec3>& ViewPoints() const { return m_viewPoints; }

    static void describeFields(engine::Fields<FieldOfView>& f);

protected:
    void awake() override;
    void onEnable() override;
    void update() override;
    void lateUpdate() override;

private:
    float Heading() const;
    ViewCastInfo ViewCast(float globalAngle, float reach) const;
    void ReportSightings();

    engine::Collider* targetsInViewRadius[kLookBuffer] = {};
    float m_untilLook = 0;
    int m_looks = 0;
    std::vector<engine::Vec3> m_viewPoints;
    engine::DynamicMesh* viewMesh = nullptr;  ///< on this object, or made at creation
    /// Who was seen at the look before, to log a sighting once.
    engine::ObjectId m_seenBefore[kLookBuffer] = {};
    int m_seenBeforeCount = 0;
};
