#pragma once
// The snake. It hides by standing inside a furniture piece's hiding volume: its visibility
// sinks towards 0 there and climbs back outside. Extra bites (a pepper, a toilet) show as a
// red body and fire; a thrown snake flies as a physics body until it lands.
#include <cstdint>
#include <string>

#include "characters/BaseControl.h"

namespace engine {
class CapsuleCollider;
class Material;
class NavMeshModifierVolume;
class Rigidbody;
}  // namespace engine

class SnackControl : public BaseControl {
public:
    // --- scene fields ---
    std::string dirtyTex = "Textures/SnakeDirty";

    /// The hiding volume the snake stands in this frame, or none.
    BindableProperty<engine::NavMeshModifierVolume*>& OcclusionLayer() { return m_occlusion; }

    void SetDirtyMat();
    void SetNormalMat();
    void ThrowBefore();
    void BeThrow(const engine::Vec3& force);
    void EatSmallSnake(engine::GameObject* target) override;
    engine::Rigidbody* Rg() const;
    bool isThrowing = false;

    static void describeFields(engine::Fields<SnackControl>& f);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void SetGlow(engine::NavMeshModifierVolume* volume, bool on);

    BindableProperty<engine::NavMeshModifierVolume*> m_occlusion{nullptr};
    engine::Ref<engine::NavMeshModifierVolume> m_glowing;  ///< the piece lit for the player
    engine::Ref<engine::Rigidbody> m_rg;
    engine::Ref<engine::CapsuleCollider> m_coll;
    engine::Ref<engine::GameObject> m_pepperEffect;
    engine::Material* m_mainMaterial = nullptr;  ///< owned by the body's renderer
    engine::Ref<engine::Component> m_mainRenderer;
    std::string m_normalTex;
    double m_throwTime = 0;
};
