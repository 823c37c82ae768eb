#include "characters/ChildAI.h"

#include "characters/BaseControl.h"
#include "characters/MatchContext.h"
#include "characters/MovementComponent.h"
#include "characters/TestAISpeed.h"
#include "core/ConstDefine.h"
#include "core/LevelRules.h"
#include "core/Messenger.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Time.h"

using engine::bt::Status;
using L = ConstDefine::Listener;

ChildAI::ChildAI() {
    ChaseHideState.OnChange += [this] {
        if (Target() && engine::Random::value() > 0.4f) ChaseTarget.SetValue(nullptr);
    };
    ChaseTarget.OnChange += [this] {
        m_target = ChaseTarget.Value();
        Messenger::Broadcast<BaseControl*>(L::DiscoverSnake, ChaseTarget.Value());
        ChaseTimer.ReStart();
    };
}

ChildAI::~ChildAI() = default;

void ChildAI::awake() { BaseAI::awake(); }

void ChildAI::onEnable() {
    stopTimer.SetFinish();
    if (!m_listening) Messenger::AddListener(L::ChargeObject, this, &ChildAI::OnChargeObject);
    m_listening = true;
}

void ChildAI::onDisable() {
    if (m_listening) Messenger::RemoveListener(L::ChargeObject, this, &ChildAI::OnChargeObject);
    m_listening = false;
}

void ChildAI::OnChargeObject(engine::GameObject*) { stopTimer.ReStart(); }

BaseControl* ChildAI::Target() const {
    // A snake destroyed meanwhile is no target.
    return m_target.get() ? ChaseTarget.Value() : nullptr;
}

void ChildAI::start() {
    m_aISpeed = gameObject().getComponent<TestAISpeed>();
    if (auto* a = m_control ? m_control->agent() : nullptr) baseSpeed = a->speed;
    BaseAI::start();
}

std::unique_ptr<engine::bt::Node> ChildAI::BuildTree() {
    auto root = std::make_unique<engine::bt::Sequence>("主逻辑");
    root->action("游戏结束判断", [this] { return IsGameOver(); })
        .action("追逐", [this] { return Chase(); })
        .wait("等待", kDecisionWait);
    return root;
}

Status ChildAI::Chase() {
    MatchContext* gm = MatchContext::Current();
    auto& list = gm->SnackList();
    int live = 0;
    BaseControl* firstLive = nullptr;
    for (BaseControl* c : list)
        if (c->IsSnack() && c->gameObject().activeSelf()) {
            if (!firstLive) firstLive = c;
            ++live;
        }
    if (live == 1) {
        m_control->Move(firstLive->transform().position());
        return Status::Failure;
    }
    if (BaseControl* n = gm->FindNearSnake(m_control, 10.0f))
        ChaseTarget.SetValue(n);
    else if (!Target())
        ChaseTarget.SetValue(firstLive);
    BaseControl* t = Target();
    if (!t) return Status::Success;
    m_control->Move(t->transform().position());
    return Status::Running;
}

void ChildAI::DelayToMove() {
    if (!m_control) m_control = gameObject().getComponent<BaseControl>();
    if (!m_control) return;
    m_control->SetAgentEnabled(false);
    engine::DelayedCalls::get().add(this, 1.0f, [this] {
        if (m_control) m_control->SetAgentEnabled(true);
    });
}

void ChildAI::update() {
    MatchContext* gm = MatchContext::Current();
    if (gm->IsGameOver() || !m_control) return;
    BaseAI::update();
    const float dt = engine::Time::deltaTime();
    if (BaseControl* t = Target()) {
        ChaseTimer.OnUpdate(dt);
        ChaseHideState.SetValue(t->IsHiding());
        if (ChaseTimer.IsFinish()) {
            ChaseTimer.ReStart();
            ChaseTarget.SetValue(nullptr);
        }
    }
    engine::NavMeshAgent* a = m_control->agent();
    if (a) {
        BaseControl* player = gm->localPlayer();
        if (DrivesPlayer()) {
            // The player's own child runs as the joystick would drive it.
            float move = m_control->moveComp() ? m_control->moveComp()->MovementSpeed : 1.0f;
            a->setSpeed(BaseControl::baseSpeed * m_control->FatRace * move);
        } else if (player && player->IsSnack()) {
            const bool fast = LevelRules::Current().Of(gm->Level()).fastChildren;
            float factor = fast ? (gm->SnackList().size() > 5 ? gm->OpponentSpeed() : 0.7f) : 0.5f;
            a->setSpeed(baseSpeed * factor);
        } else if (player) {
            a->setSpeed(baseSpeed * (m_aISpeed ? m_aISpeed->speed : 0.6f));
        }
    }
    stopTimer.OnUpdate(dt * gm->GameSpeed());
    if (a && a->isActiveAndEnabled()) a->setStopped(!stopTimer.IsFinish());
}
