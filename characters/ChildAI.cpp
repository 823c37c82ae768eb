#include "characters/ChildAI.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "characters/BaseControl.h"
#include "characters/FurnitureTag.h"
#include "characters/MatchContext.h"
#include "characters/TestAISpeed.h"
#include "core/ConstDefine.h"
#include "core/LevelRules.h"
#include "core/Messenger.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Time.h"

using engine::Vec3;
using engine::bt::Status;
using L = ConstDefine::Listener;

namespace {
// A short look round after each piece.
constexpr float kLookRound = 0.5f;
// A snake this near is chased even when the search is behind its pace: it is all but caught.
constexpr float kCloseChase = 3.0f;
// Standing at a piece this long without getting a charge going, or walking to one this long,
// the child gives it up (it is out of reach, or another child is in the way).
constexpr float kGiveUpAtPiece = 1.5f;
constexpr float kGiveUpOnTheWay = 8.0f;
// A child this close to its piece's centre has reached it (the walkable mesh ends at its edge).
constexpr float kPieceReach = 2.5f;
// At most this many searchers' pieces are kept apart.
constexpr size_t kMaxSearchers = 8;
}  // namespace

ChildAI::ChildAI() {
    ChaseHideState.OnChange += [this] {
        BaseControl* t = Target();
        // A snake seen going into hiding: its piece is where the search goes first.
        if (t && ChaseHideState.Value()) m_search.SawHide(t->transform().position());
        if (t && engine::Random::value() > 0.4f) ChaseTarget.SetValue(nullptr);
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

void ChildAI::OnChargeObject(engine::GameObject*) {
    stopTimer.ReStart();
    ++m_flips;
}

bool ChildAI::SearchDue() const {
    // The pace is for the player's snake: on the children's side the hunters chase what they see.
    MatchContext* gm = MatchContext::Current();
    const BaseControl* player = gm->localPlayer();
    const LevelRule& rule = gm->SceneRule();
    if (!player || !player->IsSnack() || m_playTime < rule.searchStart) return false;
    return static_cast<float>(m_flips) < 1.0f + std::floor((m_playTime - rule.searchStart) / rule.searchPace);
}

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
    BaseControl* n = gm->FindNearSnake(m_control, 10.0f);
    if (SearchDue()) {
        // The search is behind its pace: a snake in sight is let go unless it is all but caught,
        // so that one that waits under the furniture is found in the time the level sets.
        const Vec3 me = transform().position();
        auto far = [&](const BaseControl* c) {
            return c && Vec3::distance(c->transform().position(), me) > kCloseChase;
        };
        if (far(n)) n = nullptr;
        if (far(Target())) ChaseTarget.SetValue(nullptr);
    }
    if (n) ChaseTarget.SetValue(n);
    BaseControl* t = Target();
    // Nothing to chase: the furniture is searched; a person does not know where a hidden snake is.
    if (!t) return SearchStep();
    m_control->Move(t->transform().position());
    return Status::Running;
}

FurnitureTag* ChildAI::SearchPiece() const { return m_piece.get(); }

Status ChildAI::SearchStep() {
    if (m_playTime < MatchContext::Current()->SceneRule().searchStart) return HangOut();
    if (m_lookRound > 0) return Status::Success;
    FurnitureTag* piece = m_piece.get();
    if (piece && !piece->isActiveAndEnabled()) piece = nullptr;
    if (!piece) {
        // Other searchers' pieces are left to them.
        std::array<const FurnitureTag*, kMaxSearchers> taken{};
        size_t n = 0;
        for (BaseControl* c : MatchContext::Current()->SnackList()) {
            if (c == m_control || c->IsSnack() || n == taken.size()) continue;
            if (auto* other = c->gameObject().getComponent<ChildAI>())
                if (FurnitureTag* p = other->SearchPiece()) taken[n++] = p;
        }
        piece = m_search.Next(transform().position(), std::span<const FurnitureTag* const>(taken.data(), n));
        m_piece = piece;
        m_atPiece = 0;
        m_toPiece = 0;
    }
    if (!piece) return Status::Success;
    m_control->Move(piece->transform().position());
    return Status::Running;
}

void ChildAI::UpdateSearch(float dt) {
    m_playTime += dt;
    if (m_lookRound > 0) m_lookRound -= dt;
    FurnitureTag* piece = m_piece.get();
    if (!piece) return;
    if (!piece->isActiveAndEnabled()) {
        // It is over: a look round, then the next one.
        m_piece.reset();
        m_lookRound = kLookRound;
        return;
    }
    // Chasing a snake it saw, the child keeps its piece for later.
    if (Target() || !stopTimer.IsFinish()) return;
    const Vec3 me = transform().position(), at = piece->transform().position();
    const bool there = m_control->IsStop() && Vec3::distance(me, at) <= kPieceReach;
    if (!there) {
        m_toPiece += dt;
        if (m_toPiece > kGiveUpOnTheWay) {
            m_search.GiveUp(piece);
            m_piece.reset();
        }
        return;
    }
    // At the piece: face it, so that the charge finds it.
    const Vec3 to{at.x - me.x, 0, at.z - me.z};
    if (to.sqrLength() > 1e-6f)
        transform().setRotation(
            engine::Quat::nlerp(transform().rotation(), engine::Quat::lookRotation(to), std::min(1.0f, dt * 10.0f)));
    if (m_control->IsCharge.Value()) {
        m_atPiece = 0;
        return;
    }
    m_atPiece += dt;
    if (m_atPiece > kGiveUpAtPiece) {
        m_search.GiveUp(piece);
        m_piece.reset();
    }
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
    UpdateSearch(dt * gm->GameSpeed());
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
            RunAtJoystickSpeed();
        } else if (player && player->IsSnack()) {
            const bool fast = gm->Rule().fastChildren;
            float factor = fast ? (gm->SnackList().size() > 5 ? gm->OpponentSpeed() : 0.7f) : 0.5f;
            a->setSpeed(baseSpeed * factor);
        } else if (player) {
            a->setSpeed(baseSpeed * (m_aISpeed ? m_aISpeed->speed : 0.6f));
        }
    }
    stopTimer.OnUpdate(dt * gm->GameSpeed());
    if (a && a->isActiveAndEnabled()) a->setStopped(!stopTimer.IsFinish());
}
