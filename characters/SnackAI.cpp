/*
 * Steers a snake with a behaviour tree whose sequence steps gate one another. Escape decides
 * whether wandering follows: Failure ends the pass there, Success lets it go on. The agent's speed
 * is set apart from the tree, after the base update, from the value stored in start.
 */
#include "characters/SnackAI.h"

#include "characters/BaseControl.h"
#include "characters/FurnitureTag.h"
#include "characters/MatchContext.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"

using engine::Vec3;
using engine::bt::Status;

void SnackAI::start() {
    if (auto* a = m_control ? m_control->agent() : nullptr) baseSpeed = a->speed;
    BaseAI::start();
}

std::unique_ptr<engine::bt::Node> SnackAI::BuildTree() {
    auto root = std::make_unique<engine::bt::Sequence>("主逻辑");
    root->wait("等待", kDecisionWait)
        .action("游戏结束判断", [this] { return IsGameOver(); })
        .action("逃跑", [this] { return Escape(); })
        .action("闲逛", [this] { return HangOut(); });
    return root;
}

void SnackAI::update() {
    MatchContext* gm = MatchContext::Current();
    if (gm->GameSpeed() < 0.5f || !m_control) return;
    BaseAI::update();
    engine::NavMeshAgent* a = m_control->agent();
    if (!a) return;
    BaseControl* player = gm->localPlayer();
    if (DrivesPlayer()) {
        RunAtJoystickSpeed();
    } else if (player && !player->IsSnack()) {
        // Scaled from the stored base, not the current speed, so the factor does not compound each
        // frame.
        a->setSpeed(baseSpeed * gm->OpponentSpeed());
    }
}

Status SnackAI::Escape() {
    MatchContext* gm = MatchContext::Current();
    BaseControl* c = gm->childPlayer();
    if (!c) return Status::Failure;
    const Vec3 me = transform().position();
    float d = Vec3::distance(me, c->transform().position());
    if (d < 4.0f && m_control->IsHiding()) return Status::Failure;
    if (d >= 4.0f) return Status::Success;
    if (auto s = FurnitureTag::FindNearCollPosition(me)) {
        Vec3 spot = *s;
        for (BaseControl* o : gm->SnackList()) {
            // A hiding snake within 0.4 of the spot makes it taken. With the spot 3 away, the
            // second lookup gets 3.1; if that finds nothing, the taken spot stays the target.
            if (!o->IsSnack() || !o->IsHiding() || Vec3::distance(o->transform().position(), *s) >= 0.4f) continue;
            if (auto s2 = FurnitureTag::FindGreaterCollPosition(me, Vec3::distance(*s, me) + 0.1f)) spot = *s2;
            break;
        }
        m_control->Move(spot);
        return Status::Failure;
    }
    Vec3 u = (c->transform().position() - me).normalized();
    int deg = engine::Random::range(-45, 45);
    // Turning the direction to the child by up to 45 degrees, then subtracting it, varies the
    // flight yet keeps it away from the child.
    Vec3 r = engine::Quat::yaw(static_cast<float>(deg)).rotate(u);
    m_control->Move(me - r * 2.0f);
    return Status::Success;
}
