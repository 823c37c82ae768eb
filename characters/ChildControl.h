#pragma once
// The hunter. Every frame a child probes for furniture in front of it (charging and flipping
// it), bites the first visible snake in range, grows fatter with every snake and swings a
// weapon it picked up for 10 s. The same code runs for the player's child and computer ones.
#include <map>
#include <memory>
#include <vector>

#include "characters/HunterControl.h"
#include "core/MyTimer.h"

class FurnitureTag;

enum class EWeapon { Hammer = 0, BaseBallBar = 1, Wrench = 2 };

class ChildControl : public HunterControl {
public:
    ChildControl();

    MyTimer HammerTimer{10.0f};

    BindableProperty<EWeapon>& WeapomType();
    BindableProperty<bool>& IsHammer();
    engine::GameObject* Hammer();

    void EatSnack(BaseControl* control);
    void EatSmallSnake(engine::GameObject* target) override;
    /// The weapon strike on the parent guard: within 1.2 of a guard whose agent is on, with a
    /// weapon in hand, the guard is dazed 0.4 s later.
    void HitParent();
    static constexpr float kStrikeReach = 1.2f;
    /// A weapon's blow lands this long after the swing.
    static constexpr float kBreakDelay = 0.4f;
    /// How fast a charging child turns to the piece (share of the turn a second).
    static constexpr float kFaceRate = 10.0f;
    /// The view's shake at the player's flip.
    static constexpr float kShakeAmplitude = 0.12f, kShakeSeconds = 0.3f;

    static void describeFields(engine::Fields<ChildControl>& f);

protected:
    void awake() override;
    void update() override;
    void OnTippingOver() override { FlipFeedback(); }

private:
    void Charge();
    void Lift(FurnitureTag& tag);
    void FaceThePiece(const FurnitureTag& tag);
    /// The flip heard by all, and felt (the view shakes) by the player.
    void FlipFeedback();
    void BiteCheck();
    void OnWeaponChanged();
    void OnHammerChanged();

    std::unique_ptr<BindableProperty<EWeapon>> m_weapomType;
    std::unique_ptr<BindableProperty<bool>> m_IsHammer;
    std::map<EWeapon, engine::Ref<engine::GameObject>> m_hasWeaponDict;
    engine::Ref<engine::GameObject> m_Hammer;
    engine::Vec3 m_weaponPos{};
    engine::Vec3 m_weapomEuler{};
    bool m_weaponPoseRead = false;
};
