/*
 * Walks, turns and animates a character of the match, steered either by the joystick or by
 * destinations given to Move(). awake() caches the agent and the model's animator, start() enters
 * the character in the match's SnackList and onDestroy() takes it out. Each frame update() derives
 * the run animation and the facing from the agent's velocity, whichever way it was steered. Bites,
 * death and fright pause the character through SetAgentEnabled(); after a bite a delayed call ends
 * the pause.
 */
#include "characters/BaseControl.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterPorts.h"
#include "characters/CharacterSounds.h"
#include "characters/MatchContext.h"
#include "characters/MovementComponent.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/anim/Animator.h"
#include "engine/input/Joystick.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Time.h"

using engine::Vec3;

namespace {
// Furniture (layer 1) and walls (layer 8) block a random placement.
constexpr uint32_t kPlacementMask = 258;
}  // namespace

BaseControl::BaseControl() {
    // Subscribed here so that the handler is in place before awake() sets the value.
    IsLocalPlayer.OnChange += [this] { OnLocalPlayerChanged(); };
}

BaseControl::~BaseControl() = default;

void BaseControl::OnLocalPlayerChanged() {
    MatchContext* gm = MatchContext::Current();
    auto& stick = engine::Joystick::get();
    if (IsLocalPlayer.Value()) {
        stick.addListener(this, [this](engine::Vec2 d) { JoystickValueChange(d); });
        m_listeningJoystick = true;
        gm->setLocalPlayer(this);
        // A finger already down steers the new character at once.
        if (const engine::Vec2 d = stick.value(); d.x != 0 || d.y != 0) JoystickValueChange(d);
    } else {
        if (m_listeningJoystick) stick.removeListener(this);
        m_listeningJoystick = false;
        // Cleared only if it is still this character: when another has already taken over, its
        // entry must stay.
        if (gm->localPlayer() == this) gm->setLocalPlayer(nullptr);
    }
}

void BaseControl::awake() {
    // Characters are seen through the furniture and walls that hide them.
    gameObject().setXRay(true);
    m_agent = gameObject().getComponent<engine::NavMeshAgent>();
    if (engine::Transform* model = transform().find("Model")) {
        m_model = &model->gameObject();
        m_anim = model->gameObject().getComponent<engine::Animator>();
    }
    if (auto* a = agent()) a->angularSpeed = 0;  // the character turns itself
    emojiPoss.clear();
    if (engine::Transform* emoji = transform().find("EmojiPos")) {
        hasEmojiPos = true;
        for (engine::Transform* c : emoji->children()) emojiPoss.push_back(c->localPosition());
    }
    // Every child and animal writes itself here, so the last one created holds it.
    if (!IsSnack()) MatchContext::Current()->setChildPlayer(this);
    // Kept last: becoming the local player can steer at once through JoystickValueChange(), which
    // needs the agent cached above.
    if (m_localPlayerFlag) IsLocalPlayer.SetValue(true);
}

// Children and animals enter this list as well as snakes, so whoever walks it has to filter with
// IsSnack().
void BaseControl::start() { MatchContext::Current()->SnackList().push_back(this); }

void BaseControl::onDestroy() {
    if (m_listeningJoystick) engine::Joystick::get().removeListener(this);
    m_listeningJoystick = false;
    // At a scene's end the match controller may be gone already: never make one here.
    if (MatchContext* gm = MatchContext::Existing()) std::erase(gm->SnackList(), this);
}

engine::NavMeshAgent* BaseControl::agent() const { return m_agent.get(); }
engine::Animator* BaseControl::anim() const { return m_anim.get(); }
engine::Transform* BaseControl::Model() const {
    auto* m = m_model.get();
    return m ? &m->transform() : nullptr;
}

// Looked up on first use and again on each call while none is found, so a component added after
// awake() is still picked up.
MovementComponent* BaseControl::moveComp() {
    if (!m_moveComp.get()) m_moveComp = gameObject().getComponent<MovementComponent>();
    return m_moveComp.get();
}

bool BaseControl::IsShow() const { return gameObject().activeInHierarchy() && !(NowState < 0.3f); }

bool BaseControl::AgentEnabled() const {
    auto* a = agent();
    // Without an agent the answer is the last value given to SetAgentEnabled().
    return a ? a->enabled() : m_agentFlag;
}

