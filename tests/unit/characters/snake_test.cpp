// The snake's visibility, its hide signal and the player's joystick steering.
#include <gtest/gtest.h>

#include "characters/CanBreakObject.h"
#include "characters/ChildAI.h"
#include "characters/ChildControl.h"
#include "characters/FurnitureTag.h"
#include "characters/SnackControl.h"
#include "engine/input/Joystick.h"
#include "engine/log/EventLog.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Highlighter.h"
#include "engine/resources/Json.h"
#include "match/GameManager.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {
class SnakeTest : public RoomFixture {
protected:
    // Counts over the whole in-memory log, so the result is a running total since recording began:
    // a second hiding takes it from 1 to 2. It sees nothing unless keepInMemory(true) was called
    // before the signals were sent.
    int Hides() {
        int n = 0;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "bus" && r["name"] == "SnakeHide") ++n;
        return n;
    }
};
}  // namespace

TEST_F(SnakeTest, HidesOnTheSeventhFrameInAVolumeAndSignalsOncePerHiding) {
    engine::EventLog::get().keepInMemory(true);
    LoadRoom({{"Furniture/Table", "Table", {0, 0, 0}, 0}, {"Characters/Snake", "S", {3, 0, 3}, 0}});
    auto* s = Get<SnackControl>("S");
    // With the agent off only the test moves the snake, so setPosition fixes the frame in which it
    // enters and leaves the table.
    s->SetAgentEnabled(false);
    s->transform().setPosition({0, 0, 0});
    int frames = 0;
    // The cap of 30 ends the loop for a snake that never hides; the count check then fails instead
    // of the test hanging.
    while (!s->IsHiding() && frames < 30) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    // Thirty more frames in the same volume would show up a signal sent per frame; the total has
    // to stay at 1.
    RunFrames(30);
    EXPECT_EQ(Hides(), 1);
    // Leaving and coming back is a new hiding, which is why the total may rise to 2 below.
    s->transform().setPosition({3, 0, 3});
    RunFrames(10);
    EXPECT_TRUE(s->IsShow());
    s->transform().setPosition({0, 0, 0});
    RunFrames(10);
    EXPECT_EQ(Hides(), 2);
}

TEST_F(SnakeTest, JoystickUpMovesThePlayerTowardsNegativeZAtItsSpeed) {
    LoadRoom({{"Characters/Snake", "S", {0, 0, 2}, 0}});
    auto* s = Get<SnackControl>("S");
    s->IsLocalPlayer.SetValue(true);
    // A few frames with the stick at rest come first, so that start is read from a settled snake.
    RunFrames(5);
    Vec3 start = s->transform().position();
    engine::Joystick::get().setValue({0, 1});
    RunSeconds(1.0f);
    Vec3 end = s->transform().position();
    // At a full 3.5 m/s one second covers at most 3.5 m; asking for just over 2.5 m leaves room
    // for the time spent speeding up.
    EXPECT_LT(end.z, start.z - 2.5f);  // about 3.5 m once it has sped up
    EXPECT_NEAR(end.x, start.x, 0.2f);
    // The speed has to be read while the stick is still held; after the release half a second is
    // allowed for it to drop below 0.1.
    EXPECT_NEAR(s->agent()->velocity().length(), 3.5f, 0.2f);
    engine::Joystick::get().setValue({0, 0});
    RunSeconds(0.5f);
    EXPECT_LT(s->agent()->velocity().length(), 0.1f);
}

TEST_F(SnakeTest, KeyLThrowsOnlyThePlayersSnakeWhichLandsAndWalksAgain) {
    LoadRoom({{"Characters/Snake", "P", {-2, 0, 0}, 0}, {"Characters/Snake", "Other", {2, 0, 0}, 0}});
    auto* p = Get<SnackControl>("P");
    auto* o = Get<SnackControl>("Other");
    // Both snakes see the same key press; this flag is the only thing the test sets differently
    // between them.
    p->IsLocalPlayer.SetValue(true);
    RunFrames(2);
    // Keys go down in the input phase, as the input script presses them.
    bool press = true;
    // The step runs in every later frame, so press drops to false after the first run and the key
    // goes down once.
    m_app.addPhaseStep(engine::Application::Phase::Input, [&] {
        if (press) engine::Keyboard::get().press("l");
        press = false;
    });
    RunFrames(1);
    EXPECT_TRUE(p->isThrowing);
    EXPECT_FALSE(o->isThrowing);
    // Two seconds cover the flight. An enabled agent afterwards shows that the landing handed the
    // snake back to walking.
    RunSeconds(2.0f);
    EXPECT_FALSE(p->isThrowing);
    EXPECT_TRUE(p->AgentEnabled());
}

