// The testers' debug canvas: there only in debug mode, and each of its controls doing what it
// says, the level jumps' ends included.
#include <gtest/gtest.h>

#include "app/Taps.h"
#include "engine/log/LogConsole.h"
#include "engine/log/LogHistory.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "support/PanelFlowFixture.h"
#include "ui/SettingCanvas.h"

namespace {

// Each test opens a level, drives the canvas through taps and typing by control path, then checks
// the result where it lands: panel texts, run state, the preference store or a log. Values the
// canvas shows on entry, such as the stored ads choice, have to be set before OpenCanvasAt.
class SettingCanvasTest : public PanelFlowFixture {
protected:
    /// Level `n` open in debug mode, and the canvas opened from the coin icon.
    void OpenCanvasAt(int n) {
        // Set before the tap, since the coin icon opens no canvas while this is false.
        Run().IsDebug = true;
        OpenLevel(n);
        // A failed ASSERT returns without a value, so this helper has to be void. It leaves the
        // helper and not the test that called it.
        ASSERT_TRUE(TapControl("GamePanel/m_Btn_CoinImage"));
        ASSERT_NE(SettingCanvas::Instance(), nullptr);
    }
    // Scans the whole history for an entry equal to `text`. A partial match does not count, and a
    // hit tells neither when nor how often the text was logged.
    static bool Logged(const std::string& text) {
        const auto& h = engine::LogHistory::get();
        for (size_t i = 0; i < h.size(); ++i)
            if (h.at(i).text == text) return true;
        return false;
    }
    // Counts the kit calls in the event log. The type is compared first, so the other two fields
    // are read from kit records alone.
    static int Kit(const char* kit, const char* call) {
        int n = 0;
        for (const auto& r : engine::EventLog::get().records())
            if (r["type"] == "kit" && r["kit"] == kit && r["call"] == call) ++n;
        return n;
    }
};

TEST_F(SettingCanvasTest, OutsideDebugModeTheCoinIconOpensNothing) {
    Run().IsDebug = false;
    OpenLevel(3);
    EXPECT_TRUE(TapControl("GamePanel/m_Btn_CoinImage"));  // the tap is taken, and does nothing
    EXPECT_EQ(SettingCanvas::Instance(), nullptr);
    // Checks the manager as well as the instance: the panel must not have been created and left
    // hidden.
    EXPECT_EQ(UIPanelManager::Instance().FindCreatedPanel("SettingCanvas"), nullptr);
    EXPECT_FALSE(CanTap("SettingCanvas/m_Btn_Close"));
}

TEST_F(SettingCanvasTest, InDebugModeItOpensShowingTheLevelTheAdsAndTheGroup) {
    // Stored before the canvas opens, so the ads switch below has to come up off from the saved
    // value.
    engine::prefs().setInt("Ads", 0);
    OpenCanvasAt(3);
    EXPECT_TRUE(CanTap("SettingCanvas/m_Btn_Close"));
    EXPECT_EQ(TextOf("SettingCanvas", "m_Input_Lv/m_Input_LvText"), "3");
    EXPECT_EQ(TextOf("SettingCanvas", "m_Txt_AB"), "A");
    EXPECT_EQ(TextOf("SettingCanvas", "m_Txt_banner"), "HideBanner");
    EXPECT_EQ(TextOf("SettingCanvas", "m_Txt_TestBanner"), "Off");
    EXPECT_FALSE(SettingCanvas::Instance()->tog_ad->isOn());
    // The level text is read after a frame has run, while the texts above are read straight after
    // opening.
    RunFrames(1);
    EXPECT_EQ(TextOf("SettingCanvas", "m_Txt_Level"), "3");
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_Close"));
    EXPECT_FALSE(CanTap("SettingCanvas/m_Btn_Close"));
}

struct JumpCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // Written straight into the run's level, so it may be a number that has no scene of its own.
    int from;
    const char* control;  ///< a button, or "type:N" for the level box
    int to;
    const char* scene;  ///< the scene afterwards; "loop" for a loop scene drawn anew
};
// The fixture supplies the canvas helpers and WithParamInterface adds only GetParam, so there is a
// single test base class.
class LevelJump : public SettingCanvasTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(LevelJump, MovesTheLevelAndReloadsItsSceneWithinTheEnds) {
    const JumpCase& c = GetParam();
    // Levels 0, 1000 and 1001 are started from level 3's scene; the others open their own, -10
    // included.
    OpenCanvasAt(c.from == 0 || c.from > 37 ? 3 : c.from);
    // Changes the number without loading a scene. A refused jump therefore shows as the opened
    // scene still standing: from 1001, next keeps 1001 and "level3".
    Run().level().SetValue(c.from);
    std::string control = c.control;
    // rfind from position 0 is a prefix test, and substr(5) drops "type:", so "type:-10" types
    // "-10" into the box.
    if (control.rfind("type:", 0) == 0)
        ASSERT_TRUE(TypeInto("SettingCanvas/m_Input_Lv", control.substr(5)));
    else
        ASSERT_TRUE(TapControl("SettingCanvas/" + control));
    // Gives the scene change frames to finish before the level and scene are read.
    RunFrames(3);
    EXPECT_EQ(Run().level().Value(), c.to);
    EXPECT_EQ(GameData::GetLevel(), c.to);
    // Wrapped in a string so that the characters are compared, not the pointers.
    if (std::string(c.scene) == "loop") {
        // Past the last hand-made level a jump draws a loop scene, as Next does there.
        EXPECT_EQ(Scene(), "level" + std::to_string(Run().randomLevel().Value()));
        // A loop scene is drawn from 6 to 37, both ends included; the level number itself goes on
        // to 1001.
        EXPECT_GE(Run().randomLevel().Value(), 6);
        EXPECT_LE(Run().randomLevel().Value(), 37);
    } else {
        EXPECT_EQ(Scene(), c.scene);
    }
}

