#pragma once
// On the first child of a furniture piece, with the piece's hiding volume. While enabled the
// tag registers the piece's meshes and volume as walkable-mesh sources and the volume as a
// hiding volume; a chargeable piece (volume area 3) gets a collider and the furniture layer.
// It gathers the charge time of whoever works on it; the charger then flips it: a push as a
// physics body, out of every registry, its collider off after 2 s, gone after 4 s.
#include <optional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Routine.h"

namespace engine {
class Collider;
class MeshFilter;
class NavMeshModifierVolume;
class Rigidbody;
struct NavBuildInput;
}  // namespace engine

class FurnitureTag : public engine::Component {
public:
    // --- scene fields ---
    float MaxTimer = 1.2f;
    int TargetLayer = 1;
    float Mass = 1.0f;

    /// Charge time gathered so far; never reset.
    float timer = 0.0f;

    /// One frame of charging; the charge ratio. A disabled tag gathers nothing and returns 0.
    float OnUpdateTime(engine::Transform* target);
    bool IsAtTime() const { return timer >= MaxTimer; }
    /// The flip: pushes the piece once, unregisters the tag and starts the shutdown.
    engine::Rigidbody* AddForce(const engine::Vec3& force);

    engine::NavMeshModifierVolume* nmmv();
    engine::NavMeshModifierVolume* volumes() const { return m_volumes; }
    engine::GameObject* parent() const { return m_parent; }
    /// Children can charge and flip the piece (its volume is of the chargeable area).
    bool IsChargeable() const { return m_coll != nullptr; }
    /// The tag of a registered volume (on the same object), or null.
    static FurnitureTag* OfVolume(engine::NavMeshModifierVolume* volume);

    // --- class-wide registries: an entry is present exactly while its tag is enabled ---
    // The run's registries, kept only by the pieces as they are enabled and disabled.
    static const std::vector<engine::MeshFilter*>& m_Meshes();
    static const std::vector<engine::NavMeshModifierVolume*>& VolumeModifiers();
    static const std::vector<engine::NavMeshModifierVolume*>& collList();

    /// The first registered volume (area type not 1) whose box holds `pos` on x and z, or none.
    static engine::NavMeshModifierVolume* IsInVolumeRange(const engine::Vec3& pos);
    /// The position of the nearest hiding volume (earlier wins a tie), or none.
    static std::optional<engine::Vec3> FindNearCollPosition(const engine::Vec3& pos);
    /// The nearest hiding volume farther than `min` from `pos`, or none.
    static std::optional<engine::Vec3> FindGreaterCollPosition(const engine::Vec3& pos, float min);
    /// The registered meshes and volumes as walkable-mesh sources (rotated and scaled in full).
    static void Collect(engine::NavBuildInput& input);

    static void describeFields(engine::Fields<FurnitureTag>& f);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine Shutdown();

    std::vector<engine::MeshFilter*> m_mf;
    engine::NavMeshModifierVolume* m_volumes = nullptr;
    engine::NavMeshModifierVolume* m_nmmv = nullptr;
    bool m_nmmvLooked = false;
    engine::GameObject* m_parent = nullptr;
    engine::Collider* m_coll = nullptr;
    engine::Rigidbody* m_rigi = nullptr;
};
