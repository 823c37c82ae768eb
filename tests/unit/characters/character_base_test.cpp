// What every character shares: eat timing, random placement, small snakes and eaten effects.
#include <gtest/gtest.h>

#include <set>

#include "characters/BeEatEffect.h"
#include "characters/ChildAI.h"
#include "characters/ChildControl.h"
#include "characters/MatchContext.h"
#include "characters/SmallSnake.h"
#include "characters/SnackControl.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Json.h"
#include "engine/scene/SceneManager.h"
#include "match/GameManager.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {
// Checks characters on the plain room fixture, either by calling one behaviour directly or by
// running frames and reading the agent, the scene or the match. Several tests depend on the order
// in which characters are loaded, since the match keeps them in a list.
class CharacterTest : public RoomFixture {};
}  // namespace

TEST_F(CharacterTest, TheFirstEatsDelayedCallFreesTheAgentWhileTheSecondAnimationRuns) {
    // A snake: no eat-state watch of its own, so only the delayed calls move its agent.
    LoadRoom({{"Characters/Snake", "S", {0, 0, 0}, 0}});
    auto* c = Get<SnackControl>("S");
    c->EatSnakeAnim();
    RunSeconds(0.3f);
    c->EatSnakeAnim();
    EXPECT_FALSE(c->AgentEnabled());
    // The second call's own release would come only at about 0.8 s. An agent that is free at 0.55
    // s therefore shows that the second call did not cancel the first one's release.
    RunSeconds(0.25f);  // 0.55 s after the first, 0.25 s into the second
    EXPECT_TRUE(c->AgentEnabled()) << "the first call's release came at 0.5 s";
}

TEST_F(CharacterTest, RandomPlacementInACrowdedSpotTriesThreeTimesAndNeverLandsInFurniture) {
    // The child stands in the middle of a ring of tables: most spots within 3 m are taken.
    std::vector<Placed> placed{{"Characters/Child", "Child", {0, 0, 0}, 0}};
    // Lays out a grid of three by three with 2 between neighbours. For example, i = 5 gives x = -2
    // + 2 * 2 = 2 and z = -2 + 1 * 2 = 0.
    for (int i = 0; i < 9; ++i)
        placed.push_back(
            {"Furniture/Cupboard", "C" + std::to_string(i), {-2.0f + (i % 3) * 2.0f, 0, -2.0f + (i / 3) * 2.0f}, 0});
    LoadRoom(placed);
    auto* c = Get<ChildControl>("Child");
    for (int seed = 1; seed <= 20; ++seed) {
        // A fixed seed for each pass makes the random spots repeat from run to run, and the
        // failure message names the seed that went wrong.
        engine::Random::seed(static_cast<uint64_t>(seed));
        c->SetAgentEnabled(false);
        c->transform().setPosition({0, 0, 0});
        c->RandomPos();
        Vec3 p = c->transform().position();
        // An exact comparison works here: after three misses the position is left untouched, so it
        // is still the value set above.
        if (p == Vec3{0, 0, 0}) continue;  // three misses: it stays
        EXPECT_LE(Vec3::distance(p, {0, 0, 0}), 3.0f + 1e-4f);
        // Tests an upright capsule of radius 0.25 at the chosen spot, and a hit means that the
        // character would stand inside something.
        EXPECT_FALSE(engine::Physics::get().checkCapsule(p, p + Vec3{0, 1.4f, 0}, 0.25f, 258)) << "seed " << seed;
    }
}

// A and B are equally far from the small snake, so only their order in the list decides, and A was
// loaded first. S is both nearer and earlier, yet it is passed over because it is a snake.
TEST_F(CharacterTest, SmallSnakeFeedsTheEarlierNonSnakeInTheListOnly) {
    LoadRoom({{"Characters/Snake", "S", {0.1f, 0, 0}, 0},
              {"Characters/Child", "A", {0.3f, 0, 0}, 0},
              {"Characters/Child", "B", {-0.3f, 0, 0}, 0},
              {"Characters/SmallSnake", "Small", {0, 0, 0}, 0}});
    auto* a = Get<ChildControl>("A");
    auto* b = Get<ChildControl>("B");
    RunFrames(1);
    EXPECT_FLOAT_EQ(a->GetFatValue(), 5.0f);
    EXPECT_FLOAT_EQ(b->GetFatValue(), 0.0f);
    RunSeconds(0.6f);
    EXPECT_EQ(engine::SceneManager::get().findByName("Small"), nullptr) << "destroyed after eatTime";
}