TEST_F(SnakeTest, PlayersSnakeSteeredUnderATableHidesIsPassedByAndShowsAgainOutside) {
    LoadRoom({{"Furniture/Table", "Table", {0, 0, 0}, 0},
              {"Characters/Snake", "P", {0, 0, 2.5f}, 0},
              {"Characters/Snake", "Bait", {-3.5f, 0, 3.5f}, 0},
              {"Characters/Child", "Child", {3.5f, 0, -3.5f}, 0}});
    auto* p = Get<SnackControl>("P");
    p->IsLocalPlayer.SetValue(true);
    GameManager::Instance()->SetGameSpeed(1.0f);
    // The bait stands still in the corner opposite the child, so the straight line between them
    // crosses the table at the origin.
    Get<SnackControl>("Bait")->SetAgentEnabled(false);
    Get<ChildControl>("Child")->gameObject().addComponent<ChildAI>();
    auto& stick = engine::Joystick::get();
    stick.setValue({0, 1});  // up: towards negative z, under the table
    int frames = 0;
    // Stops on the first frame in which the player's position lies in a furniture volume. The
    // stick stays up, so the frames to hiding are counted from here on a snake that is still
    // moving.
    while (!FurnitureTag::IsInVolumeRange(p->transform().position()) && frames < 120) {
        RunFrames(1);
        ++frames;
    }
    ASSERT_LT(frames, 120) << "never reached the table";
    int toHide = 0;
    while (!p->IsHiding() && toHide < 30) {
        RunFrames(1);
        ++toHide;
    }
    stick.setValue({0, 0});
    // One frame looser than the exact seven of a snake placed by hand.
    EXPECT_LE(toHide, 8);
    auto* glow = Obj("Table")->getComponent<engine::Highlighter>();
    ASSERT_NE(glow, nullptr) << "the furniture the player hides under glows";
    EXPECT_TRUE(glow->constant);
    // With the stick at rest the snake stays put for three seconds, time in which the child can
    // come by.
    RunSeconds(3.0f);
    EXPECT_TRUE(p->IsHiding());
    EXPECT_TRUE(p->gameObject().activeSelf()) << "the child passed the hidden snake by";
    EXPECT_FALSE(p->BeEat);
    stick.setValue({0, -1});  // back out towards positive z
    // At no more than 3.5 m/s this takes the snake up to about 2.1 m; the ten frames after it let
    // the change to shown happen.
    RunSeconds(0.6f);
    stick.setValue({0, 0});
    RunFrames(10);
    EXPECT_TRUE(p->IsShow());
    EXPECT_FALSE(glow->constant);
}

TEST_F(SnakeTest, PlayersSnakeHiddenInAGlassTableThatIsSmashedComesOutAndGoesOnWithoutTheGoneGlow) {
    // The glow of the piece the player hides in is put out when the snake leaves it; a smashed
    // glass table has left the scene by then, volume and all.
    engine::EventLog::get().keepInMemory(true);
    LoadRoom({{"Furniture/TableBreakable", "Table", {0, 0, 0}, 0}, {"Characters/Snake", "P", {3, 0, 3}, 0}});
    auto* p = Get<SnackControl>("P");
    p->IsLocalPlayer.SetValue(true);
    p->SetAgentEnabled(false);
    p->transform().setPosition({0, 0, 0});
    RunFrames(10);
    ASSERT_TRUE(p->IsHiding());
    // Proves that a glow existed before the smash; without one the check for errors at the end
    // would show nothing.
    ASSERT_NE(Obj("Table")->getComponent<engine::Highlighter>(), nullptr);
    Get<CanBreakObject>("Table")->Break(0);
    RunSeconds(1.0f);
    EXPECT_EQ(Obj("Table"), nullptr);
    EXPECT_TRUE(p->IsShow()) << "nothing left to hide in";
    // Moves the snake on after its furniture and glow are gone, then searches the whole log, from
    // the room's loading onwards, for an error record.
    p->transform().setPosition({2, 0, 2});
    RunFrames(10);
    for (auto& r : engine::EventLog::get().records())
        EXPECT_FALSE(r["type"] == "log" && r["level"] == "error") << r.dump();
}
