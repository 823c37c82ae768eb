// The toilet escape: when a snake dives in, what it is while away and what it comes out as.
#include <gtest/gtest.h>

#include <string>

#include "characters/ChildControl.h"
#include "characters/JumpToToilet.h"
#include "characters/SnackControl.h"
#include "engine/log/EventLog.h"
#include "engine/render/Camera.h"
#include "engine/resources/Json.h"
#include "match/GameManager.h"
#include "presentation/FllowObject.h"
#include "support/RoomFixture.h"
#include "ui/JoystickPanel.h"

using engine::Vec3;

namespace {

class ToiletTest : public RoomFixture {
protected:
    /// A room with a toilet at the origin and a snake `away` from it along +x, held in place.
    SnackControl* Room(float away, float scale = 1, std::vector<Placed> more = {}, bool play = true) {
        // The toilet goes in first and the snake last, with the caller's extra pieces between
        // them.
        std::vector<Placed> placed{{"Props/Toilet", "Toilet", {0, 0, 0}, 0}};
        for (auto& p : more) placed.push_back(p);
        placed.push_back({"Characters/Snake", "S", {3, 0, 3}, 0});
        LoadRoom(placed);
        auto* s = Get<SnackControl>("S");
        s->SetAgentEnabled(false);
        // Scale and position are set before JumpToToilet is added, so its first look at the
        // toilets already finds the snake at its final size and place.
        s->transform().setLocalScale({scale, scale, scale});
        s->transform().setPosition({away, 0, 0});
        s->gameObject().addComponent<JumpToToilet>();
        // With play false the speed stays 0, which holds back the dive even for a snake within
        // reach.
        GameManager::Instance()->SetGameSpeed(play ? 1.0f : 0.0f);
        // The escape gets its first frame here, so callers receive a snake whose component has
        // already run once.
        RunFrames(1);
        return s;
    }
    // Counts the "toilet" records with this op, such as "dive" or "out", over all records held, so
    // a later call includes earlier dives.
    int Toilet(const std::string& op) {
        int n = 0;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "toilet" && r["op"] == op) ++n;
        return n;
    }
};

TEST_F(ToiletTest, ASnakeDivesInFromItsTriggerDistanceWhichGrowsWithItsSize) {
    // The distance is 1.5 + (scale - 1) * 1.55. At scale 1.2 that is 1.5 + 0.31 = 1.81, and the
    // cases stand 0.01 to either side of each limit.
    struct Case {
        const char* what;
        float scale, away;
        bool dives;
    } cases[] = {
        {"unscaled, just inside 1.5", 1.0f, 1.49f, true},
        {"unscaled, just outside", 1.0f, 1.51f, false},
        {"scaled 1.2: 1.81", 1.2f, 1.8f, true},
        {"scaled 1.2, just outside", 1.2f, 1.82f, false},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp and TearDown once around the whole test, so each case builds
        // and drops its own room by hand.
        SetUp();
        SnackControl* s = Room(c.away, c.scale);
        EXPECT_NEAR(s->gameObject().getComponent<JumpToToilet>()->TriggerDistance(), 1.5f + (c.scale - 1) * 1.55f,
                    1e-5f)
            << c.what;
        // One toilet makes a round of one look and one rest frame, so four frames give every case
        // at least one more look.
        RunFrames(4);
        EXPECT_EQ(Toilet("dive"), c.dives ? 1 : 0) << c.what;
        if (c.dives) {
            // Placed exactly at the trigger distance, facing the toilet.
            const float d = Vec3::distance(s->transform().position(), {0, 0, 0});
            EXPECT_NEAR(d, s->gameObject().getComponent<JumpToToilet>()->TriggerDistance(), 1e-4f) << c.what;
            // The snake stands on the +x side of the origin, so facing the toilet means looking
            // along -x.
            EXPECT_NEAR(s->transform().forward().x, -1, 1e-4f) << c.what;
        }
        TearDown();
    }
    // The loop ended with a TearDown; this gives the framework's own TearDown a fixture to take
    // down.
    SetUp();
}

TEST_F(ToiletTest, NoDiveBeforeThePlayOrWhileTheMatchIsHeld) {
    // At 1.0 the snake is inside the trigger distance of 1.5, so only the match speed of 0 keeps
    // it from diving.
    Room(1.0f, 1, {}, false);
    RunSeconds(1.0f);
    EXPECT_EQ(Toilet("dive"), 0);
    GameManager::Instance()->SetGameSpeed(1.0f);
    // Two frames are a full round for a single toilet, one look and one rest, so the dive must
    // fall within them.
    RunFrames(2);
    EXPECT_EQ(Toilet("dive"), 1);
}

