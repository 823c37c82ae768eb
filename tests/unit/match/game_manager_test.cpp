/*
 * Plays matches through the fixture and checks the countdown, the outcome at its end or after a
 * bite, the revival, the panels that follow and the search for a near snake. Level and group are
 * set in Run() before they are needed, then the scene is loaded, play is started and RunSeconds
 * moves time on. Outcomes are read from the manager, from the top panel and from the "result"
 * records of the event log, which has to be kept in memory before the match ends.
 */
#include <gtest/gtest.h>

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/SceneManager.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/RunContext.h"
#include "support/GameFixture.h"
#include "ui/UIPanelManager.h"

namespace {
using L = ConstDefine::Listener;

class GameManagerTest : public GameFixture {
protected:
    GameManager& gm() { return *GameManager::Existing(); }
    // Returns null if no object has the name. Names are the kind plus the place in the list given
    // to LoadMatch, so {"child", "player-snake", "snake"} gives Child0, Snake1 and Snake2.
    TestCharacter* character(const std::string& name) {
        auto* o = engine::SceneManager::get().findByName(name);
        return o ? o->getComponent<TestCharacter>() : nullptr;
    }
    void StartMatch(int level, const std::vector<std::string>& characters) {
        // The level goes first because the countdown takes its length from it while the scene is
        // being created.
        Run().level().SetValue(level);
        LoadMatch("level" + std::to_string(level), characters);
        RunFrames(3);  // first frames: characters register, the first-frame routine finishes
        gm().GameStart();
    }
    std::string Top() { return std::string(UIPanelManager::Instance().TopPanelType()); }
};

struct CountdownCase {
    int level;
    float seconds;
};
class CountdownSizing : public GameManagerTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownSizing, ByLevelIndexAtCreation) {
    Run().level().SetValue(GetParam().level);
    // The scene name carries no number here, so the length can come from the level value alone.
    LoadMatch("levelX", {"player-child", "snake"});
    EXPECT_FLOAT_EQ(gm().GameTimer().DurationTime, GetParam().seconds);
    EXPECT_FLOAT_EQ(gm().NowTime.Value(), GetParam().seconds);
}

// Numbers past 37 are sized by the index they loop to: 38 and 71 play index 5 and get 20 seconds,
// 43 plays index 10 and gets 30.
INSTANTIATE_TEST_SUITE_P(Levels, CountdownSizing,
                         ::testing::Values(CountdownCase{1, 10}, CountdownCase{2, 10}, CountdownCase{3, 20},
                                           CountdownCase{10, 30}, CountdownCase{-10, 20}, CountdownCase{38, 20},
                                           CountdownCase{43, 30}, CountdownCase{71, 20}));

TEST_F(GameManagerTest, CountdownStandsBeforePlayAndRunsAfter) {
    Run().level().SetValue(3);
    LoadMatch("level3", {"player-child", "snake"});
    RunSeconds(2);
    EXPECT_FLOAT_EQ(gm().NowTime.Value(), 20.0f);
    gm().GameStart();
    RunSeconds(2);
    EXPECT_NEAR(gm().NowTime.Value(), 18.0f, 0.02f);
    // Speed 0 stops the countdown although frames go on, so the second that follows takes nothing
    // off the 18 left.
    gm().SetGameSpeed(0);  // an extra-time video plays
    RunSeconds(1);
    EXPECT_NEAR(gm().NowTime.Value(), 18.0f, 0.02f);
}

