// The child's bite, fatness, weapons and the charge of furniture in front of it.
#include <gtest/gtest.h>

#include "characters/ChildControl.h"
#include "characters/FurnitureTag.h"
#include "characters/SnackControl.h"
#include "core/ConstDefine.h"
#include "engine/log/EventLog.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/resources/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "match/GameManager.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {
// The tests place characters by hand, switch agents off where navigation would disturb the
// distances, and then either let frames run or call the child's methods directly. What happened is
// read from the characters' own state and from messages counted in the event log.
class ChildTest : public RoomFixture {
protected:
    void Start() { GameManager::Instance()->SetGameSpeed(1.0f); }
    // Counts the messages sent under this name since the log began. The charge tests also poll it
    // frame by frame to find the moment a piece flips.
    int Count(const char* name) {
        int n = 0;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "bus" && r["name"] == name) ++n;
        return n;
    }
};
}  // namespace

TEST_F(ChildTest, BitesTheFirstVisibleSnakeInRangeOnly) {
    struct Case {
        const char* what;
        // Distances on opposite sides of the child: S1 stands at +d1 and S2 at -d2. In the first
        // row S2 is nearer, 0.3 against 0.5, and S1 is still the one eaten. The last two rows set
        // the reach at 0.6, the limit itself included.
        float d1, d2;
        bool hide1;
        const char* eaten;  // name of the snake eaten, or "" for none
    } cases[] = {
        {"both in range: list order wins", 0.5f, 0.3f, false, "S1"},
        {"hidden one skipped", 0.5f, 0.55f, true, "S2"},
        {"0.61 is out of range", 0.61f, 3.0f, false, ""},
        {"0.6 is in range", 0.6f, 3.0f, false, "S1"},
    };
    for (auto& c : cases) {
        SetUp();
        // The snakes load 3 m behind the child, out of its reach, so no bite can happen before
        // they are put in place.
        LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0},
                  {"Characters/Snake", "S1", {c.d1, 0, -3}, 0},
                  {"Characters/Snake", "S2", {-c.d2, 0, -3}, 0}});
        Start();
        auto* s1 = Get<SnackControl>("S1");
        auto* s2 = Get<SnackControl>("S2");
        // Place them after the first frame, keeping the agents out of it.
        s1->SetAgentEnabled(false);
        s2->SetAgentEnabled(false);
        s1->transform().setPosition({c.d1, 0, 0});
        s2->transform().setPosition({-c.d2, 0, 0});
        // A state of 0.2 counts as hidden and 1 as fully visible. Just S1 is changed, so the
        // hidden row shows the search going on to the next snake.
        s1->NowState = c.hide1 ? 0.2f : 1.0f;
        auto* child = Get<ChildControl>("Child");
        child->SetAgentEnabled(true);
        // A single frame, because a second could bring a second bite and blur which snake was
        // chosen.
        RunFrames(1);
        // This names S1 even if both were eaten, which is why the next check looks at the two
        // together.
        std::string eaten = s1->BeEat ? "S1" : s2->BeEat ? "S2" : "";
        EXPECT_EQ(eaten, c.eaten) << c.what;
        EXPECT_FALSE(s1->BeEat && s2->BeEat) << c.what << ": one bite a frame";
        TearDown();
    }
    SetUp();
}

TEST_F(ChildTest, FatnessGrowsByAThirdPerSnakeAndFivePerSmallSnakeUpToTheCap) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0}});
    auto* child = Get<ChildControl>("Child");
    // SetFatValue adds to the value. Three snakes give 3 × 33.33 = 99.99, the first 5 would make
    // 104.99 and is held at 100, and the second shows that a full child stays there.
    for (int i = 0; i < 3; ++i) child->SetFatValue(33.33f);
    EXPECT_NEAR(child->GetFatValue(), 99.99f, 1e-3);
    child->SetFatValue(5);
    child->SetFatValue(5);
    EXPECT_FLOAT_EQ(child->GetFatValue(), 100.0f);
}

TEST_F(ChildTest, PepperBiteShowsFireAndIsSpentThenTheNextBiteEats) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0}, {"Characters/Snake", "S", {0, 0, -3}, 0}});
    Start();
    auto* child = Get<ChildControl>("Child");
    auto* snake = Get<SnackControl>("S");
    // Set directly in place of taking a pepper. EatSnack is called directly too, so the 3 m
    // between them doesn't matter.
    snake->PlayerHealth = 2;
    child->EatSnack(snake);
    EXPECT_EQ(snake->PlayerHealth, 1);
    EXPECT_TRUE(snake->gameObject().activeSelf());
    // The child stands still while it deals with the bite, and must get its agent back afterwards
    // or it would never walk again.
    EXPECT_FALSE(child->AgentEnabled());
    RunSeconds(0.3f);
    EXPECT_NE(engine::SceneManager::get().findByName("FireEffect"), nullptr);
    // The fire is there at 0.3 s and gone by 2.3 s, when the child walks again. The second bite
    // waits for that.
    RunSeconds(2.0f);
    EXPECT_EQ(engine::SceneManager::get().findByName("FireEffect"), nullptr);
    EXPECT_TRUE(child->AgentEnabled());
    child->EatSnack(snake);
    EXPECT_TRUE(snake->BeEat);
    EXPECT_FALSE(snake->gameObject().activeSelf());
    // The first bite ate nobody and so sent no message; this one comes from the second.
    EXPECT_EQ(Count("EatSnake"), 1);
}

