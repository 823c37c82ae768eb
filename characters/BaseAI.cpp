/*
 * Runs a character's behaviour tree and holds the checks and moves a tree can be built from.
 * awake() finds the BaseControl on the same object, start() asks BuildTree() for the tree, and
 * update() ticks it once a frame after the start delay has run out. The character itself is moved
 * only through BaseControl and its agent.
 */
#include "characters/BaseAI.h"

#include <cmath>

#include "characters/BaseControl.h"
#include "characters/CharacterPorts.h"
#include "characters/MatchContext.h"
#include "characters/MovementComponent.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

using engine::bt::Status;

namespace {
// Autoplay: the player's character has a brain of its own as well.
bool DrivePlayer() { return CharacterPorts::get().Play().drivePlayer; }
}  // namespace

void BaseAI::awake() { m_control = gameObject().getComponent<BaseControl>(); }

void BaseAI::start() { _tree = std::make_unique<engine::bt::Tree>(BuildTree()); }

bool BaseAI::DrivesPlayer() const { return DrivePlayer() && m_control && m_control->IsLocalPlayer.Value(); }

void BaseAI::SetStartPhase(int index) {
    // The golden ratio's steps cover [0, 1) about evenly for any count of brains.
    constexpr double kStep = 0.6180339887498949;
    // Index 0 has no wait, 1 waits 0.618 * 0.33 = 0.20 s, and 2 keeps the fraction of 1.236, so
    // 0.08 s.
    const double share = std::fmod(static_cast<double>(index) * kStep, 1.0);
    m_startIn = static_cast<float>(share) * kDecisionWait;
}

void BaseAI::update() {
    if (!_tree || !m_control) return;
    if (m_control->IsLocalPlayer.Value() && !DrivePlayer()) return;
    const float dt = engine::Time::deltaTime();
    if (m_startIn > 0) {
        m_startIn -= dt;
        return;
    }
    _tree->tick(dt);
}

void BaseAI::RunAtJoystickSpeed() {
    engine::NavMeshAgent* a = m_control ? m_control->agent() : nullptr;
    if (!a) return;
    const float move = m_control->moveComp() ? m_control->moveComp()->MovementSpeed : 1.0f;
    a->setSpeed(BaseControl::baseSpeed * m_control->FatRace * move);
}

// Success means the match goes on and Failure that it is over, so a sequence asking this first
// ends there.
Status BaseAI::IsGameOver() {
    if (MatchContext::Current()->IsGameOver()) {
        if (m_control) m_control->SetStop();
        return Status::Failure;
    }
    return Status::Success;
}

Status BaseAI::HangOut() {
    // A new step is drawn only once the last has ended; an agent that is switched off counts as
    // stopped too, but Move() then ignores the step.
    if (m_control && m_control->IsStop()) {
        float x = engine::Random::range(-1.0f, 1.0f);
        float z = engine::Random::range(-1.0f, 1.0f);
        engine::Vec3 dir = engine::Vec3{x, 0, z}.normalized() * engine::Random::range(0.3f, 0.7f);
        m_control->Move(transform().position() + dir);
    }
    return Status::Success;
}