TEST_F(CharacterTest, EatenEffectsTimingAnchorsAndBodyParts) {
    LoadRoom({{"Characters/Snake", "S", {0, 0, 0}, 0}, {"Characters/Child", "C", {2, 0, 0}, 0}});
    auto* fx = Get<BeEatEffect>("S");
    auto* child = Get<ChildControl>("C");
    ASSERT_NE(fx, nullptr);
    // A last argument of -1 keeps the effect, while 0 has it gone within two frames.
    auto* kept = fx->ShowDeadEffect(&child->transform(), {0, 0.74f, 0.43f}, -1);
    auto* gone = fx->ShowDeadEffect(&child->transform(), {}, 0);
    ASSERT_TRUE(kept && gone);
    // These references turn null when their object is destroyed. The plain pointers would dangle,
    // so they are not read after the frames have run.
    engine::Ref<engine::GameObject> keptRef(kept), goneRef(gone);
    RunFrames(2);
    EXPECT_NE(keptRef.get(), nullptr);
    EXPECT_EQ(goneRef.get(), nullptr);
    // Two anchors: the two emojis take both.
    std::vector<Vec3> two{{-1, 0, 0}, {1, 0, 0}};
    // Earlier children, among them the effect that was kept, are left out by starting from this
    // count.
    size_t before = child->transform().childCount();
    fx->ShowEmoji(&child->transform(), &two, 2);
    std::set<float> xs;
    for (size_t i = before; i < child->transform().childCount(); ++i)
        xs.insert(child->transform().child(i)->localPosition().x);
    // A set ignores the order in which the emojis took their places. Had both taken the same
    // anchor, it would hold just one value.
    EXPECT_EQ(xs, (std::set<float>{-1, 1}));
    // Parts vanish one a call, and past the last nothing happens.
    size_t parts = fx->bodyParts.size();
    ASSERT_GE(parts, 2u);
    // Goes two calls past the last part. The index must stop at the number of parts, or a further
    // call would reach beyond the list.
    for (size_t i = 0; i < parts + 2; ++i) fx->HidePart();
    EXPECT_EQ(fx->index, static_cast<int>(parts));
}

TEST_F(CharacterTest, AChasedSnakeThatHidesIsDroppedAboutSixTimesInTen) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0},
              {"Characters/Snake", "S1", {0, 0, 3}, 0},
              {"Characters/Snake", "S2", {5, 0, 5}, 0}});
    GameManager::Instance()->SetGameSpeed(1.0f);
    auto* ai = Obj("Child")->addComponent<ChildAI>();
    auto* s1 = Get<SnackControl>("S1");
    int dropped = 0, trials = 400;
    for (int i = 0; i < trials; ++i) {
        // Back to false first, so that setting true below is a real change. The target has to be
        // in place before that change, because the change is what decides whether it is dropped.
        ai->ChaseHideState.SetValue(false);
        ai->ChaseTarget.SetValue(s1);
        ai->ChaseHideState.SetValue(true);
        if (ai->ChaseTarget.Value() == nullptr) ++dropped;
        // Clears a target that was kept, so each trial starts alike. No frame runs inside the
        // loop, so the brain picks nothing by itself.
        ai->ChaseTarget.SetValue(nullptr);
    }
    // Over 400 trials the spread of the share is about 0.025, so 0.08 allows a little more than
    // three times that.
    EXPECT_NEAR(static_cast<double>(dropped) / trials, 0.6, 0.08);
}

TEST_F(CharacterTest, CharactersJoinTheScenesMatchAndShowThroughWhatHidesThem) {
    LoadRoom({{"Characters/Child", "Kid", {1, 0, 0}, 0}, {"Characters/Snake", "S", {-1, 0, 0}, 0}});
    MatchContext* match = MatchContext::Current();
    EXPECT_EQ(match, static_cast<MatchContext*>(GameManager::Existing())) << "the scene's controller is the match";
    // Despite its name, the list holds the child as well as the snake.
    ASSERT_EQ(match->SnackList().size(), 2u);
    for (BaseControl* c : match->SnackList()) EXPECT_TRUE(c->gameObject().xray()) << c->gameObject().name();
    EXPECT_EQ(match->childPlayer(), Get<ChildControl>("Kid"));
}

TEST_F(CharacterTest, ASceneWithoutAMatchControllerGetsOneMadeForItsCharacters) {
    // The only object is a child, with no controller beside it. After one frame the match must
    // exist and already list that child.
    LoadScene("bare", engine::Json::array({{{"id", 1}, {"name", "Kid"}, {"template", "Characters/Child"}}}));
    RunFrames(1);
    ASSERT_NE(GameManager::Existing(), nullptr);
    EXPECT_EQ(MatchContext::Current()->SnackList().size(), 1u);
}

TEST_F(CharacterTest, ADecidedMatchLeavesTheWinnerTurnedAsPosedWhileItsAgentStillWalks) {
    // The close-up looks at the winner's front: steps still under way must not turn it away.
    LoadRoom({{"Characters/Child", "Kid", {0, 0, 2}, 0}});
    auto* kid = Get<ChildControl>("Kid");
    kid->Move({0, 0, -3});
    RunSeconds(0.5f);
    ASSERT_LT(kid->transform().forward().z, -0.9f) << "walking, the child turns to its way";
    MatchContext* match = MatchContext::Current();
    // Set before the win, so that the match knows whose character to pose.
    match->setLocalPlayer(kid);
    match->GameWin("");  // the win pose: turned to +z, where the close-up's camera stands
    // Makes sure that the pose was really taken. Otherwise the last check could not tell a kept
    // pose from one that never happened.
    ASSERT_GT(kid->transform().forward().z, 0.9f);
    // The same order that turned the child to -z before the win. Now the agent may walk, but the
    // facing must stay at +z.
    kid->Move({0, 0, -3});
    RunSeconds(0.5f);
    EXPECT_GT(kid->transform().forward().z, 0.9f);
}
