// The brains' rhythm: the snake's escape rule, the child's pause after a flip and its chase timer,
// and brains started together deciding on frames of their own.
#include <gtest/gtest.h>

#include "characters/ChildAI.h"
#include "characters/ChildControl.h"
#include "characters/MovementComponent.h"
#include "characters/SnackAI.h"
#include "characters/SnackControl.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "match/GameManager.h"
#include "support/RoomFixture.h"

using engine::Vec3;
using engine::bt::Status;

namespace {
// Puts a brain on a character by hand and watches what it decides. The escape tests call the
// decision directly with no frame in between, so the positions and states just set are the ones it
// sees. The timing tests run frames at pace 1 and read the agent's stop flag, its speed or the
// chase target.
class BrainTest : public RoomFixture {};
}  // namespace

TEST_F(BrainTest, HiddenSnakeStaysWhileTheChildIsNearerThanFour) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0}, {"Characters/Snake", "S", {0, 0, 3.9f}, 0}});
    auto* snake = Get<SnackControl>("S");
    auto* ai = snake->gameObject().addComponent<SnackAI>();
    struct Case {
        float z;
        bool hiding;
        // Exactly 4.0 already gives Success, so the limit itself counts as far enough. Only the
        // hidden snake at 3.9 gets Failure.
        Status want;
    } cases[] = {{3.9f, true, Status::Failure}, {4.0f, true, Status::Success}, {4.5f, false, Status::Success}};
    for (auto& c : cases) {
        snake->SetAgentEnabled(false);
        snake->transform().setPosition({0, 0, c.z});
        // 0.1 puts the snake in hiding and 1.0 in the open. It is written after the move and right
        // before the call, so nothing can update it in between.
        snake->NowState = c.hiding ? 0.1f : 1.0f;
        EXPECT_EQ(ai->Escape(), c.want) << c.z;
    }
}

// The child is 3 away, which is near enough to flee from. The tables are 2 and 3 from the snake on
// opposite sides, so the sign of the destination's x tells which spot was chosen. Escape returns
// Failure while the snake is running too, so the status alone does not tell staying from fleeing.
TEST_F(BrainTest, SnakeInTheOpenRunsForTheNearestFreeSpotOrTheNextOneWhenItIsTaken) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, -3}, 0},
              {"Furniture/Table", "Near", {2, 0, 0}, 0},
              {"Furniture/Table", "Far", {-3, 0, 0}, 0},
              {"Characters/Snake", "S", {0, 0, 0}, 0},
              {"Characters/Snake", "Hider", {2, 0, 0.1f}, 0}});
    auto* s = Get<SnackControl>("S");
    auto* hider = Get<SnackControl>("Hider");
    auto* ai = s->gameObject().addComponent<SnackAI>();
    hider->NowState = 1.0f;  // the near spot's snake is not hiding yet: the spot is free
    EXPECT_EQ(ai->Escape(), Status::Failure);
    EXPECT_NEAR(s->agent()->destination().x, 2, 0.01);
    // Same snake, same place: it now counts as hiding, which takes the spot at x 2 and leaves the
    // one at x -3.
    hider->SetAgentEnabled(false);
    hider->NowState = 0.1f;
    EXPECT_EQ(ai->Escape(), Status::Failure);
    EXPECT_NEAR(s->agent()->destination().x, -3, 0.01);
}

TEST_F(BrainTest, AnyFlipFreezesComputerChildrenForOneSecondOfGameTime) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0},
              {"Characters/Snake", "S1", {0, 0, 4}, 0},
              {"Characters/Snake", "S2", {3, 0, 4}, 0}});
    GameManager::Instance()->SetGameSpeed(1.0f);
    auto* child = Get<ChildControl>("Child");
    child->gameObject().addComponent<ChildAI>();
    // Lets the brain get going first, so that the stop seen later comes from the message and not
    // from a child that has yet to start.
    RunFrames(2);
    EXPECT_FALSE(child->agent()->isStopped());
    // No object is passed: the pause depends on the message alone, whoever charged and whatever
    // was hit.
    Messenger::Broadcast<engine::GameObject*>(ConstDefine::Listener::ChargeObject, nullptr);
    RunFrames(1);
    EXPECT_TRUE(child->agent()->isStopped());
    RunSeconds(0.95f);
    EXPECT_TRUE(child->agent()->isStopped());
    // Brings the time since the message from just under to just over one second.
    RunSeconds(0.1f);
    EXPECT_FALSE(child->agent()->isStopped());
}

