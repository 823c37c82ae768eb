#pragma once
// The hunter. Every frame a child probes for furniture in front of it (charging and flipping
// it), bites the first visible snake in range, grows fatter with every snake and swings a
// weapon it picked up for 10 s. The same code runs for the player's child and computer ones.
#include <map>
#include <memory>
#include <vector>

#include "characters/BaseControl.h"
#include "core/MyTimer.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine
class FurnitureTag;

enum class EWeapon { Hammer = 0, BaseBallBar = 1, Wrench = 2 };

class ChildControl : public BaseControl {
public:
    ChildControl();

    // --- scene fields ---
    engine::Ref<engine::GameObject> MouthPosition;

    int ChildIndex = 0;
    float FatValue = 0.0f;
    float tempValue = 0.0f;
    MyTimer HammerTimer{10.0f};

    BindableProperty<EWeapon>& WeapomType();
    BindableProperty<bool>& IsHammer();
    engine::GameObject* Hammer();

    float GetFatValue() const { return FatValue; }
    void SetFatValue(float value);
    void SetChargeState(bool flag);
    void EatSnack(BaseControl* control);
    /// The first furniture collider (layer 1) within `size` of `pos`.
    engine::Collider* CheckCollider(const engine::Vec3& pos, float size);
    bool IsEatAnim() const;
    void EatSmallSnake(engine::GameObject* target) override;
    /// The weapon strike on the parent guard: within 1.2 of a guard whose agent is on, with a
    /// weapon in hand, the guard is dazed 0.4 s later.
    void HitParent();
    static constexpr float kStrikeReach = 1.2f;
    /// A weapon's blow lands this long after the swing.
    static constexpr float kBreakDelay = 0.4f;
    /// Where the charge bar floats.
    engine::Vec3 BarPosition() const;
    /// How fast a charging child turns to the piece (share of the turn a second).
    static constexpr float kFaceRate = 10.0f;
    /// The view's shake at the player's flip.
    static constexpr float kShakeAmplitude = 0.12f, kShakeSeconds = 0.3f;

    static void describeFields(engine::Fields<ChildControl>& f);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void Charge();
    void Lift(FurnitureTag& tag);
    void FaceThePiece(const FurnitureTag& tag);
    /// The flip heard by all, and felt (the view shakes) by the player.
    void FlipFeedback();
    void BiteCheck();
    void OnWeaponChanged();
    void OnHammerChanged();

    std::vector<engine::MeshRenderer*> m_smrs;
    engine::Collider* m_colliders[3] = {};
    SignedTimer m_signedTimer;
    std::unique_ptr<BindableProperty<EWeapon>> m_weapomType;
    std::unique_ptr<BindableProperty<bool>> m_IsHammer;
    std::map<EWeapon, engine::Ref<engine::GameObject>> m_hasWeaponDict;
    engine::Ref<engine::GameObject> m_Hammer;
    engine::Vec3 m_weaponPos{};
    engine::Vec3 m_weapomEuler{};
    bool m_weaponPoseRead = false;
};