TEST_F(ToiletTest, AwayItCannotBeEatenItComesOutDirtyWithABiteMoreAndOnlyOnce) {
    SnackControl* s = Room(1.0f, 1, {{"Characters/Child", "Kid", {4, 0, -4}, 0}});
    auto* kid = Get<ChildControl>("Kid");
    // The child is kept still except for the two frames in which it is meant to try a bite.
    kid->SetAgentEnabled(false);
    auto* escape = s->gameObject().getComponent<JumpToToilet>();
    RunFrames(2);
    ASSERT_EQ(Toilet("dive"), 1);
    // Once it has dived the escape stops looking for toilets, while the snake is invincible and
    // its agent is off.
    EXPECT_FALSE(escape->Watching());
    EXPECT_TRUE(s->IsInvincible);
    EXPECT_FALSE(s->AgentEnabled());
    // A child right beside it bites nothing while it is away.
    kid->transform().setPosition(s->transform().position() + Vec3{0.3f, 0, 0});
    // The child is active at 0.3 from the snake for these frames, so survival tests the protection
    // and not the distance. Afterwards it is parked far off again so that it cannot disturb the
    // timing.
    kid->SetAgentEnabled(true);
    RunFrames(2);
    EXPECT_TRUE(s->gameObject().activeSelf());
    kid->SetAgentEnabled(false);
    kid->transform().setPosition({4, 0, -4});
    // The checks bracket the moment it turns dirty: clean at a little over 1.9 s after the dive,
    // dirty 0.2 s later, with the health already at 2.
    RunSeconds(1.9f);
    EXPECT_FALSE(s->IsDirty);
    RunSeconds(0.2f);
    EXPECT_TRUE(s->IsDirty);
    EXPECT_EQ(s->PlayerHealth, 2);
    RunSeconds(2.6f);  // 4.7 s in
    EXPECT_FALSE(s->IsInvincible);
    EXPECT_TRUE(s->AgentEnabled());
    EXPECT_EQ(Toilet("out"), 1);
    EXPECT_TRUE(s->Model()->gameObject().activeSelf()) << "it is seen again";
    EXPECT_NE(s->transform().find("BiteEffect"), nullptr) << "the mark stays on it";
    // Standing next to the toilet again, dirty: the toilet is used once.
    s->SetAgentEnabled(false);
    s->transform().setPosition({1, 0, 0});
    RunSeconds(1.0f);
    EXPECT_EQ(Toilet("dive"), 1);
}

TEST_F(ToiletTest, APepperedSnakeOutOfTheToiletTakesAVomitAFireThenItIsEaten) {
    SnackControl* s = Room(1.0f, 1, {{"Characters/Child", "Kid", {4, 0, -4}, 0}});
    auto* kid = Get<ChildControl>("Kid");
    kid->SetAgentEnabled(false);
    // The health is raised before the dive. The toilet adds one, so the snake comes out with 3,
    // and five seconds are enough for the whole stay of about 4.7 s.
    s->PlayerHealth = 2;
    RunSeconds(5.0f);
    ASSERT_EQ(s->PlayerHealth, 3);
    // EatSnack is called directly, so neither distance nor the child's own movement decides when
    // the bites fall.
    kid->EatSnack(s);
    EXPECT_EQ(kid->GetAnimState(), "Idle");  // the trigger is read by the next animation step
    RunFrames(1);
    EXPECT_EQ(kid->GetAnimState(), "Vomit");
    RunSeconds(0.3f);
    EXPECT_FALSE(s->IsDirty) << "the vomit cleans it";
    // Each bite is given time to play out before the next. The order is Vomit, which cleans the
    // snake, then EatPepper, which leaves the health at 1, and only the third bite eats it.
    RunSeconds(2.0f);
    kid->EatSnack(s);
    RunFrames(1);
    EXPECT_EQ(kid->GetAnimState(), "EatPepper");
    EXPECT_EQ(s->PlayerHealth, 1);
    RunSeconds(2.5f);
    kid->EatSnack(s);
    EXPECT_TRUE(s->BeEat);
}

TEST_F(ToiletTest, AHidingSnakeNextToAToiletWaitsUntilItComesOut) {
    // The snake starts 5 away, out of reach, so the frame run inside Room cannot already make it
    // dive.
    SnackControl* s = Room(5.0f, 1, {{"Furniture/Table", "Table", {1.2f, 0, 0}, 0}});
    s->transform().setPosition({1.2f, 0, 0});  // under the table, 1.2 from the toilet, hidden at once
    // No frame runs between the move and this write, so no look at the toilet finds the snake
    // beside it and not yet hidden.
    s->NowState = 0;
    RunSeconds(1.0f);
    ASSERT_TRUE(s->IsHiding());
    EXPECT_EQ(Toilet("dive"), 0);
    // This spot is about 1.24 from the toilet, still within 1.5, but clear of the table. Only the
    // hiding has changed, so the dive that follows is due to that.
    s->transform().setPosition({0.3f, 0, 1.2f});
    RunSeconds(0.5f);
    EXPECT_EQ(Toilet("dive"), 1);
}