TEST_F(BrainTest, OneTargetIsChasedForAtMostSevenSeconds) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0},
              {"Characters/Snake", "S1", {0, 0, 4}, 0},
              {"Characters/Snake", "S2", {3, 0, 4}, 0}});
    GameManager::Instance()->SetGameSpeed(1.0f);
    auto* child = Get<ChildControl>("Child");
    // With everyone standing still, S1 at 4 stays nearer than S2 at 5. A change of target can then
    // come only from the timer.
    for (auto* n : {"S1", "S2"}) Get<SnackControl>(n)->SetAgentEnabled(false);
    child->SetAgentEnabled(false);  // stands still: the target stays the nearest
    auto* ai = child->gameObject().addComponent<ChildAI>();
    RunFrames(1);
    ASSERT_NE(ai->ChaseTarget.Value(), nullptr);
    int changes = 0;
    // Attached after the first target has been picked, so that pick is not counted. Dropping and
    // picking again may give two changes, hence the check for at least one.
    ai->ChaseTarget.OnChange += [&] { ++changes; };
    RunSeconds(6.9f);
    EXPECT_EQ(changes, 0);
    RunSeconds(0.2f);
    EXPECT_GE(changes, 1);  // dropped at 7 s (and picked again at once)
}

TEST_F(BrainTest, ThePlayersOwnCharacterDrivenByItsBrainRunsAtTheJoysticksSpeedOnEitherSide) {
    // With autoplay a brain stands in for the player's thumb: the character runs as the joystick
    // would drive it (3.5 m/s times its boost), not at the level's speed for computer characters.
    struct Case {
        const char* templ;
        float boost;
    } cases[] = {
        {"Characters/Child", 1.0f}, {"Characters/Child", 1.5f}, {"Characters/Snake", 1.0f}, {"Characters/Snake", 1.5f}};
    for (const auto& c : cases) {
        LoadRoom({{c.templ, "P", {0, 0, 0}, 0}, {"Characters/Child", "Other", {3, 0, 3}, 0}});
        Run().characters.drivePlayer = true;
        GameManager::Instance()->SetGameSpeed(1.0f);
        auto* p = Get<BaseControl>("P");
        p->IsLocalPlayer.SetValue(true);
        p->agent()->setSpeed(2.0f);
        p->moveComp()->MovementSpeed = c.boost;
        if (p->IsSnack())
            p->gameObject().addComponent<SnackAI>();
        else
            p->gameObject().addComponent<ChildAI>();
        RunFrames(3);
        EXPECT_NEAR(p->agent()->speed, 3.5f * c.boost, 1e-4f) << c.templ << " boost " << c.boost;
    }
}

TEST_F(BrainTest, BrainsStartedTogetherMakeTheirFirstDecisionsOnDifferentFrames) {
    // Twelve standing snakes far from the child: each one's first decision asks for a path (a
    // stroll). Started in step they would all ask in one frame.
    std::vector<Placed> placed{{"Characters/Child", "Child", {0, 0, -4.5f}, 0}};
    constexpr int kSnakes = 12;
    for (int i = 0; i < kSnakes; ++i)
        placed.push_back({"Characters/Snake", "S" + std::to_string(i), {-4.0f + 0.7f * i, 0, 3.5f}, 0});
    LoadRoom(placed, 12);
    GameManager::Instance()->SetGameSpeed(1.0f);
    for (int i = 0; i < kSnakes; ++i)
        Get<SnackControl>("S" + std::to_string(i))->gameObject().addComponent<SnackAI>()->SetStartPhase(i);
    auto& nav = engine::NavWorld::get();
    int most = 0, total = 0;
    for (int f = 0; f < 45; ++f) {
        const uint64_t before = nav.planCount();
        RunFrames(1);
        const int now = static_cast<int>(nav.planCount() - before);
        most = std::max(most, now);
        total += now;
    }
    EXPECT_GE(total, kSnakes);  // every one decided within two waits
    EXPECT_LE(most, 2);
}