struct OutcomeCase {
    ABGroup group;
    bool playerIsChild;
    int liveSnakes;  // of three snakes
    const char* outcome;
};
class CountdownEnd : public GameManagerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(CountdownEnd, DecidesBySideGroupAndLiveSnakes) {
    const auto& c = GetParam();
    Run().abConfig.SetGroup(c.group, false);
    engine::EventLog::get().keepInMemory(true);
    // Place 0 is the child and places 1 to 3 are snakes on either side, which keeps the names
    // Snake1 to Snake3 valid for every row.
    StartMatch(
        3, {c.playerIsChild ? "player-child" : "child", c.playerIsChild ? "snake" : "player-snake", "snake", "snake"});
    // Switches snakes off from the lower numbers: with one to stay alive, i runs 2, 1 and Snake3
    // is left. In the last row this takes out the player's own Snake1 as well, and the countdown
    // still ends in a win.
    for (int i = 3 - c.liveSnakes; i > 0; --i) character("Snake" + std::to_string(i))->gameObject().setActive(false);
    // Level 3 counts 20 seconds; the extra tenth carries the match past the end.
    RunSeconds(20.1f);
    ASSERT_TRUE(gm().IsGameOver());
    EXPECT_FALSE(gm().enabled());
    std::string outcome;
    for (auto& r : engine::EventLog::get().records())
        if (r["type"] == "result") outcome = r["outcome"];
    EXPECT_EQ(outcome, c.outcome);
    // The panel follows the outcome after a delay, so it is looked for later than the game-over
    // flag.
    RunSeconds(2.3f);
    EXPECT_EQ(Top(), std::string(c.outcome) == "win" ? "WinPanel" : "LosePanel");
}

// A child player in group a must leave no snake alive, while group b allows one: a single live
// snake is "fail" in a and "win" in b, and two fail in b too. A snake player wins when the time
// runs out.
INSTANTIATE_TEST_SUITE_P(
    Table, CountdownEnd,
    ::testing::Values(OutcomeCase{ABGroup::a, true, 1, "fail"}, OutcomeCase{ABGroup::b, true, 1, "win"},
                      OutcomeCase{ABGroup::a, true, 0, "win"}, OutcomeCase{ABGroup::b, true, 0, "win"},
                      OutcomeCase{ABGroup::b, true, 2, "fail"}, OutcomeCase{ABGroup::a, false, 3, "win"},
                      OutcomeCase{ABGroup::b, false, 1, "win"}));

TEST_F(GameManagerTest, PlayerChildCreatedBeforeAnotherChildStillNeedsTheSnakesEaten) {
    Run().abConfig.SetGroup(ABGroup::a, false);
    engine::EventLog::get().keepInMemory(true);
    StartMatch(3, {"player-child", "child", "snake"});
    // Guards the setup: childPlayer() must point at the computer's child, or the test would not
    // show that the side is judged by localPlayer(). With a live snake left in group a, the player
    // child has to fail.
    ASSERT_NE(gm().childPlayer(), gm().localPlayer());
    RunSeconds(20.1f);
    std::string outcome;
    for (auto& r : engine::EventLog::get().records())
        if (r["type"] == "result") outcome = r["outcome"];
    EXPECT_EQ(outcome, "fail");
}

TEST_F(GameManagerTest, PlayerSnakeEatenFailsAtOnceAndRevivesLater) {
    StartMatch(3, {"child", "player-snake", "snake"});
    RunSeconds(5);
    float left = gm().NowTime.Value();
    auto* child = character("Child0");
    auto* player = character("Snake1");
    // The test puts the snake into its eaten state by hand before the broadcast, which gives the
    // revival below something to undo.
    player->BeEat = true;
    player->gameObject().setActive(false);
    // The type arguments are spelled out because child and player are TestCharacter pointers and
    // would otherwise be deduced as that type.
    Messenger::Broadcast<BaseControl*, BaseControl*>(L::EatSnake, child, player);
    EXPECT_TRUE(gm().IsGameOver());
    RunSeconds(1.25f);
    EXPECT_EQ(Top(), "LosePanel");
    EXPECT_NEAR(gm().NowTime.Value(), left, 0.02f);  // the countdown stood still

    Messenger::Broadcast(L::Revive);
    EXPECT_FALSE(gm().IsGameOver());
    EXPECT_TRUE(player->gameObject().activeSelf());
    // The player's protection and the child's standstill both begin with the revival and are over
    // 2.1 seconds later, after the two runs below.
    EXPECT_TRUE(player->IsInvincible);
    EXPECT_FALSE(child->AgentEnabled());
    EXPECT_EQ(child->randomPos, 1);
    EXPECT_EQ(character("Snake2")->actions, 1);
    RunSeconds(1);
    EXPECT_NEAR(gm().NowTime.Value(), left - 1.0f, 0.03f);  // goes on from where it stood
    RunSeconds(1.1f);
    EXPECT_FALSE(player->IsInvincible);
    EXPECT_TRUE(child->AgentEnabled());
}