TEST_F(ToiletTest, ThreeToiletsAreLookedAtOneAFrameThenAFramesRest) {
    LoadRoom({{"Props/Toilet", "T0", {-3, 0, -3}, 0},
              {"Props/Toilet", "T1", {0, 0, -3}, 0},
              {"Props/Toilet", "T2", {3, 0, -3}, 0},
              {"Characters/Snake", "S", {0, 0, 3}, 0}});
    auto* s = Get<SnackControl>("S");
    // The snake is held at least 6 from all three toilets, so no dive breaks off the round being
    // counted.
    s->SetAgentEnabled(false);
    auto* escape = s->gameObject().addComponent<JumpToToilet>();
    GameManager::Instance()->SetGameSpeed(1.0f);
    // This first frame gathers the toilets and checks number 0, which leaves the index at 1 before
    // the recording starts.
    RunFrames(1);
    ASSERT_EQ(escape->toilets().size(), 3u);
    std::string seen;
    // Three looks and a rest make a round of four frames, so eight frames show the pattern 2, 3,
    // 3, 1 twice.
    for (int f = 0; f < 8; ++f) {
        RunFrames(1);
        seen += std::to_string(escape->CheckIndex());
    }
    // The next toilet to check after each frame: 1 and 2 follow 0 (checked on the first frame),
    // the index stands at 3 through the rest frame, and the round starts again at 0.
    EXPECT_EQ(seen, "23312331");
    EXPECT_TRUE(escape->Watching());
}

TEST_F(ToiletTest, ThePlayersSnakeTakesTheCameraToTheToiletAndPutsAwayTheJoystick) {
    // Starts at 3, beyond the trigger distance, so that camera, target and joystick are in place
    // before the snake is moved within reach.
    SnackControl* s = Room(3.0f);
    s->IsLocalPlayer.SetValue(true);
    auto* camObj = engine::SceneManager::get().createObject("Main Camera");
    camObj->addComponent<engine::Camera>();
    auto* cam = camObj->addComponent<FllowObject>();
    cam->target = &s->gameObject();
    // Switched on first, so that finding it off after the dive shows a real change.
    JoystickPanel::Instance()->gameObject().setActive(true);
    s->transform().setPosition({1.0f, 0, 0});
    RunFrames(2);
    ASSERT_EQ(Toilet("dive"), 1);
    ASSERT_NE(cam->target.get(), nullptr);
    EXPECT_EQ(cam->target->name(), "ToiletCamera");
    EXPECT_FALSE(JoystickPanel::Instance()->gameObject().activeSelf());
    RunSeconds(1.0f);
    EXPECT_NEAR(Vec3::distance(cam->target->transform().position(), {0, 0, 0}), 0, 0.05f) << "over the toilet";
    // That makes 3.8 s in all, just past the 1 + 2.2 + 0.5 = 3.7 s of the camera's trip. The
    // joystick is still away then and is back only a second later, once the snake is out again.
    RunSeconds(2.8f);  // 1 s there, 2.2 s waiting, 0.5 s back
    EXPECT_EQ(cam->target.get(), &s->gameObject());
    EXPECT_FALSE(JoystickPanel::Instance()->gameObject().activeSelf());
    RunSeconds(1.0f);
    EXPECT_TRUE(JoystickPanel::Instance()->gameObject().activeSelf());
}

TEST_F(ToiletTest, TheScriptedJumpWorksOutItsGravityAndTimesFromItsSpeedAndHeight) {
    // At 6 from the toilet the snake does not dive by itself, so the scripted jump is all that
    // moves it.
    SnackControl* s = Room(6.0f);
    auto* escape = s->gameObject().getComponent<JumpToToilet>();
    escape->JumpToPoint();
    EXPECT_EQ(escape->TotalTime(), 0) << "without a point nothing happens";
    auto* point = engine::SceneManager::get().createObject("Point");
    point->transform().setPosition({2, 0, 2});
    escape->jumpPoint = point;
    escape->JumpToPoint();
    // The numbers describe one arc: with a pull of 1.44 and a rise of 1.6667 s the upward speed is
    // 2.4 and the top is 0.5 * 1.44 * 1.6667² = 2. The fall takes as long as the rise, hence a
    // total of 3.3333 s.
    EXPECT_NEAR(escape->addA, 1.44f, 1e-5f);
    EXPECT_NEAR(escape->RiseTime(), 1.6667f, 1e-3f);
    EXPECT_NEAR(escape->TotalTime(), 3.3333f, 1e-3f);
    // Read just before the rise ends, when the height is close to 2, so a bound of 1.5 leaves room
    // for frame steps.
    RunSeconds(1.6f);
    EXPECT_GT(s->transform().position().y, 1.5f) << "near the top of the arc";
}

}  // namespace