// Calls do not nest: one enable ends any earlier disable, whoever asked for it. A subclass that
// must stay put overrides this, as AnimalControl does once frightened.
void BaseControl::SetAgentEnabled(bool enabled) {
    m_agentFlag = enabled;
    if (auto* a = agent()) a->setEnabled(enabled);
    // The joystick reports changes only: a finger held still through a pause (the match start,
    // a bite, a flip) must go on steering when the character may walk again.
    if (enabled && m_listeningJoystick)
        if (const engine::Vec2 d = engine::Joystick::get().value(); d.x != 0 || d.y != 0) JoystickValueChange(d);
}

bool BaseControl::IsStop() const {
    auto* a = agent();
    if (!a || !a->isActiveAndEnabled()) return true;
    // While a path is pending the remaining distance says nothing about the new destination, so
    // the character counts as walking. A stopping distance of 0 still gives an arrival range of
    // 0.2; one of 0.5 is used as it is.
    return !a->pathPending() && a->remainingDistance() <= std::max(a->stoppingDistance, 0.2f);
}

// A destination given while the agent is off is dropped, not kept for later.
void BaseControl::Move(const Vec3& pos) {
    auto* a = agent();
    if (a && a->isActiveAndEnabled()) a->setDestination(pos);
}

// Halts the walk but leaves the agent enabled, unlike SetAgentEnabled(false); SetAction() undoes
// it.
void BaseControl::SetStop() {
    auto* a = agent();
    if (a && a->isActiveAndEnabled()) a->setStopped(true);
}

void BaseControl::SetAction() {
    auto* a = agent();
    if (a && a->isActiveAndEnabled()) a->setStopped(false);
}

// Turns by the share `factor` of the way, about the vertical only. Callers pass a multiple of the
// frame time: with 10 and a frame of 0.02 s it is a fifth of the way, and from 0.1 s on the clamp
// makes it the whole turn.
void BaseControl::TurnTowards(const Vec3& dir, float factor) {
    Vec3 flat{dir.x, 0, dir.z};
    // A direction without horizontal length has no heading to look along, so the rotation stays.
    if (flat.sqrLength() < 1e-8f) return;
    auto target = engine::Quat::lookRotation(flat);
    transform().setRotation(engine::Quat::nlerp(transform().rotation(), target, std::clamp(factor, 0.0f, 1.0f)));
}

engine::CapsuleCollider* BaseControl::MakeTriggerBody(int layer, bool sizeToAgent) {
    auto* rg = gameObject().getComponent<engine::Rigidbody>();
    if (!rg) rg = gameObject().addComponent<engine::Rigidbody>();
    rg->setKinematic(true);
    auto* coll = gameObject().getComponent<engine::CapsuleCollider>();
    if (!coll) {
        coll = gameObject().addComponent<engine::CapsuleCollider>();
        // A capsule just added has no size from the scene, so it takes the agent's whatever the
        // caller asked for.
        sizeToAgent = true;
    }
    coll->isTrigger = true;
    gameObject().setLayer(layer);
    if (!sizeToAgent) {
        coll->refresh();
        return coll;
    }
    const float h = agent() ? agent()->height : 0.5f;
    const float r = agent() ? agent()->radius : 0.25f;
    // Half the height up, so that the capsule stands on the character's origin.
    coll->center = {0, h / 2, 0};
    coll->height = h;
    coll->radius = r;
    coll->refresh();
    return coll;
}

void BaseControl::update() {
    const float dt = engine::Time::deltaTime();
    Vec3 v = agent() && agent()->isActiveAndEnabled() ? agent()->velocity() : Vec3{};
    float speed = v.length();
    // Above 0.5 the animation goes for the full run, below it the speed is used as it is.
    // animSpeed closes part of the gap each frame: at 0.02 s, from 0 towards 1, it goes 0.2, then
    // 0.36.
    float target = speed > 0.5f ? 1.0f : speed;
    animSpeed = animSpeed + (target - animSpeed) * std::clamp(dt * 10.0f, 0.0f, 1.0f);
    if (auto* a = anim()) a->setFloat("Speed", animSpeed);
    if (speed > 0.1f && !KeepFacing) TurnTowards(v, dt * 10.0f);
    if (IsSnack()) {
        // Fed before it is asked, so that IsPressDown() answers for this frame. Exactly 0.3 counts
        // as hidden here, while IsShow() still takes it as shown.
        hideSigned.OnUpdate(NowState <= 0.3f);
        if (hideSigned.IsPressDown() && NowState <= 0.3f)
            Messenger::Broadcast<BaseControl*>(ConstDefine::Listener::SnakeHide, this);
    }
}

