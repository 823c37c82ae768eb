#pragma once
// What the two hunters of the child side, a child and an animal, do alike: the charge bar they
// are counted for, the fatness that chases what they ate, the furniture probe, the state of
// eating that holds their agent, the piece tipped over at the end of a charge, and the snake's
// model carried in the hand while it is swallowed. Each keeps its own reach, timing and what
// it does with a weapon, a breakable piece or a long snake.
#include <vector>

#include "characters/BaseControl.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine
class FurnitureTag;

class HunterControl : public BaseControl {
public:
    // --- scene fields ---
    engine::Ref<engine::GameObject> MouthPosition;

    int ChildIndex = 0;
    float FatValue = 0.0f;
    float tempValue = 0.0f;

    float GetFatValue() const { return FatValue; }
    void SetFatValue(float value);
    void SetChargeState(bool flag);
    /// The first furniture collider (layer 1) within `size` of `pos`.
    engine::Collider* CheckCollider(const engine::Vec3& pos, float size);
    bool IsEatAnim() const;
    /// Where the charge bar floats.
    engine::Vec3 BarPosition() const;

    template <class T>
    static void describeFields(engine::Fields<T>& f) {
        BaseControl::describeFields(f);
        f.add("MouthPosition", &HunterControl::MouthPosition).add("FatValue", &HunterControl::FatValue);
    }

protected:
    /// The skinned meshes that show the fatness, and the charge state told to the bar.
    void awake() override;
    /// Numbered among the match's non-snake characters.
    void start() override;
    /// The fatness shown chases the fatness eaten (frame time x 5).
    void ShowFatness(float dt);
    /// Entering the "Eat" state takes the agent away, leaving it gives it back.
    void WatchEating();
    /// The charge is complete: everyone is told, the hunter kicks, the piece goes over 0.15 s
    /// later and nobody charges it again; the hunter walks again after eatTime.
    void TipOver(FurnitureTag& tag);
    /// Between the news of the flip and the kick (the child's feedback).
    virtual void OnTippingOver() {}
    /// The swallowed snake's model in the hand, back under the snake after eatTime.
    void CarryModel(BaseControl& snake, engine::Transform* model);

private:
    std::vector<engine::MeshRenderer*> m_smrs;
    engine::Collider* m_colliders[3] = {};
    SignedTimer m_signedTimer;
};
