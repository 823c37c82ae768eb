// The settings panel: its switches and what they save, the pause while it is open, the privacy
// button and the consent dialog it reopens; and the consent flow of the first launch.
#include <gtest/gtest.h>

#include "app/Taps.h"
#include "engine/kits/Kits.h"
#include "engine/kits/LocalConsentKit.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "engine/time/Time.h"
#include "engine/ui/Toggle.h"
#include "match/GameManager.h"
#include "match/RunContext.h"
#include "support/PanelFlowFixture.h"
#include "ui/SettingPanel.h"

namespace {

// Opens the settings panel over a level, works its switches and buttons, and checks the saved
// preferences and whether the game may move. Two separate holds are followed: the open panel sets
// the engine's time scale to 0, while the consent dialog withholds GameManager's leave to run.
// Closing one does not lift the other, so they are checked apart. Preferences and consent rules
// are set before the step that reads them, and closing and reopening the panel, or resetting the
// kits, shows what was really kept.
class SettingPanelTest : public PanelFlowFixture {
protected:
    // Adds the path under which the switches sit in the panel. The result is null when the widget
    // or its toggle is not found.
    engine::Toggle* Switch(const char* name) {
        engine::GameObject* o = Widget("SettingPanel", (std::string("Card/Face/") + name).c_str());
        return o ? o->getComponent<engine::Toggle>() : nullptr;
    }
    // Counts how often this panel was logged with the given operation, such as open or close;
    // other overlays are left out.
    static int Overlay(const char* op) {
        int n = 0;
        for (const auto& r : engine::EventLog::get().records())
            if (r["type"] == "overlay" && r["op"] == op && r["name"] == "SettingPanel") ++n;
        return n;
    }
    static bool DialogShowing() { return engine::Kits::get().consent().isDialogShowing(); }
};

TEST_F(SettingPanelTest, TheGearOpensThePanelWhichHoldsTimeAndGivesBackThePaceItFound) {
    OpenLevel(3);
    // A pace other than the usual 1, so that closing must put back the value it found and cannot
    // pass by simply setting 1.
    engine::Time::setTimeScale(0.5f);
    ASSERT_TRUE(TapControl("GamePanel/m_Btn_Setting"));
    ASSERT_NE(SettingPanel::instance(), nullptr);
    EXPECT_TRUE(SettingPanel::instance()->IsOpen());
    EXPECT_EQ(Overlay("open"), 1);
    // Compared as an exact double afterwards: with the time scale at 0 the game clock must not
    // creep forward at all.
    const double t = engine::Time::time();
    RunSeconds(1.0f);
    EXPECT_DOUBLE_EQ(engine::Time::time(), t);
    ASSERT_TRUE(TapControl("SettingPanel/m_Btn_Exit"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(Overlay("close"), 1);
    EXPECT_FALSE(CanTap("SettingPanel/m_Btn_Exit"));
}

TEST_F(SettingPanelTest, NoMatchTimePassesWhileItIsOpen) {
    OpenLevel(3);
    RunSeconds(GamePanel::kPlayAfter);  // past the side choice
    ASSERT_TRUE(TapControl("GamePanel/m_Btn_Play"));
    RunSeconds(1.0f);
    GameManager* gm = GameManager::Existing();
    const float left = gm->NowTime.Value();
    SettingPanel::Open();
    RunSeconds(3.0f);
    EXPECT_FLOAT_EQ(gm->NowTime.Value(), left);
    SettingPanel::instance()->OnExit();
    RunSeconds(1.0f);
    EXPECT_NEAR(gm->NowTime.Value(), left - 1.0f, 0.02f);
}

TEST_F(SettingPanelTest, SoundOffStoresZeroReopensOffAndOnStoresOne) {
    OpenLevel(3);
    SettingPanel::Open();
    ASSERT_TRUE(Switch("m_Tog_Sound")->isOn());
    ASSERT_TRUE(TapControl("SettingPanel/m_Tog_Sound"));
    // The switch is saved as a volume, 0 or 1. The fallback is the opposite of the value expected,
    // so an entry that was not written fails the check.
    EXPECT_FLOAT_EQ(engine::prefs().getFloat("SoundVolume", 1.0f), 0.0f);
    // Closing and opening again makes the panel set its switches from the store, not from the tap
    // just made.
    SettingPanel::instance()->OnExit();
    SettingPanel::Open();
    EXPECT_FALSE(Switch("m_Tog_Sound")->isOn());
    // The switch's lit graphic shows its state.
    EXPECT_FALSE(Widget("SettingPanel", "Card/Face/m_Tog_Sound/On")->activeSelf());
    EXPECT_TRUE(Widget("SettingPanel", "Card/Face/m_Tog_Vibration/On")->activeSelf());
    ASSERT_TRUE(TapControl("SettingPanel/m_Tog_Sound"));
    EXPECT_FLOAT_EQ(engine::prefs().getFloat("SoundVolume", 0.0f), 1.0f);
}

struct StoredCase {
    const char* name;
    float soundVolume;
    int canShake;
    bool soundOn, vibrationOn;
};
class StoredSwitches : public SettingPanelTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSwitches, ShowWhatIsSaved) {
    const StoredCase& c = GetParam();
    // Both values are stored before the level and the panel open, since the panel sets its
    // switches from them on opening.
    engine::prefs().setFloat("SoundVolume", c.soundVolume);
    engine::prefs().setInt("CanShake", c.canShake);
    OpenLevel(3);
    SettingPanel::Open();
    EXPECT_EQ(Switch("m_Tog_Sound")->isOn(), c.soundOn);
    EXPECT_EQ(Switch("m_Tog_Vibration")->isOn(), c.vibrationOn);
    // A switch that starts on (as the template has it) and reads off acts as tapped off: a
    // quiet volume below the switch's threshold is stored as 0; one above it is kept.
    EXPECT_FLOAT_EQ(engine::prefs().getFloat("SoundVolume", -1.0f), c.soundOn ? c.soundVolume : 0.0f);
}

// The sound switch counts as on from 0.01 upwards: 0.01 shows on and is kept as it is, 0.009 shows
// off and is overwritten with 0. For vibration 1 and 2 both show on and 0 shows off.
INSTANTIATE_TEST_SUITE_P(Prefs, StoredSwitches,
                         ::testing::Values(StoredCase{"on", 1.0f, 1, true, true},
                                           StoredCase{"quietButOn", 0.01f, 2, true, true},
                                           StoredCase{"belowOn", 0.009f, 0, false, false},
                                           StoredCase{"off", 0.0f, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingPanelTest, VibrationOffStopsThePulsesAtOnce) {
    OpenLevel(3);
    SettingPanel::Open();
    ASSERT_TRUE(TapControl("SettingPanel/m_Tog_Vibration"));
    EXPECT_EQ(engine::prefs().getInt("CanShake", 1), 0);
    EXPECT_FALSE(Run().CanShake);
    ASSERT_TRUE(TapControl("SettingPanel/m_Tog_Vibration"));
    EXPECT_EQ(engine::prefs().getInt("CanShake", 0), 1);
    EXPECT_TRUE(Run().CanShake);
}

TEST_F(SettingPanelTest, AUserOutsideConsentRulesNeverSeesThePrivacyButton) {
    OpenLevel(3);
    SettingPanel::Open();
    // Long enough for about four of the panel's half-second questions to the consent kit, so a
    // button that merely comes late would be noticed.
    RunSeconds(2.0f);
    EXPECT_FALSE(SettingPanel::instance()->PrivacyShown());
    EXPECT_FALSE(CanTap("SettingPanel/m_Btn_Privacy"));
}

// The panel holds scaled time at 0 while open, so asking by that clock would leave the button
// hidden for good. Once shown it stays: withdrawing the rules and waiting through two more
// questions does not take it away.
TEST_F(SettingPanelTest, ThePrivacyButtonAppearsOnceTheRulesApplyAndStays) {
    OpenLevel(3);
    SettingPanel::Open();
    EXPECT_FALSE(SettingPanel::instance()->PrivacyShown());
    engine::Kits::get().setConsentRulesApply(true);
    RunSeconds(0.6f);  // the panel asks the kit every half second, on the unscaled clock
    EXPECT_TRUE(SettingPanel::instance()->PrivacyShown());
    engine::Kits::get().setConsentRulesApply(false);
    RunSeconds(1.0f);
    EXPECT_TRUE(SettingPanel::instance()->PrivacyShown());
}

TEST_F(SettingPanelTest, TheDialogOpenedFromThePanelHoldsTheGameAndTheGameResumesWhenBothClose) {
    engine::Kits::get().setConsentRulesApply(true);
    // Both consents granted earlier: only a dialog opened by the player holds the game.
    engine::prefs().setInt(engine::LocalConsentKit::kAdsKey, 1);
    engine::prefs().setInt(engine::LocalConsentKit::kAnalyticsKey, 1);
    OpenLevel(3);
    SettingPanel::Open();
    ASSERT_TRUE(TapControl("SettingPanel/m_Btn_Privacy"));
    EXPECT_TRUE(DialogShowing());
    EXPECT_FALSE(Run().canRunGame);
    ASSERT_TRUE(TapControl("ConsentDialog/Agree"));
    RunFrames(1);
    EXPECT_FALSE(DialogShowing());
    EXPECT_TRUE(Run().canRunGame);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    SettingPanel::instance()->OnExit();
    EXPECT_FALSE(Run().isOpenGPDR);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Opened by the kit itself now, with both consents granted: the game runs on.
    engine::Kits::get().consent().showDialog();
    EXPECT_TRUE(Run().canRunGame);
}

TEST_F(SettingPanelTest, AtTheFirstLaunchTheDialogAsksOnceAndHoldsPlayUntilAnswered) {
    engine::Kits::get().setConsentRulesApply(true);
    engine::Kits::get().publisher().initialize();  // the launch starts the publisher's kit
    OpenLevel(3);
    RunSeconds(0.6f);
    ASSERT_TRUE(DialogShowing());
    EXPECT_FALSE(Run().canRunGame);
    TapControl("GamePanel/m_Btn_Play");
    EXPECT_FLOAT_EQ(GameManager::Existing()->GameSpeed(), 0.0f);
    ASSERT_TRUE(TapControl("ConsentDialog/Decline"));
    RunFrames(1);
    EXPECT_TRUE(Run().canRunGame);
    EXPECT_EQ(engine::prefs().getInt(engine::LocalConsentKit::kAdsKey, -1), 0);
    EXPECT_FALSE(engine::Kits::get().consent().status().adConsent);
    // The answer is kept: the kit of the next launch does not ask again.
    engine::Kits::get().reset();
    engine::Kits::get().consent().startUp();
    RunSeconds(1.0f);
    EXPECT_FALSE(DialogShowing());
}

}  // namespace