void BaseControl::JoystickValueChange(engine::Vec2 d) {
    // The stick's axes are reversed onto the floor: (0, 1) walks towards -z. Normalising drops how
    // far the stick is pushed, so (0.2, 0) and (1, 0) give the same speed.
    Vec3 u = -Vec3{d.x, 0, d.y}.normalized();
    float move = moveComp() ? moveComp()->MovementSpeed : 1.0f;
    auto* a = agent();
    if (a && a->isActiveAndEnabled()) {
        a->setSpeed(FatRace * move * baseSpeed);
        a->setVelocity(u * (baseSpeed * move * FatRace));
    }
    // Outside the agent check, so a paused character still turns to the stick; a centred stick
    // keeps the facing.
    if (u.sqrLength() > 0) TurnTowards(u, engine::Time::deltaTime() * 20.0f);
}

// Tries up to three spots within 3 units on the character's own height and takes the first whose
// capsule is free of furniture and walls. If all three are blocked it stays where it is and logs a
// warning.
void BaseControl::RandomPos() {
    const Vec3 p = transform().position();
    const float radius = agent() ? agent()->radius : 0.3f;
    for (int i = 0; i < 3; ++i) {
        engine::Vec2 c = engine::Random::insideUnitCircle();
        Vec3 q = p + Vec3{c.x * 3.0f, 0, c.y * 3.0f};
        if (!engine::Physics::get().checkCapsule(q, q + Vec3{0, 1.4f, 0}, radius, kPlacementMask)) {
            if (auto* a = agent(); a && a->isActiveAndEnabled())
                a->warp(q);
            else
                transform().setPosition(q);
            return;
        }
    }
    engine::log::warning("随机不到位置");
}

void BaseControl::EatSnakeAnim() {
    SetAgentEnabled(false);
    SetAnimTrigger("ToEat");
    // One of the two eat sounds, drawn evenly.
    const int sound = engine::Random::range(1, 3);
    if (CharacterSounds* sounds = CharacterPorts::get().sounds) sounds->PlaySound(sound);
    // Goes through the virtual SetAgentEnabled(), so a subclass can refuse to walk again.
    engine::DelayedCalls::get().add(this, eatTime, [this] { SetAgentEnabled(true); });
}

// The eating pause runs even without a target. A target is hung on the right hand, if there is
// one, and destroyed after the same eatTime that ends the pause.
void BaseControl::EatSmallSnake(engine::GameObject* target) {
    EatSnakeAnim();
    if (!target) return;
    if (auto* hand = rightHandRoot.get()) {
        target->transform().setParent(&hand->transform());
        target->transform().setLocalPosition({});
        target->transform().setLocalRotation(engine::Quat::identity());
    }
    // Held as a Ref because the target may be gone before the delay is over.
    engine::Ref<engine::GameObject> t(target);
    engine::DelayedCalls::get().add(this, eatTime, [t] {
        if (auto* o = t.get()) engine::GameObject::destroy(o);
    });
}

void BaseControl::SetWinAnim() { SetAnimTrigger("Win"); }
void BaseControl::SetJumpAnim() { SetAnimTrigger("Jump"); }
// Unlike EatSnakeAnim(), this schedules nothing to give the agent back; the same holds for
// SetFearingAnim().
void BaseControl::SetDeadAnim() {
    SetAgentEnabled(false);
    SetAnimTrigger("Dead");
}
void BaseControl::SetFearingAnim() {
    SetAgentEnabled(false);
    SetAnimTrigger("Fearing");
}

void BaseControl::SetAnimTrigger(std::string_view trigger) {
    if (auto* a = anim()) a->setTrigger(trigger);
}

// Empty without an animator, so callers can compare the state without a null check.
std::string_view BaseControl::GetAnimState() const {
    auto* a = anim();
    return a ? a->currentState() : std::string_view{};
}

std::string_view LogName(const BaseControl* c) { return c ? std::string_view(c->gameObject().name()) : "null"; }