// Where `to` equals `from` the jump is refused, as with typed 0, -5 or "twelve". The extra level
// -10 can be typed although it is below 1, and from it previous gives 10 and next gives 11. The
// lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(Ends, LevelJump,
                         ::testing::Values(JumpCase{"previous", 5, "m_Btn_ALevel", 4, "level4"},
                                           JumpCase{"next", 5, "m_Btn_BLevel", 6, "level6"},
                                           // Only to levels the game plays: nothing below level 1, and the extra
                                           // level's neighbours in the game's order.
                                           JumpCase{"previousAtOne", 1, "m_Btn_ALevel", 1, "level1"},
                                           JumpCase{"previousAtZero", 0, "m_Btn_ALevel", 0, "level3"},
                                           JumpCase{"previousAtTheExtra", -10, "m_Btn_ALevel", 10, "level10"},
                                           JumpCase{"nextAtTheExtra", -10, "m_Btn_BLevel", 11, "level11"},
                                           JumpCase{"typedZero", 3, "type:0", 3, "level3"},
                                           JumpCase{"typedBelow", 3, "type:-5", 3, "level3"},
                                           JumpCase{"nextAtTheTop", 1000, "m_Btn_BLevel", 1001, "loop"},
                                           JumpCase{"nextPastTheTop", 1001, "m_Btn_BLevel", 1001, "level3"},
                                           JumpCase{"typed", 3, "type:12", 12, "level12"},
                                           JumpCase{"typedExtra", 3, "type:-10", -10, "level-10"},
                                           JumpCase{"typedNonsense", 3, "type:twelve", 3, "level3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingCanvasTest, CoinsComeAndGoByTheAmountTypedEvenBelowZero) {
    GameData::SetCoin(30);
    OpenCanvasAt(3);
    ASSERT_TRUE(TypeInto("SettingCanvas/m_Input_Coin", "50"));
    // m_Btn_BCoin adds the typed amount, 30 + 50 = 80; m_Btn_ACoin below takes it away, 80 - 100 =
    // -20, with no stop at zero.
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_BCoin"));
    EXPECT_EQ(GameData::GetCoin(), 80);
    ASSERT_TRUE(TypeInto("SettingCanvas/m_Input_Coin", "100"));
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_ACoin"));
    EXPECT_EQ(GameData::GetCoin(), -20);
    ASSERT_TRUE(TypeInto("SettingCanvas/m_Input_Coin", "lots"));
    // Text that is not a number changes nothing, so the count stays at -20.
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_BCoin"));
    EXPECT_EQ(GameData::GetCoin(), -20);
    // Taking away the box's lowest number adds, and nothing wraps on the way.
    ASSERT_TRUE(TypeInto("SettingCanvas/m_Input_Coin", "-2147483648"));
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_ACoin"));
    // The amount added is 2147483647, because 2147483648 does not fit in an int: -20 + 2147483647
    // = 2147483627.
    EXPECT_EQ(GameData::GetCoin(), 2147483647 - 20);
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_BCoin"));
    // Adding the box's number itself gives 2147483627 - 2147483648 = -21, one below the -20 it
    // began with.
    EXPECT_EQ(GameData::GetCoin(), -21);
}

TEST_F(SettingCanvasTest, TheABSwitchChangesAndStoresTheGroupAndSaysItInLowerCase) {
    OpenCanvasAt(3);
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_AB"));
    EXPECT_EQ(Run().abConfig.abGroup, ABGroup::b);
    // The fallback of -1 is neither group's number, so a key that was never stored fails the
    // check.
    EXPECT_EQ(engine::prefs().getInt("ABGroup", -1), 1);
    EXPECT_EQ(TextOf("SettingCanvas", "m_Txt_AB"), "b");
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_AB"));
    EXPECT_EQ(Run().abConfig.abGroup, ABGroup::a);
    // Entering again writes the text anew: the group reads "A" on entry and takes the lower-case
    // form only after a tap on the switch.
    SettingCanvas::Instance()->OnExit();
    SettingCanvas::Instance()->OnEnter();
    EXPECT_EQ(TextOf("SettingCanvas", "m_Txt_AB"), "A");
}

TEST_F(SettingCanvasTest, AdsOffIsStoredAndARewardThenPaysWithoutAVideo) {
    OpenCanvasAt(3);
    ASSERT_TRUE(TapControl("SettingCanvas/tog_ad"));
    EXPECT_FALSE(MatchPorts::get().Ads().AdsOn());
    // The fallback is the opposite of the expected value, so this passes only if the tap stored a
    // 0.
    EXPECT_EQ(engine::prefs().getInt("Ads", 1), 0);
    int paid = 0;
    MatchPorts::get().Ads().ShowRewardedAd("Addtime", [&paid] { ++paid; });
    // No time is run after the call, so with ads off the reward has to be paid inside
    // ShowRewardedAd itself.
    EXPECT_EQ(paid, 1);
}

TEST_F(SettingCanvasTest, ClearDeletesTheStoreButNotWhatTheRunHolds) {
    GameData::SetCoin(70);
    OpenCanvasAt(4);
    // Something must be stored beforehand, or the empty store after the tap would prove nothing.
    ASSERT_GT(engine::prefs().size(), 0u);
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_Clear"));
    EXPECT_EQ(engine::prefs().size(), 0u);
    // The level is held by the run and survives the clearing, while the coin count reads 0 at
    // once.
    EXPECT_EQ(Run().level().Value(), 4);
    EXPECT_EQ(GameData::GetCoin(), 0);
    // The next launch opens the file as new.
    engine::PrefStore reopened;
    // A second store reads the file itself, which shows that the deletion reached the disk and not
    // just the store in memory.
    ASSERT_TRUE(reopened.open((m_dir / "prefs.db").string()));
    EXPECT_EQ(reopened.size(), 0u);
}

TEST_F(SettingCanvasTest, TheConsoleIsMadeOnceThenShownAndHiddenAndTheChoiceStored) {
    OpenCanvasAt(3);
    EXPECT_EQ(SettingCanvas::Instance()->debugConsole(), nullptr);
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_Console"));
    // Kept to compare after the third tap: hiding deactivates this object, and showing it again
    // must bring back the same one.
    engine::GameObject* console = SettingCanvas::Instance()->debugConsole();
    ASSERT_NE(console, nullptr);
    EXPECT_NE(console->getComponent<engine::LogConsole>(), nullptr);
    EXPECT_EQ(engine::prefs().getInt("ShowDebug", 0), 1);
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_Console"));
    EXPECT_FALSE(console->activeSelf());
    EXPECT_EQ(engine::prefs().getInt("ShowDebug", 1), 0);
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_Console"));
    EXPECT_TRUE(console->activeSelf());
    EXPECT_EQ(SettingCanvas::Instance()->debugConsole(), console);
    // The console stays over the next scene.
    OpenLevel(4);
    // activeInHierarchy also requires every parent to be active, so a console left under something
    // switched off would fail.
    EXPECT_TRUE(console->activeInHierarchy());
}

TEST_F(SettingCanvasTest, ABannerVideoAndSocialTestsReportWhatTheyDid) {
    OpenCanvasAt(3);
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_ShowAd2"));
    EXPECT_EQ(TextOf("SettingCanvas", "m_Txt_banner"), "ShowBanner");
    EXPECT_TRUE(Logged("ShowBanner"));
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_ShowAd2"));
    EXPECT_EQ(TextOf("SettingCanvas", "m_Txt_banner"), "HideBanner");
    EXPECT_TRUE(Logged("HideBanner"));
    EXPECT_GE(Kit("ads", "hide_banner"), 1);
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_TestBanner"));
    EXPECT_EQ(TextOf("SettingCanvas", "m_Txt_TestBanner"), "On");
    EXPECT_TRUE(Run().isTestBanner);
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_ShowAd"));
    // The success message is expected once the video has had its time to play.
    RunSeconds(kVideoSeconds);
    EXPECT_TRUE(Logged("广告回调成功"));
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_SocialIsLoggedIn"));
    // Asked before m_Btn_InitSocial is tapped; the initialised state is asked after it.
    EXPECT_TRUE(Logged("social kit logged in: false"));
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_InitSocial"));
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_SocialIsInit"));
    EXPECT_TRUE(Logged("social kit initialised: true"));
    ASSERT_TRUE(TapControl("SettingCanvas/m_Btn_EventFail"));
    EXPECT_TRUE(Logged("onlick Fail"));
}

}  // namespace
