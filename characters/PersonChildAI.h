#pragma once
// A player model (PlayerModel::Person): the child a person steers with the joystick. It looks
// again every reaction time and acts on what the screen showed a reaction time before
// (PersonEyes), holding the stick where it put it in between: it runs at the nearest snake in
// sight, and with none in sight searches the furniture as the computer children do
// (FurnitureSearch), charging a piece by walking into it until it flips. Its thumb is
// imprecise: the direction it pushes strays from the one it means by an error that drifts from
// look to look. It steers round walls and furniture along the walkable mesh, as a person who
// knows the room would.
#include "characters/BaseAI.h"
#include "characters/FurnitureSearch.h"
#include "characters/PersonEyes.h"
#include "engine/math/Vec.h"
#include "engine/scene/Object.h"

class FurnitureTag;

class PersonChildAI : public BaseAI {
public:
    /// The thumb's error drifts by up to this many degrees a look, and strays at most this far.
    static constexpr float kDrift = 20.0f;
    static constexpr float kMaxError = 30.0f;

    /// The degrees the thumb strays now.
    float SteeringError() const { return m_error; }

protected:
    void update() override;
    std::unique_ptr<engine::bt::Node> BuildTree() override;

private:
    engine::bt::Status Steer();
    /// Puts the stick towards `dir` (world, any length) give or take the thumb's error, where
    /// it stays until the next look; zero lets go.
    void Aim(const engine::Vec3& dir);
    /// Holds the stick where it was put.
    void Push();
    /// Where to go for the search: the piece's near edge, then into the piece. False when there
    /// is nothing left to search.
    bool SearchGoal(const engine::Vec3& me, engine::Vec3& dir);

    PersonEyes m_eyes;
    FurnitureSearch m_search;
    engine::Ref<FurnitureTag> m_piece;
    engine::Vec3 m_approach;  ///< the walkable point nearest the piece
    const BaseControl* m_target = nullptr;
    engine::Vec3 m_targetSeen;  ///< where the target was last seen in the open
    float m_time = 0;
    float m_error = 0;
    float m_nextLook = 0;
    engine::Vec3 m_stick;  ///< the world direction the stick is held in, zero when let go
    float m_atPiece = 0;   ///< seconds pushing at the piece without a charge going
};
