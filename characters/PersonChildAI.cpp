#include "characters/PersonChildAI.h"

#include <algorithm>

#include "characters/BaseControl.h"
#include "characters/FurnitureTag.h"
#include "characters/MatchContext.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/time/Time.h"

using engine::Vec3;
using engine::bt::Status;

namespace {
// A snake farther than this is not worth running at (as FindNearSnake sees it).
constexpr float kSight = 10.0f;
// A snake in sight nearer than the one being chased by this much takes its place.
constexpr float kSwitch = 1.5f;
// This near the piece's walkable edge the thumb pushes into the piece itself.
constexpr float kAtEdge = 0.8f;
// Pushing at a piece this long without a charge going, it is given up (the thumb keeps
// sliding off it, or it is out of reach).
constexpr float kGiveUp = 2.5f;

float Flat(const Vec3& a, const Vec3& b) { return Vec3::distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

/// The next turn on the way from `from` to `to` over the floor the child's agent walks.
bool SteerPoint(const BaseControl& child, const Vec3& from, const Vec3& to, Vec3& out) {
    const engine::NavMeshAgent* a = child.agent();
    return engine::NavWorld::get().steerPoint(from, to, out, a ? a->areaMask : -1);
}
}  // namespace

std::unique_ptr<engine::bt::Node> PersonChildAI::BuildTree() {
    auto root = std::make_unique<engine::bt::Sequence>("手");
    root->action("游戏结束判断", [this] { return IsGameOver(); }).action("操纵", [this] { return Steer(); });
    return root;
}

void PersonChildAI::update() {
    MatchContext* gm = MatchContext::Current();
    if (!m_control || gm->GameSpeed() < 0.5f) return;
    if (gm->IsGameOver()) {
        m_stick = {};
        Push();
        return;
    }
    m_time += engine::Time::deltaTime();
    m_eyes.Look(m_time, transform().position());
    BaseAI::update();
}

void PersonChildAI::Aim(const Vec3& dir) {
    const Vec3 flat{dir.x, 0, dir.z};
    m_stick = flat.sqrLength() > 1e-8f ? engine::Quat::yaw(m_error).rotate(flat.normalized()) : Vec3{};
}

void PersonChildAI::Push() {
    if (!m_control->AgentEnabled()) return;
    // The joystick's up is the world's negative z, and a push of d drives the child along -d.
    m_control->JoystickValueChange({-m_stick.x, -m_stick.z});
}

bool PersonChildAI::SearchGoal(const Vec3& me, Vec3& dir) {
    FurnitureTag* piece = m_piece.get();
    if (piece && !piece->isActiveAndEnabled()) piece = nullptr;
    if (!piece) {
        piece = m_search.Next(me);
        m_piece = piece;
        m_atPiece = 0;
        if (!piece) return false;
        const Vec3 at = piece->transform().position();
        const engine::NavMeshAgent* agent = m_control->agent();
        if (!engine::NavWorld::get().samplePosition(at, 2.5f, m_approach, agent ? agent->areaMask : -1))
            m_approach = at;
    }
    const Vec3 at = piece->transform().position();
    if (m_control->IsCharge.Value()) {
        m_atPiece = 0;
        dir = at - me;
        return true;
    }
    if (Flat(me, m_approach) <= kAtEdge) {
        m_atPiece += PersonEyes::kReaction;
        if (m_atPiece > kGiveUp) {
            m_search.GiveUp(piece);
            m_piece.reset();
            return SearchGoal(me, dir);
        }
        dir = at - me;
        return true;
    }
    Vec3 corner;
    dir = SteerPoint(*m_control, me, m_approach, corner) ? corner - me : m_approach - me;
    return true;
}

Status PersonChildAI::Steer() {
    if (m_time < PersonEyes::kReaction) return Status::Running;
    if (m_time < m_nextLook) {
        Push();
        return Status::Running;
    }
    // A new look: the thumb's error drifts, and stays within reason.
    m_nextLook = m_time + PersonEyes::kReaction;
    m_error = std::clamp(m_error * 0.5f + engine::Random::range(-kDrift, kDrift), -kMaxError, kMaxError);
    const Vec3 me = transform().position();
    const PersonEyes::Sight* chased = nullptr;
    const PersonEyes::Sight* nearest = nullptr;
    float nearestD = kSight;
    for (const PersonEyes::Sight& s : m_eyes.Seen(m_time)) {
        if (!s.snake || s.who == m_control) continue;
        if (s.who == m_target) chased = &s;
        if (!s.seen()) continue;
        const float d = Vec3::distance(s.at, me);
        if (d <= nearestD) {
            nearest = &s;
            nearestD = d;
        }
    }
    // The snake being chased went into hiding where it was last seen: search there first.
    if (m_target && chased && !chased->shown) m_search.SawHide(m_targetSeen);
    const PersonEyes::Sight* target = nullptr;
    if (chased && chased->seen() && Vec3::distance(chased->at, me) <= kSight &&
        !(nearest && Vec3::distance(chased->at, me) > nearestD + kSwitch))
        target = chased;
    else
        target = nearest;
    m_target = target ? target->who : nullptr;
    Vec3 dir;
    if (target) {
        m_targetSeen = target->at;
        Vec3 corner;
        dir = SteerPoint(*m_control, me, target->at, corner) ? corner - me : target->at - me;
    } else if (!SearchGoal(me, dir)) {
        dir = {};
    }
    Aim(dir);
    Push();
    return Status::Running;
}
