/*
 * Shared behaviour of the hunters: easing the shown fatness, holding the agent during the eating
 * state, tipping furniture over and carrying a swallowed snake's model. Changes of the charge
 * state go out as messages from a handler hooked up in awake. TipOver and CarryModel act at once
 * and leave their second half to delayed calls, which hold references and check them before use.
 */
#include "characters/HunterControl.h"

#include <algorithm>

#include "characters/FurnitureTag.h"
#include "characters/MatchContext.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/anim/Animator.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/DelayedCalls.h"

using engine::Vec3;
using L = ConstDefine::Listener;

namespace {
constexpr uint32_t kFurnitureMask = 2;  // layer 1
}  // namespace

void HunterControl::awake() {
    m_smrs.clear();
    gameObject().getComponentsInChildren(m_smrs);
    std::erase_if(m_smrs, [](const engine::MeshRenderer* r) { return !r->skinned; });
    SetIsSnack(false);
    BaseControl::awake();  // the last child or animal created is the match's childPlayer
    // The handler reads ChildIndex and the bar position when it fires, so it sends the number that
    // start assigns later, not the one present here.
    IsCharge.OnChange +=
        [this] { Messenger::Broadcast<int, bool, Vec3>(L::ChargeState, ChildIndex, IsCharge.Value(), BarPosition()); };
}

void HunterControl::start() {
    ChildIndex = MatchContext::Current()->ChildCount();
    BaseControl::start();
}

Vec3 HunterControl::BarPosition() const {
    return transform().position() + transform().forward() * 0.2f + Vec3{0, 0.8f, 0};
}

// Adds to the fatness rather than replacing it: 95 with 10 gives 100, and 5 with -10 gives 0.
void HunterControl::SetFatValue(float value) { FatValue = std::clamp(FatValue + value, 0.0f, 100.0f); }

void HunterControl::SetChargeState(bool flag) {
    IsCharge.SetValue(flag);
    if (auto* a = anim()) a->setBool("IsCharge", flag);
}

bool HunterControl::IsEatAnim() const {
    auto* a = anim();
    return a && a->isInState("Eat");
}

engine::Collider* HunterControl::CheckCollider(const Vec3& pos, float size) {
    int n = engine::Physics::get().overlapSphere(pos, size, m_colliders, 3, kFurnitureMask);
    return n > 0 ? m_colliders[0] : nullptr;
}

void HunterControl::ShowFatness(float dt) {
    // At 0.02 s a frame a tenth of the gap is closed: towards 50 it goes 0, 5, 9.5. The clamp
    // makes a frame of 0.2 s or longer land on the target instead of overshooting.
    tempValue = tempValue + (FatValue - tempValue) * std::clamp(dt * 5.0f, 0.0f, 1.0f);
    for (auto* r : m_smrs) r->setBlendShapeWeight(0, tempValue);
}

void HunterControl::WatchEating() {
    m_signedTimer.OnUpdate(IsEatAnim());
    if (m_signedTimer.IsPressDown()) SetAgentEnabled(false);
    if (m_signedTimer.IsPressUp()) SetAgentEnabled(true);
}

void HunterControl::TipOver(FurnitureTag& tag) {
    Messenger::Broadcast<engine::GameObject*>(L::ChargeObject, &tag.gameObject());
    OnTippingOver();
    SetAgentEnabled(false);
    SetAnimTrigger("ToTable");
    // The direction is fixed now, so turning during the 0.15 s delay does not change the push.
    const Vec3 force = (Vec3{0, 1, 0} + transform().forward() + engine::Random::insideUnitSphere() * 0.6f) * 225.0f;
    engine::Ref<FurnitureTag> t(&tag);
    auto& calls = engine::DelayedCalls::get();
    calls.add(this, 0.15f, [t, force] {
        if (auto* tg = t.get()) tg->AddForce(force);
    });
    calls.add(this, eatTime, [this] { SetAgentEnabled(true); });
    // Disabled at once, so OnUpdateTime returns 0 during the delay; AddForce does not test the
    // enabled state and still works on the tag.
    tag.setEnabled(false);
}

void HunterControl::CarryModel(BaseControl& snake, engine::Transform* model) {
    if (!model) return;
    if (auto* hand = rightHandRoot.get()) {
        model->setParent(&hand->transform());
        model->setLocalPosition({});
        model->setLocalRotation(engine::Quat::identity());
    }
    engine::Ref<engine::GameObject> modelObj(&model->gameObject());
    engine::Ref<BaseControl> owner(&snake);
    // Either object may be destroyed during the wait; then the model is left where it is.
    engine::DelayedCalls::get().add(this, eatTime, [modelObj, owner] {
        auto* m = modelObj.get();
        auto* s = owner.get();
        if (!m || !s) return;
        m->transform().setParent(&s->transform());
        m->transform().setLocalPosition({});
        m->transform().setLocalRotation(engine::Quat::identity());
    });
}
