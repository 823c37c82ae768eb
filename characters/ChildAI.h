#pragma once
// The child brain: chases the nearest visible snake, re-aiming every frame, for at most 7 s a
// target; may give up when the target hides or shows; stands still for 1 s after any flip.
// With no snake in sight it searches the furniture (FurnitureSearch): it walks to the next
// piece, stands at it until its charge flips it, looks round a moment, and goes on to the next;
// it does not know where a hidden snake is unless it saw it hide. Against the player's snake the
// search keeps the level's pace: from its start, the children together flip a piece every so
// many seconds, and a child behind that pace lets a snake in sight go (unless it is all but
// caught) for the next piece, so that a snake which only waits is found in the level's time.
#include "characters/BaseAI.h"
#include "characters/FurnitureSearch.h"
#include "core/BindableProperty.h"
#include "core/MyTimer.h"

class BaseControl;
class FurnitureTag;
class TestAISpeed;
namespace engine {
class GameObject;
}

class ChildAI : public BaseAI {
public:
    ChildAI();
    ~ChildAI() override;

    MyTimer ChaseTimer{7.0f};
    MyTimer stopTimer{1.0f};
    BindableProperty<BaseControl*> ChaseTarget{nullptr};
    BindableProperty<bool> ChaseHideState{false};
    float baseSpeed = 0.0f;

    engine::bt::Status Chase();
    void DelayToMove() override;
    /// The piece this child is searching, or null.
    FurnitureTag* SearchPiece() const;
    const FurnitureSearch& Search() const { return m_search; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    std::unique_ptr<engine::bt::Node> BuildTree() override;

private:
    void OnChargeObject(engine::GameObject* obj);
    BaseControl* Target() const;
    /// One step of the furniture search (nothing in sight): running while there is a piece to
    /// go to, success (the tree's wait follows) while looking round or with nothing left.
    engine::bt::Status SearchStep();
    /// The search's clocks: time at the piece, the walk to it, the look round after one.
    void UpdateSearch(float dt);
    /// Fewer pieces have been flipped than the search's pace asks for by now.
    bool SearchDue() const;
    FurnitureSearch m_search;
    engine::Ref<FurnitureTag> m_piece;
    float m_playTime = 0;               ///< seconds of play since the brain was given
    float m_atPiece = 0;                ///< seconds stood at the piece without charging it
    float m_toPiece = 0;                ///< seconds on the way to the piece
    float m_lookRound = 0;              ///< seconds left to look round before the next piece
    int m_flips = 0;                    ///< pieces flipped in the match since the brain was given
    engine::Ref<BaseControl> m_target;  ///< guards ChaseTarget against a destroyed snake
    TestAISpeed* m_aISpeed = nullptr;
    bool m_listening = false;
};
