// The models of a person playing, which the balance report measures the levels with: what they
// see and when, and that each plays the way it is meant to.
#include <gtest/gtest.h>

#include "characters/BaseAI.h"
#include "characters/ChildControl.h"
#include "characters/DodgingSnakeAI.h"
#include "characters/FurnitureTag.h"
#include "characters/PersonChildAI.h"
#include "characters/PersonEyes.h"
#include "characters/PlayerModel.h"
#include "characters/SnackControl.h"
#include "characters/WaitingSnakeAI.h"
#include "engine/nav/NavMeshAgent.h"
#include "match/GameManager.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {
// Each test lays out its own room, then hands a character a brain through Play and steps the
// frames by hand.
class PlayerModelTest : public RoomFixture {
protected:
    /// Makes `name` the player's character, played by `T`.
    template <class T>
    T* Play(const std::string& name) {
        // These switches are set before the brain is added, so whatever it reads as it is added is
        // already in place. Speed 1 makes the seconds a test runs count as seconds of play.
        Run().characters.drivePlayer = true;
        GameManager::Instance()->SetGameSpeed(1.0f);
        auto* c = Get<BaseControl>(name);
        c->IsLocalPlayer.SetValue(true);
        return c->gameObject().addComponent<T>();
    }
    bool Hidden(const std::string& name) { return Get<SnackControl>(name)->IsHiding(); }
};
}  // namespace

TEST_F(PlayerModelTest, WhatIsSeenIsWhatWasThereAReactionTimeAgo) {
    LoadRoom({{"Characters/Child", "C", {0, 0, 0}, 0}, {"Characters/Snake", "S", {1, 0, 0}, 0}});
    auto* s = Get<SnackControl>("S");
    s->SetAgentEnabled(false);
    PersonEyes eyes;
    EXPECT_TRUE(eyes.Seen(0).empty()) << "nothing before the first look";
    const float dt = 1.0f / 60.0f;
    // No frame of the game runs here, so each look sees just the place set before it: x goes from
    // 1 to 4 in 31 looks, the last one at 0.5 s.
    for (int f = 0; f <= 30; ++f) {
        s->transform().setPosition({1 + 0.1f * static_cast<float>(f), 0, 0});
        eyes.Look(dt * static_cast<float>(f), {});
    }
    // At half a second the snake seen is where it stood at a quarter second: 15 frames before.
    const float now = dt * 30;
    // Gives a pointer into the span, not a copy, so it is read before the eyes are asked again.
    auto snakeIn = [s](std::span<const PersonEyes::Sight> seen) -> const PersonEyes::Sight* {
        for (const auto& sight : seen)
            if (sight.who == s) return &sight;
        return nullptr;
    };
    const PersonEyes::Sight* seen = snakeIn(eyes.Seen(now));
    ASSERT_NE(seen, nullptr);
    // Frame 15 had the snake at x = 2.5. The tolerance is just over one step of 0.1, so a look one
    // frame to either side passes too.
    EXPECT_NEAR(seen->at.x, 1 + 0.1f * 15, 0.11f);
    EXPECT_TRUE(seen->snake);
    ASSERT_NE(snakeIn(eyes.Seen(now, 10.0f)), nullptr);
    // Getting x = 1, the place of frame 0, also shows that looks half a second old are still kept.
    EXPECT_NEAR(snakeIn(eyes.Seen(now, 10.0f))->at.x, 1, 0.01f) << "longer ago than kept: the oldest look";
}

TEST_F(PlayerModelTest, TheDodgerRunsToTheSpotThatTakesItFarthestFromTheChild) {
    // The dodger stands at Here. With the child at z = -2, Behind is 5.5 m from it, Side 4.03 and
    // Past 2. With the child at x = 2, Past is 4.47 m from it and Behind 4.03, yet Behind is
    // wanted: it is a run of 3.5 m against 4, so the distance from the child does not decide
    // alone.
    LoadRoom({{"Furniture/Table", "Here", {0, 0, 0}, 0},
              {"Furniture/Table", "Behind", {0, 0, 3.5f}, 0},
              {"Furniture/Table", "Past", {0, 0, -4}, 0},
              {"Furniture/Table", "Side", {3.5f, 0, 0}, 0}},
             12);
    struct Case {
        Vec3 child;
        std::optional<Vec3> want;
    } cases[] = {
        {{0, 0, -2}, Vec3{0, 0, 3.5f}},  // from the north: away south, not past the child
        {{0, 0, 2.5f}, Vec3{0, 0, -4}},  // from the south: north
        {{2, 0, 0}, Vec3{0, 0, 3.5f}},   // from the east: the spot at the side is the child's
    };
    for (const Case& c : cases) {
        auto got = DodgingSnakeAI::EscapeSpot({0, 0, 0}, c.child);
        // Stops the test when there is no spot, since the next lines read through the optional.
        ASSERT_TRUE(got.has_value()) << c.child.x << "," << c.child.z;
        EXPECT_NEAR(got->z, c.want->z, 0.01f) << c.child.x << "," << c.child.z;
        EXPECT_NEAR(got->x, c.want->x, 0.01f) << c.child.x << "," << c.child.z;
    }
}