// Eating the last other snake decides the match for a child player; here the player is a snake
// that is still alive, so play goes on.
TEST_F(GameManagerTest, ComputerChildEatingTheLastOtherSnakeChangesNothing) {
    StartMatch(3, {"child", "player-snake", "snake"});
    character("Snake2")->gameObject().setActive(false);
    Messenger::Broadcast<BaseControl*, BaseControl*>(L::EatSnake, character("Child0"), character("Snake2"));
    EXPECT_FALSE(gm().IsGameOver());
}

TEST_F(GameManagerTest, ChildPlayerEatingTheLastSnakeWinsOnce) {
    engine::EventLog::get().keepInMemory(true);
    StartMatch(3, {"player-child", "snake"});
    character("Snake1")->gameObject().setActive(false);
    Messenger::Broadcast<BaseControl*, BaseControl*>(L::EatSnake, character("Child0"), character("Snake1"));
    EXPECT_TRUE(gm().IsGameOver());
    // The win has already closed the match, so this call may neither add a second record nor
    // change the first one's outcome.
    gm().GameFaild("");  // a second outcome is ignored
    int results = 0;
    for (auto& r : engine::EventLog::get().records())
        if (r["type"] == "result") {
            ++results;
            EXPECT_EQ(r["outcome"], "win");
        }
    EXPECT_EQ(results, 1);
    RunSeconds(0.7f);
    EXPECT_EQ(character("Child0")->winAnims, 1);
}

TEST_F(GameManagerTest, EatenBeforeThePlayerIsKnownIsIgnored) {
    // Neither character is the player's, so the bite has no side to be judged for and the match
    // stays open.
    StartMatch(3, {"child", "snake"});
    Messenger::Broadcast<BaseControl*, BaseControl*>(L::EatSnake, character("Child0"), character("Snake1"));
    EXPECT_FALSE(gm().IsGameOver());
}

TEST_F(GameManagerTest, LevelWithoutPlayerEndsItsCountdownAsAWin) {
    engine::EventLog::get().keepInMemory(true);
    // The empty list leaves the match without characters, hence the side "none"; level 1 counts 10
    // seconds.
    StartMatch(1, {});
    RunSeconds(10.1f);
    EXPECT_TRUE(gm().IsGameOver());
    RunSeconds(2.3f);
    EXPECT_EQ(Top(), "WinPanel");
    bool sawResult = false;
    for (auto& r : engine::EventLog::get().records())
        if (r["type"] == "result") {
            sawResult = true;
            EXPECT_EQ(r["side"], "none");
        }
    EXPECT_TRUE(sawResult);
}

TEST_F(GameManagerTest, CrowdedSceneGets30SecondsTwoFramesIn) {
    int hidden = 0;
    Run().level().SetValue(3);
    LoadMatch("level3", {"player-child", "snake", "snake", "snake", "snake", "snake", "snake"});
    // Listening starts after the load and still hears the broadcast, because the crowd is dealt
    // with in the frames that follow and not during creation.
    Messenger::AddListener(L::HidePlayerGroup, Callback<>::Make(&hidden, [&hidden] { ++hidden; }));
    EXPECT_FLOAT_EQ(gm().GameTimer().DurationTime, 20.0f);
    RunFrames(3);
    EXPECT_FLOAT_EQ(gm().GameTimer().DurationTime, 30.0f);
    EXPECT_EQ(hidden, 1);
    gm().ResetGameTime();                                   // a side choice rebuilds it afterwards
    EXPECT_FLOAT_EQ(gm().GameTimer().DurationTime, 30.0f);  // childTime of group a
}

