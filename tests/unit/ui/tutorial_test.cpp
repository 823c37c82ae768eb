// The tutorials: the guide panel's hints and the rules of the guided levels that show them.
#include <gtest/gtest.h>

#include <string>

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRenderer.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/RunContext.h"
#include "presentation/FllowObject.h"
#include "support/GameFixture.h"
#include "ui/GuidePanel.h"
#include "ui/LevelGuide.h"
#include "ui/UIPanelManager.h"

namespace {
using L = ConstDefine::Listener;

// Builds a small guided level from JSON and drives it with the messages the game sends, without
// playing a real chase. Hints are judged in two ways: by the panel now on show and by the pushes
// recorded in the event log.
class TutorialTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // GuidePushes() and the error count read the log's records, so they must be kept in memory
        // from before the level loads.
        engine::EventLog::get().keepInMemory(true);
    }
    void TearDown() override {
        // The event log is shared by the whole process, so the setting is undone here and does not
        // carry over to later tests.
        engine::EventLog::get().keepInMemory(false);
        GameFixture::TearDown();
    }
    /// Level `level` with the player on `playerSide` ("child" or "snake"), one of the other
    /// side, a camera and the tutorial script set for `runToLevel`.
    void LoadGuided(int level, int runToLevel, const std::string& playerSide = "child") {
        // Set before the scene loads, so that the level number is in place when the scene's
        // components start.
        Run().level().SetValue(level);
        const bool snake = playerSide == "snake";
        engine::Json objects = engine::Json::array();
        objects.push_back({{"id", 1}, {"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
        objects.push_back(
            {{"id", 2},
             {"name", "Player"},
             {"position", {0, 0, 0}},
             {"components", {{{"type", snake ? "TestSnake" : "TestChild"}, {"fields", {{"IsLocalPlayer", true}}}}}}});
        objects.push_back({{"id", 3},
                           {"name", "Other"},
                           {"position", {3, 0, 0}},
                           {"components", {{{"type", snake ? "TestChild" : "TestSnake"}}}}});
        // The reference 2 is the id of the Player object above; the two must be changed together.
        objects.push_back({{"id", 4},
                           {"name", "SetLocalPlayer"},
                           {"components", {{{"type", "SetLocalPlayer"}, {"fields", {{"control", {{"ref", 2}}}}}}}}});
        objects.push_back({{"id", 5},
                           {"name", "Main Camera"},
                           {"position", {0, 8, 6}},
                           {"components", {{{"type", "Camera"}}, {{"type", "FllowObject"}}}}});
        objects.push_back({{"id", 6},
                           {"name", "LevelGuide"},
                           {"components", {{{"type", "LevelGuide"}, {"fields", {{"RunToLevel", runToLevel}}}}}}});
        // The scene takes the level's own name, and a few frames then let its objects start before
        // the manager is looked up.
        LoadScene("level" + std::to_string(level), objects);
        RunFrames(4);
        m_gm = GameManager::Existing();
        ASSERT_NE(m_gm, nullptr);
    }
    void Play() {
        m_gm->GameStart();
        RunFrames(1);
    }
    BaseControl* Character(const char* name) {
        engine::GameObject* o = engine::SceneManager::get().findByName(name);
        return o ? o->getComponent<BaseControl>() : nullptr;
    }
    // Gives nullptr both when the panel has not been created and when it has another type, so
    // callers need only one check.
    GuidePanel* Guide() { return dynamic_cast<GuidePanel*>(UIPanelManager::Instance().FindCreatedPanel("GuidePanel")); }
    /// The hint on show: -1 for none (or no guide panel on the stack).
    int Shown() {
        GuidePanel* g = Guide();
        if (!g || !g->gameObject().activeSelf()) return -1;
        return g->ShownHint();
    }
    // Counts pushes over the whole log, not only the latest, so the numbers expected in a test add
    // up from its start.
    static int GuidePushes() {
        int n = 0;
        for (const auto& r : engine::EventLog::get().records())
            if (r["type"] == "panel" && r["op"] == "push" && r["name"] == "GuidePanel") ++n;
        return n;
    }
    void Touch() {
        auto& ui = engine::UiRenderer::get();
        // The touch point is in pixels of this size: 540 is the middle of a screen 1080 wide.
        ui.setScreenSize(1080, 1920);
        ui.pointerDown({540, 700});  // the 3D view, above the HUD's controls
        // A frame runs while the pointer is down, so that the level's scripts see the press before
        // it is released.
        RunFrames(1);
        ui.pointerUp({540, 700});
    }
    /// The player's character (dressed in its skin: not the preset "Player" any more).
    BaseControl* PlayerCharacter() { return m_gm->localPlayer(); }
    // Announces a hidden snake. An empty m_snakeName means that the player is the snake; otherwise
    // the character of that name is sent.
    void SnakeHides() {
        Messenger::Broadcast<BaseControl*>(L::SnakeHide,
                                           m_snakeName.empty() ? PlayerCharacter() : Character(m_snakeName.c_str()));
    }
    // The message carries the player's own object in place of a table, as these tests need only
    // the event itself to arrive.
    void ObjectKickedOver() {
        Messenger::Broadcast<engine::GameObject*>(L::ChargeObject, &PlayerCharacter()->gameObject());
    }

    GameManager* m_gm = nullptr;
    std::string m_snakeName = "Other";
};

TEST_F(TutorialTest, TheGuidePanelShowsOneHintAtATimeAndNoneForANumberItLacks) {
    LoadGuided(5, 5);
    // Pushed directly, so that the panel is tested on its own and without any level's rule.
    auto* guide = dynamic_cast<GuidePanel*>(UIPanelManager::Instance().PushPanel("GuidePanel"));
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->HintCount(), 6u);
    for (int hint = 0; hint < 6; ++hint) {
        guide->SetGuideString(hint);
        EXPECT_EQ(guide->ShownHint(), hint);
    }
    // The hints run from 0 to 5, so 6 is the first number past the end and -1 the last before the
    // start.
    for (int bad : {6, -1}) {
        guide->SetGuideString(bad);
        EXPECT_EQ(guide->ShownHint(), -1) << bad;
    }
    int errors = 0;
    for (const auto& r : engine::EventLog::get().records())
        if (r["type"] == "log" && r.value("text", "") == "Out of AllTextList Range") ++errors;
    // One error for each of the two bad numbers, and none for the six good ones.
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(guide->gameObject().activeSelf()) << "the panel itself stays";
}

TEST_F(TutorialTest, LevelOnesHintComesAtTheFirstTouchOfTheMatchOnce) {
    LoadGuided(1, 1);
    Touch();
    RunFrames(10);
    EXPECT_EQ(GuidePushes(), 0) << "no hint before Play";
    Play();
    RunFrames(10);
    EXPECT_EQ(GuidePushes(), 0) << "nor without a touch";
    auto& ui = engine::UiRenderer::get();
    // The pointer is held down by hand because Touch() would release it after one frame, and the
    // hint's delay is measured here frame by frame.
    ui.pointerDown({540, 700});
    RunFrames(2);
    EXPECT_EQ(GuidePushes(), 0) << "0.05 s after the touch, not at once";
    // Together with the two frames above this makes five since the touch, by which time the delay
    // of 0.05 s must be over.
    RunFrames(3);
    EXPECT_EQ(GuidePushes(), 1);
    EXPECT_EQ(Shown(), GuidePanel::CatchTheSnack);
    ui.pointerUp({540, 700});
    Touch();
    RunFrames(10);
    EXPECT_EQ(GuidePushes(), 1) << "further touches show nothing new";
}

TEST_F(TutorialTest, LevelTwoShowsKickOverTheTableForEveryHiddenSnakeUntilTheFirstKick) {
    // The lesson is the child's, and so is level 2's player.
    LoadGuided(2, 2, "child");
    Play();
    RunFrames(2);
    SnakeHides();
    SnakeHides();
    // This rule does not stop at its first hint: each hidden snake pushes the panel again, so two
    // hides leave it on the stack twice.
    EXPECT_EQ(GuidePushes(), 2);
    EXPECT_EQ(Shown(), GuidePanel::KickOverTable);
    ObjectKickedOver();
    // The kick takes off one of the two entries, which leaves the other on top.
    EXPECT_EQ(UIPanelManager::Instance().TopPanelType(), "GuidePanel") << "pushed twice, popped once";
    SnakeHides();
    EXPECT_EQ(GuidePushes(), 2) << "the rule is over";
}

TEST_F(TutorialTest, LevelTwosFirstKickBeforeAnyHiddenSnakePopsNothingAndEndsTheRule) {
    LoadGuided(2, 2, "child");
    Play();
    RunFrames(2);
    ObjectKickedOver();
    // With no hint on the stack, a pop would have removed the game's own panel, so GamePanel still
    // being on top shows that nothing was popped.
    EXPECT_EQ(UIPanelManager::Instance().TopPanelType(), "GamePanel");
    SnakeHides();
    EXPECT_EQ(GuidePushes(), 0);
}

// A hint speaks to one side: the other side's player is never told what its opponent should do.
struct SideCase {
    int level;
    const char* player;
    int hint;  ///< shown to that player, or -1
};
class TutorialSides : public TutorialTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(TutorialSides, AHintShowsOnlyToAPlayerOfItsSide) {
    const SideCase c = GetParam();
    LoadGuided(c.level, c.level, c.player);
    // A snake player hides itself, so the name is emptied; for a child player the hiding snake is
    // the object called Other.
    m_snakeName = std::string(c.player) == "snake" ? "" : "Other";
    Play();
    // One wait and one hide serve all three levels, since each rule answers only to its own
    // trigger.
    RunSeconds(1.2f);  // level 3's second
    SnakeHides();      // levels 2 and 4
    EXPECT_EQ(Shown(), c.hint) << "level " << c.level << ", " << c.player;
    EXPECT_EQ(GuidePushes(), c.hint < 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialSides,
                         ::testing::Values(SideCase{2, "child", GuidePanel::KickOverTable}, SideCase{2, "snake", -1},
                                           SideCase{3, "snake", GuidePanel::DontBeCaught}, SideCase{3, "child", -1},
                                           SideCase{4, "snake", GuidePanel::HideUnderTheTable},
                                           SideCase{4, "child", -1}));

TEST_F(TutorialTest, LevelThreeHoldsTheChildForTheSnakesFirstSecondButNotAChildThePlayerSteers) {
    LoadGuided(3, 3, "snake");
    BaseControl* child = m_gm->childPlayer();
    ASSERT_NE(child, nullptr);
    Play();
    // The checks at 0.9 s and about 1.1 s stand on either side of the one-second hold, so a hold
    // that is much shorter or longer fails one of them.
    RunSeconds(0.9f);
    EXPECT_FALSE(child->AgentEnabled()) << "held still";
    EXPECT_EQ(GuidePushes(), 0);
    RunSeconds(0.2f);
    EXPECT_TRUE(child->AgentEnabled());
    EXPECT_EQ(Shown(), GuidePanel::DontBeCaught);
    EXPECT_EQ(GuidePushes(), 1);

    // Starts the fixture afresh inside one test. The objects of the first level must not be used
    // after this, and LoadGuided() finds the new manager; GoogleTest's own TearDown then closes
    // the second run.
    TearDown();
    SetUp();
    LoadGuided(3, 3, "child");
    Play();
    // Half a second lies well inside the time for which the other case holds the child, so an
    // enabled agent here means that no hold was applied.
    RunSeconds(0.5f);
    EXPECT_TRUE(m_gm->childPlayer()->AgentEnabled()) << "the player's own child walks from Play on";
}

TEST_F(TutorialTest, AHintLeavesOnceRead) {
    LoadGuided(2, 2, "child");
    Play();
    SnakeHides();
    ASSERT_EQ(Shown(), GuidePanel::KickOverTable);
    // Stops 0.2 s short of the reading time; the next wait of 0.4 s ends about 0.2 s past it.
    RunSeconds(GuidePanel::kReadSeconds - 0.2f);
    EXPECT_EQ(Shown(), GuidePanel::KickOverTable);
    RunSeconds(0.4f);
    EXPECT_EQ(Shown(), -1) << "read: it goes";
}

TEST_F(TutorialTest, LevelFourShowsHideUnderTheTableThenEscapeNow) {
    LoadGuided(4, 4, "snake");
    Play();
    RunFrames(2);
    SnakeHides();
    EXPECT_EQ(Shown(), GuidePanel::HideUnderTheTable);
    SnakeHides();
    // Unlike level 2, a second hide adds no push here.
    EXPECT_EQ(GuidePushes(), 1) << "once";
    ObjectKickedOver();
    // The first kick replaces the hint with the next one, which is the second push; another kick
    // must add nothing.
    EXPECT_EQ(Shown(), GuidePanel::EscapeNow);
    ObjectKickedOver();
    EXPECT_EQ(GuidePushes(), 2);
}

TEST_F(TutorialTest, LevelMinusTenFreezesTheCountdownAtThreeSecondsAndFollowsThePlayer) {
    LoadGuided(-10, -10, "snake");
    FllowObject* cam = FllowObject::Get(0);
    ASSERT_NE(cam, nullptr);
    // Emptied first, so that a target found later can only have been set after this point.
    cam->target.reset();
    RunSeconds(1.0f);
    EXPECT_EQ(cam->target.get(), nullptr) << "before Play and before 2 s";
    EXPECT_EQ(GuidePushes(), 0);
    Play();
    EXPECT_EQ(cam->target.get(), &PlayerCharacter()->gameObject());
    EXPECT_EQ(Shown(), GuidePanel::EscapeToTheExit);
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_gm->NowTime.Value(), 3.0f);
    // More than three times the seconds left on the clock, so a countdown that was still running
    // would have ended the match.
    RunSeconds(10.0f);
    EXPECT_FLOAT_EQ(m_gm->NowTime.Value(), 3.0f) << "never runs out";
    EXPECT_FALSE(m_gm->IsGameOver());
    engine::Transform* text = UIPanelManager::Instance().FindCreatedPanel("GamePanel")->trans().find("m_Txt_timeValue");
    EXPECT_FALSE(text->gameObject().activeSelf()) << "and is hidden";
    EXPECT_EQ(GuidePushes(), 1);
}

TEST_F(TutorialTest, ALevelWithoutARuleShowsNoHints) {
    // The guide script is present and set for this very level, so the silence comes from level 5
    // having no rule and not from a level number that fails to match.
    LoadGuided(5, 5, "snake");
    Play();
    SnakeHides();
    ObjectKickedOver();
    Touch();
    // Longer than the delays used by the guided levels above, so a timed hint would have come by
    // now.
    RunSeconds(2.5f);
    EXPECT_EQ(GuidePushes(), 0);
}

TEST_F(TutorialTest, TheWinPanelSwitchesTheTutorialOff) {
    LoadGuided(2, 2, "snake");
    // Looked up while the guide is still active; the pointer is kept to read its state after the
    // win.
    LevelGuide* guide = engine::SceneManager::get().findObjectOfType<LevelGuide>();
    ASSERT_NE(guide, nullptr);
    Play();
    m_gm->GameWin("Win");
    // The win panel comes some time after the win itself, so the test waits for it and confirms
    // that it is on top before looking at the guide.
    RunSeconds(2.3f);
    ASSERT_EQ(UIPanelManager::Instance().TopPanelType(), "WinPanel");
    EXPECT_FALSE(guide->gameObject().activeSelf());
    SnakeHides();
    EXPECT_EQ(GuidePushes(), 0) << "no hint over the result screen";
}

}  // namespace