TEST_F(PlayerModelTest, TheHiderStaysPutWhereTheDodgerRunsWhenAChildComesNear) {
    // The same room and the same walk for both models, loaded afresh each time, so only the brain
    // differs.
    for (bool dodger : {false, true}) {
        LoadRoom({{"Furniture/Table", "Near", {1, 0, 0}, 0},
                  {"Furniture/Table", "Away", {-3.5f, 0, 3.5f}, 0},
                  {"Characters/Snake", "S", {0, 0, 0}, 0},
                  {"Characters/Child", "C", {3, 0, -4}, 0}},
                 10);
        auto* child = Get<ChildControl>("C");
        if (dodger)
            Play<DodgingSnakeAI>("S");
        else
            Play<WaitingSnakeAI>("S");
        // Near is 1 m from the snake and Away almost 5, while the child stands about 4.5 m from
        // Near and has no brain here to move it.
        RunSeconds(2.0f);
        ASSERT_TRUE(Hidden("S")) << "under the nearest table";
        const Vec3 hid = Get<SnackControl>("S")->transform().position();
        EXPECT_NEAR(hid.x, 1, 0.5f);
        // A child walks up to the table.
        child->Move({1.6f, 0, -0.8f});
        // The child is sent to a point 1 m from Near. Three seconds need not bring the dodger all
        // the way to x = -3.5, so being past -1.5 is enough.
        RunSeconds(3.0f);
        const Vec3 now = Get<SnackControl>("S")->transform().position();
        if (dodger)
            EXPECT_LT(now.x, -1.5f) << "it ran for the other table";
        else
            EXPECT_NEAR(Vec3::distance(now, hid), 0, 0.1f) << "it waits";
    }
}

TEST_F(PlayerModelTest, ThePersonsChildFlipsAPieceByWalkingIntoItAndCatchesTheSnakeUnderIt) {
    LoadRoom({{"Furniture/Table", "T", {0, 0, -2}, 0},
              {"Furniture/Cupboard", "Cup", {3.5f, 0, 3.5f}, 0},
              {"Characters/Snake", "S", {0, 0, -2}, 0},
              {"Characters/Snake", "Other", {3.5f, 0, 3.5f}, 0},
              {"Characters/Child", "C", {-2, 0, 3}, 0}},
             10);
    // Both snakes start in the middle of a piece and stay there, so they hide without a brain.
    // Other keeps S from being the last snake alive.
    for (auto* n : {"S", "Other"}) Get<SnackControl>(n)->SetAgentEnabled(false);
    RunSeconds(0.5f);
    ASSERT_TRUE(Hidden("S"));
    auto* person = Play<PersonChildAI>("C");
    // Fetched while the table still stands, because a flipped piece leaves the scene some seconds
    // later.
    auto* tag = Obj("T")->transform().child(0)->gameObject().getComponent<FurnitureTag>();
    auto* s = Get<SnackControl>("S");
    bool pushed = false;
    // Steps single frames for 8 s at most and ends once the snake is eaten. A charge can be over
    // by then, so `pushed` remembers that one was seen.
    for (int f = 0; f < 60 * 8 && s->gameObject().activeSelf(); ++f) {
        RunFrames(1);
        pushed = pushed || Get<ChildControl>("C")->IsCharge.Value();
        EXPECT_LE(std::abs(person->SteeringError()), PersonChildAI::kMaxError);
    }
    EXPECT_TRUE(pushed) << "charged by walking into it";
    EXPECT_FALSE(tag->isActiveAndEnabled()) << "flipped";
    EXPECT_FALSE(s->gameObject().activeSelf()) << "and the snake under it eaten";
}

TEST_F(PlayerModelTest, EachModelGivesThePlayerOfItsSideItsBrainAndLeavesTheOtherSideToTheComputer) {
    struct Case {
        PlayerModel model;
        const char* child;
        const char* snake;
    } cases[] = {{PlayerModel::Brain, "ChildAI", "SnackAI"},
                 {PlayerModel::Hider, "ChildAI", "WaitingSnakeAI"},
                 {PlayerModel::Dodger, "ChildAI", "DodgingSnakeAI"},
                 {PlayerModel::Person, "PersonChildAI", "SnackAI"}};
    for (const Case& c : cases) {
        // Both sides are asked for every model: Hider and Dodger change the snake alone, Person
        // the child alone, and Brain neither.
        EXPECT_EQ(PlayerModels::BrainFor(c.model, ChildOrSnack::Child), c.child);
        EXPECT_EQ(PlayerModels::BrainFor(c.model, ChildOrSnack::Snack), c.snake);
        EXPECT_EQ(PlayerModels::FromName(PlayerModels::Of(c.model).name), c.model);
    }
    // An unknown name gives no model instead of falling back to one.
    EXPECT_FALSE(PlayerModels::FromName("robot"));
}