TEST_F(GameManagerTest, ResetGameTimeBySide) {
    Run().abConfig.SetGroup(ABGroup::b, false);
    StartMatch(3, {"child", "player-snake"});
    gm().ResetGameTime();
    EXPECT_FLOAT_EQ(gm().GameTimer().DurationTime, 20.0f);
    // The old player is cleared before the new one is set, so two characters do not hold the role
    // at once. In group b at level 3 this moves the countdown from the snake's 20 seconds to the
    // child's 25; level 10 then gives 30.
    character("Snake1")->IsLocalPlayer.SetValue(false);
    character("Child0")->IsLocalPlayer.SetValue(true);
    gm().ResetGameTime();
    EXPECT_FLOAT_EQ(gm().GameTimer().DurationTime, 25.0f);
    Run().level().SetValue(10);
    gm().ResetGameTime();
    EXPECT_FLOAT_EQ(gm().GameTimer().DurationTime, 30.0f);
}

TEST_F(GameManagerTest, BackFromTheShowroomOpensTheWinPanelDecided) {
    // The scene type is set before the load and no frame runs before the checks, so the panel and
    // the decided state have to come from the load itself.
    Run().sceneType = SceneType::GetNewSkin;
    LoadMatch("level5", {"player-child", "snake"});
    EXPECT_TRUE(gm().IsGameOver());
    EXPECT_EQ(Top(), "WinPanel");

    Run().sceneType = SceneType::GetNewProp;
    LoadMatch("GetNewSkin", {});
    EXPECT_FALSE(gm().IsGameOver());
    EXPECT_EQ(Top(), "GetNewPropPanel");
}

TEST_F(GameManagerTest, DelayedPanelDropsWithTheScene) {
    StartMatch(3, {"player-child", "snake"});
    gm().GameWin("Win");
    // Without dropping the pending win panel, it would open over the new match within the 3
    // seconds below.
    LoadMatch("level3", {"player-child", "snake"});  // the scene goes before 2.2 s are up
    RunSeconds(3);
    EXPECT_EQ(Top(), "GamePanel");
}

// A and B stand 2 away on opposite sides and B comes later, so B wins the tie. Hidden is nearer at
// 1 but is passed over. A radius of 2.0 still reaches B and 1.99 reaches none; once B is
// invincible, A is the answer.
TEST_F(GameManagerTest, FindNearSnakeTakesTheLaterOnATieAndAcceptsTheRadius) {
    LoadScene("level3", engine::Json::parse(R"([
        {"id": 1, "name": "GameManager", "components": [{"type": "GameManager"}]},
        {"id": 2, "name": "Seeker", "position": [0, 0, 0], "components": [{"type": "TestChild"}]},
        {"id": 3, "name": "A", "position": [2, 0, 0], "components": [{"type": "TestSnake"}]},
        {"id": 4, "name": "B", "position": [-2, 0, 0], "components": [{"type": "TestSnake"}]},
        {"id": 5, "name": "Hidden", "position": [1, 0, 0], "components": [{"type": "TestSnake"}]}])"));
    // Gives the characters a frame to register with the manager before it is asked to search.
    RunFrames(1);
    static_cast<TestSnake*>(character("Hidden"))->hidden = true;
    auto* seeker = character("Seeker");
    EXPECT_EQ(gm().FindNearSnake(seeker, 2.0f), character("B"));
    EXPECT_EQ(gm().FindNearSnake(seeker, 1.99f), nullptr);
    character("B")->IsInvincible = true;
    EXPECT_EQ(gm().FindNearSnake(seeker, 5.0f), character("A"));
}

TEST_F(GameManagerTest, InstanceByIndexPastTheEndThrows) {
    LoadMatch("level3", {});
    try {
        // With no characters in the scene even index 0 is past the end. The message is compared
        // word for word, so rewording the exception breaks this test.
        gm().InstanceSnackIndex(0);
        FAIL() << "expected an error";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "out of [] index");
    }
}

}  // namespace
