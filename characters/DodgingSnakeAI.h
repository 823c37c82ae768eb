#pragma once
// A player model (PlayerModel::Dodger): the snake a person plays by hiding under the nearest
// furniture and moving only when a child comes near. Seen a reaction time late (PersonEyes), a
// child within reach sends it to the hiding spot that takes it farthest from that child without
// passing it, or straight away from the child when no spot is left; there it waits again.
#include <optional>

#include "characters/BaseAI.h"
#include "characters/PersonEyes.h"
#include "engine/math/Vec.h"

class DodgingSnakeAI : public BaseAI {
public:
    /// A child this near (metres) makes the snake move.
    static constexpr float kNear = 3.0f;

    /// The spot to run to from `me` away from a child at `child`: the hiding spot whose distance
    /// from the child exceeds its distance from `me` the most (and is at least kNear from the
    /// child), not the one at `me`; none when no spot qualifies.
    static std::optional<engine::Vec3> EscapeSpot(const engine::Vec3& me, const engine::Vec3& child);

protected:
    void update() override;
    std::unique_ptr<engine::bt::Node> BuildTree() override;

private:
    engine::bt::Status Dodge();
    PersonEyes m_eyes;
    float m_time = 0;
    bool m_setOff = false;
    /// Seconds left of a run already decided (it is not turned back halfway).
    float m_running = 0;
};