TEST_F(ChildTest, DirtyBiteCleansTheSnakeWhichStaysAlive) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0}, {"Characters/Snake", "S", {0, 0, -3}, 0}});
    Start();
    auto* child = Get<ChildControl>("Child");
    auto* snake = Get<SnackControl>("S");
    snake->PlayerHealth = 2;
    // The snake is dirty and also has the extra health. The missing fire at 0.3 s, when a pepper
    // bite would show it, tells that the dirt is dealt with first.
    snake->SetDirtyMat();
    child->EatSnack(snake);
    RunSeconds(0.3f);
    EXPECT_FALSE(snake->IsDirty);
    EXPECT_TRUE(snake->gameObject().activeSelf());
    EXPECT_EQ(engine::SceneManager::get().findByName("FireEffect"), nullptr);
}

TEST_F(ChildTest, WeaponLastsTenSecondsAndASecondPickUpRestartsAndSwaps) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0}});
    auto* child = Get<ChildControl>("Child");
    ASSERT_NE(child->Hammer(), nullptr);
    EXPECT_FALSE(child->Hammer()->activeSelf());
    child->IsHammer().SetValue(true);
    EXPECT_TRUE(child->Hammer()->activeSelf());
    RunSeconds(6.0f);
    // The kind is set before the flag goes down and up again, because raising the flag is what
    // brings out the weapon and starts its time.
    child->WeapomType().SetValue(EWeapon::Wrench);
    child->IsHammer().SetValue(false);
    child->IsHammer().SetValue(true);
    EXPECT_EQ(child->Hammer()->name(), "Wrench");
    // This is 15 s after the first weapon and 9 s after the second, so the first one's 10 s must
    // no longer count. The next step reaches 10.1 s.
    RunSeconds(9.0f);
    EXPECT_TRUE(child->IsHammer().Value());
    RunSeconds(1.1f);
    EXPECT_FALSE(child->IsHammer().Value());
    EXPECT_FALSE(child->Hammer()->activeSelf());
}

TEST_F(ChildTest, ChargingATableFlipsItAfterItsTimeAndNoSnakeHidesThereFromThatFrame) {
    // The child faces the table (forward +z) right in front of it.
    LoadRoom({{"Characters/Child", "Child", {0, 0, -1.0f}, 0},
              {"Furniture/Table", "Table", {0, 0, 0}, 0},
              {"Characters/Snake", "S", {0.2f, 0, 0.1f}, 0}});
    Start();
    auto* child = Get<ChildControl>("Child");
    child->SetAgentEnabled(false);
    child->transform().setPosition({0, 0, -0.9f});
    RunFrames(2);
    EXPECT_TRUE(child->IsCharge.Value());
    EXPECT_EQ(Count("ChargeState"), 1);
    // Starts at 2 for the frames already run. The limit of 200 ends the loop if the table never
    // flips, and the check after it then fails.
    int frames = 2;
    while (Count("ChargeObject") == 0 && frames < 200) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 72, 3);  // 1.2 s
    // Asked in the very frame of the flip, at the spot where the snake was placed: the hiding
    // place goes at once, while the snake takes some frames more to become visible.
    EXPECT_EQ(FurnitureTag::IsInVolumeRange({0.2f, 0, 0.1f}), nullptr);
    RunFrames(20);
    EXPECT_GT(Get<SnackControl>("S")->NowState, 0.3f);
}

TEST_F(ChildTest, ChildrenWalkRoundThePiecesSnakesHideUnder) {
    // A snake walks in under the piece and hides; a child sent after it stops at the piece's
    // edge, never under it, and charges it until it flips.
    for (const char* piece : {"Furniture/Table", "Furniture/Sofa", "Furniture/Bed"}) {
        SetUp();
        LoadRoom({{piece, "Piece", {0, 0, 0}, 0},
                  {"Characters/Child", "Child", {0, 0, -3.0f}, 0},
                  {"Characters/Snake", "S", {2, 0, 2}, 0}});
        Start();
        auto* child = Get<ChildControl>("Child");
        auto* snake = Get<SnackControl>("S");
        snake->agent()->setDestination({0, 0, 0});
        RunSeconds(1.5f);
        EXPECT_NE(FurnitureTag::IsInVolumeRange(snake->transform().position()), nullptr) << piece;
        bool charged = false;
        // At most 3 s, ended by the first flip, so the check inside is made only while the piece
        // still stands.
        for (int i = 0; i < 180 && Count("ChargeObject") == 0; ++i) {
            // Sent again each frame straight to the hidden snake, a goal under the piece, so
            // staying outside is down to the child's navigation and not to the goal.
            child->agent()->setDestination(snake->transform().position());
            RunFrames(1);
            ASSERT_EQ(FurnitureTag::IsInVolumeRange(child->transform().position()), nullptr)
                << piece << ": the child is under it at frame " << i;
            // Remembered from any frame, since the charge may be over by the time the loop ends.
            charged = charged || child->IsCharge.Value();
        }
        EXPECT_TRUE(charged) << piece;
        EXPECT_EQ(Count("ChargeObject"), 1) << piece;
        TearDown();
    }
    SetUp();
}
