#pragma once
// The child brain: chases the nearest visible snake, re-aiming every frame, for at most 7 s a
// target; may give up when the target hides or shows; stands still for 1 s after any flip.
#include "characters/BaseAI.h"
#include "core/BindableProperty.h"
#include "core/MyTimer.h"

class BaseControl;
class TestAISpeed;
namespace engine {
class GameObject;
}

class ChildAI : public BaseAI {
public:
    ChildAI();
    ~ChildAI() override;

    MyTimer ChaseTimer{7.0f};
    MyTimer stopTimer{1.0f};
    BindableProperty<BaseControl*> ChaseTarget{nullptr};
    BindableProperty<bool> ChaseHideState{false};
    float baseSpeed = 0.0f;

    engine::bt::Status Chase();
    void DelayToMove() override;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    std::unique_ptr<engine::bt::Node> BuildTree() override;

private:
    void OnChargeObject(engine::GameObject* obj);
    BaseControl* Target() const;
    engine::Ref<BaseControl> m_target;  ///< guards ChaseTarget against a destroyed snake
    TestAISpeed* m_aISpeed = nullptr;
    bool m_listening = false;
};
