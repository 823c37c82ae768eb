/*
 * Plays a snake that goes to the nearest hiding spot once, then waits and runs only when a child
 * comes close. The update feeds its eyes on a clock of its own, and the decision reads what they
 * saw at that clock's time. A run, once chosen, is left alone until its time is up. The clock
 * stands while the game's pace is below 0.5, which also pauses a run's countdown.
 */
#include "characters/DodgingSnakeAI.h"

#include <limits>

#include "characters/BaseControl.h"
#include "characters/FurnitureTag.h"
#include "characters/MatchContext.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/time/Time.h"

using engine::Vec3;
using engine::bt::Status;

namespace {
// A run lasts at most this long before the snake looks again.
constexpr float kRunFor = 1.5f;
// The spot it stands in is no escape: closer than this is the same spot.
constexpr float kSameSpot = 0.5f;
}  // namespace

std::unique_ptr<engine::bt::Node> DodgingSnakeAI::BuildTree() {
    auto root = std::make_unique<engine::bt::Sequence>("躲闪");
    root->action("游戏结束判断", [this] { return IsGameOver(); }).action("躲闪", [this] { return Dodge(); });
    return root;
}

void DodgingSnakeAI::update() {
    MatchContext* gm = MatchContext::Current();
    if (gm->GameSpeed() < 0.5f || !m_control) return;
    const float dt = engine::Time::deltaTime();
    m_time += dt;
    if (m_running > 0) m_running -= dt;
    m_eyes.Look(m_time, transform().position());
    BaseAI::update();
    RunAtJoystickSpeed();
}

// The gain is the child's distance to the spot minus the snake's. A spot 2 from the snake and 5
// from the child gains 3 and beats one at 4 and 6, which gains 2. A gain of zero or less is
// refused: the child is at least as close to that spot.
std::optional<Vec3> DodgingSnakeAI::EscapeSpot(const Vec3& me, const Vec3& child) {
    std::optional<Vec3> best;
    float bestGain = -std::numeric_limits<float>::infinity();
    for (auto* v : FurnitureTag::collList()) {
        const Vec3 spot = v->transform().position();
        const float fromMe = Vec3::distance(me, spot), fromChild = Vec3::distance(child, spot);
        if (fromMe < kSameSpot || fromChild < kNear) continue;
        const float gain = fromChild - fromMe;
        if (gain > 0 && gain > bestGain) {
            best = spot;
            bestGain = gain;
        }
    }
    return best;
}

Status DodgingSnakeAI::Dodge() {
    if (m_time < PersonEyes::kReaction) return Status::Running;
    const Vec3 me = transform().position();
    if (!m_setOff) {
        m_setOff = true;
        if (auto spot = FurnitureTag::FindNearCollPosition(me)) m_control->Move(*spot);
        return Status::Running;
    }
    if (m_running > 0) return Status::Running;
    // The nearest child, as it was a reaction time ago.
    const PersonEyes::Sight* near = nullptr;
    // Starting at kNear makes the search for the minimum reject children out of reach as well.
    float nearD = kNear;
    for (const PersonEyes::Sight& s : m_eyes.Seen(m_time)) {
        if (s.snake || !s.seen()) continue;
        const float d = Vec3::distance(s.at, me);
        if (d < nearD) {
            near = &s;
            nearD = d;
        }
    }
    if (!near) return Status::Running;
    m_running = kRunFor;
    if (auto spot = EscapeSpot(me, near->at)) {
        m_control->Move(*spot);
    } else {
        const Vec3 away = Vec3{me.x - near->at.x, 0, me.z - near->at.z}.normalized();
        m_control->Move(me + away * 3.0f);
    }
    return Status::Running;
}
