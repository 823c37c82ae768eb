// The win and lose panels: what each pays, where each leads, and the timing of their offers.
#include <gtest/gtest.h>

#include "core/ConstDefine.h"
#include "engine/resources/Json.h"
#include "engine/ui/Image.h"
#include "match/GameData.h"
#include "match/RunContext.h"
#include "support/PanelFlowFixture.h"
#include "ui/LosePanel.h"
#include "ui/WinPanel.h"

namespace {

// Adds typed access to both result panels and reads the payments from the event log, so a test can
// check the balance and its record separately.
class ResultPanelsTest : public PanelFlowFixture {
protected:
    WinPanel* Win() { return Panel<WinPanel>("WinPanel"); }
    LosePanel* Lose() { return Panel<LosePanel>("LosePanel"); }
    // False for a missing widget as well as for one that is hidden itself or through a parent. It
    // tells only what is visible; whether a button reacts is asked with CanTap.
    bool Shown(const char* type, const char* path) {
        engine::GameObject* o = Widget(type, path);
        return o && o->activeInHierarchy();
    }
    /// The coin records of the log: amount and total of each, in order.
    static std::vector<std::pair<int, int>> CoinRecords() {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : engine::EventLog::get().records())
            if (r["type"] == "coins") out.emplace_back(r["amount"].get<int>(), r["total"].get<int>());
        return out;
    }
};

// --- the win panel ---------------------------------------------------------------------------

struct NeedleCase {
    // The angle from upright at which the video is tapped, and below it the coins due there.
    float degrees;
    int coins;
};
class NeedleTest : public ResultPanelsTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(NeedleTest, TheVideoPaysTheAmountTheNeedleShowedInsteadOfTheBase) {
    const NeedleCase c = GetParam();
    WinLevel(3);
    // 200 degrees a second from upright; the level behind stands still meanwhile.
    while (Win()->angle() < c.degrees - 0.01f) RunFrames(1);
    // At 1/60 s a frame the needle moves 10/3 degrees, so 20, 50 and 90 are met after 6, 15 and 27
    // frames. A new case needs a multiple of 10/3, or the loop stops past it and this check fails.
    // The slack in the loop keeps rounding from costing an extra frame.
    EXPECT_NEAR(Win()->angle(), c.degrees, 0.01f);
    // The game's speed is 0 and yet the needle moved: it runs on real time, unlike the revive
    // countdown of the lose panel.
    EXPECT_FLOAT_EQ(GameManager::Existing()->GameSpeed(), 0.0f);
    EXPECT_EQ(TextOf("WinPanel", "m_Btn_Ads/m_Txt_Money"), std::to_string(c.coins));
    EXPECT_FALSE(CanTap("WinPanel/m_Btn_Next")) << "only the video at first";

    int before = GameData::GetCoin();
    ASSERT_TRUE(TapControl("WinPanel/m_Btn_Ads"));
    RunSeconds(kVideoSeconds);  // the needle swings on while the video plays
    // The amount is settled by the tap. Where the needle stands when the video ends does not
    // matter.
    EXPECT_EQ(GameData::GetCoin(), before + c.coins);
    // The whole list is compared, so a second payment, such as the base 50 on top of the video's
    // amount, would fail here.
    EXPECT_EQ(CoinRecords(), (std::vector<std::pair<int, int>>{{c.coins, before + c.coins}}));
    EXPECT_EQ(Run().level().Value(), 4);
    EXPECT_EQ(LevelEvents("level complete"), 0) << "the video path reports no completion";
    // The level number has already moved to 4 with the payment; the scene follows within these two
    // frames.
    RunFrames(2);
    EXPECT_EQ(Scene(), "level4");
    EXPECT_EQ(Top(), "GamePanel");
}

// The closer the needle is to upright, the more the video pays.
INSTANTIATE_TEST_SUITE_P(Angles, NeedleTest,
                         ::testing::Values(NeedleCase{20, 250}, NeedleCase{50, 150}, NeedleCase{90, 100}));

// The checks come after 28, 55 and 82 frames of 10/3 degrees. That is 93.3 degrees of travel,
// turned back at 90 to 86.7; then 183.3, which is 3.3 beyond upright; then 273.3, again 86.7 after
// the turn at the other end. The angle is positive on both sides, so the amounts mirror.
TEST_F(ResultPanelsTest, NeedleSwingsFromEndToEndInLittleMoreThanAQuarterSecondEachWay) {
    WinLevel(3);  // one frame of swing so far
    RunFrames(27);
    EXPECT_GT(Win()->angle(), 86.0f);
    EXPECT_EQ(Win()->rewardMoney(), 100);
    RunFrames(27);  // back through upright
    EXPECT_LT(Win()->angle(), 4.0f);
    EXPECT_EQ(Win()->rewardMoney(), 250);
    RunFrames(27);  // to the other end
    EXPECT_GT(Win()->angle(), 86.0f);
    EXPECT_EQ(Win()->rewardMoney(), 100);
}

struct NextCase {
    int level;
    int next;
};
class NextTest : public ResultPanelsTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextTest, NextPaysFiftyReportsTheWinAndLoadsTheNextLevel) {
    const NextCase c = GetParam();
    WinLevel(c.level);
    int before = GameData::GetCoin();
    // The two waits stop at 2.9 s and 3.1 s, on either side of the 3 s after which Next opens.
    RunSeconds(2.9f);
    EXPECT_FALSE(CanTap("WinPanel/m_Btn_Next"));
    RunSeconds(0.2f);
    ASSERT_TRUE(TapControl("WinPanel/m_Btn_Next"));
    EXPECT_EQ(GameData::GetCoin(), before + WinPanel::startMoney);
    // The literal 50 pins the base amount; the check before it would follow a changed startMoney.
    EXPECT_EQ(CoinRecords(), (std::vector<std::pair<int, int>>{{50, before + 50}}));
    EXPECT_EQ(LevelEvents("level complete"), 1);
    EXPECT_EQ(Run().level().Value(), c.next);
    RunFrames(2);
    // The expected name is asked from the run and not built from the number, as one of the cases
    // leads to -10.
    EXPECT_EQ(Scene(), Run().CurrentSceneName());
    EXPECT_EQ(Top(), "GamePanel");
}

// 10 goes to the extra level and on from there to 11.
INSTANTIATE_TEST_SUITE_P(Levels, NextTest, ::testing::Values(NextCase{3, 4}, NextCase{10, -10}, NextCase{-10, 11}));

TEST_F(ResultPanelsTest, NextIntoALoopLevelDrawsItsScene) {
    Run().randomLevel().SetValue(99);  // not a scene: a draw must replace it
    WinLevel(37);
    RunSeconds(3.1f);
    ASSERT_TRUE(TapControl("WinPanel/m_Btn_Next"));
    // The draw must land between 6 and 37. The 99 set above lies outside, so a value left
    // unchanged fails.
    int drawn = Run().randomLevel().Value();
    EXPECT_GE(drawn, 6);
    EXPECT_LE(drawn, 37);
    RunFrames(2);
    EXPECT_EQ(Scene(), "level" + std::to_string(drawn));
}

TEST_F(ResultPanelsTest, ReplayReloadsTheSameLevelWithoutCoins) {
    WinLevel(4);
    int before = GameData::GetCoin();
    RunSeconds(3.1f);
    ASSERT_TRUE(TapControl("WinPanel/m_Btn_RePlay"));
    RunFrames(2);
    EXPECT_EQ(GameData::GetCoin(), before);
    // The number stays at 4, and the log shows a restart and no completion although the level was
    // won.
    EXPECT_EQ(Run().level().Value(), 4);
    EXPECT_EQ(LevelEvents("level restart"), 1);
    EXPECT_EQ(LevelEvents("level complete"), 0);
    EXPECT_EQ(Scene(), "level4");
    EXPECT_EQ(Top(), "GamePanel");
    EXPECT_FALSE(Shown("WinPanel", "m_Btn_Next")) << "hidden with the panel";
}

// The progress before the win, the text the panel shows, and the progress stored afterwards. Text
// and stored value agree except for a full bar, which shows 100% and stores 0.
struct ProgressCase {
    int level;
    float before;
    const char* text;
    float saved;
    SceneType visit;  // Level: no showroom visit
};
class SkinProgressTest : public ResultPanelsTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(SkinProgressTest, EachWinAddsAThirdAndAFullBarOrLevelSixOrSevenVisitsTheShowroom) {
    const ProgressCase c = GetParam();
    GameData::SetSkinProgress(c.before);
    WinLevel(c.level);
    EXPECT_EQ(TextOf("WinPanel", "m_Txt_SkinProgress"), c.text);
    EXPECT_FLOAT_EQ(GameData::GetSkinProgress(), c.saved);
    auto* fill = Widget("WinPanel", "m_Img_Jianying")->getComponent<engine::Image>();
    EXPECT_EQ(fill->sprite(), "Texture/jy_green0") << "the child side is next";
    // The stored progress is final as soon as the panel opens, while the drawn bar starts at the
    // old value and catches up. The tolerance leaves room for the little it has moved already.
    EXPECT_NEAR(fill->fillAmount(), c.before, 0.04f);
    // The fill takes 0.5 s. At 0.4 s the level must still be loaded; at 0.6 s the bar is done and
    // a visit may follow.
    RunSeconds(0.4f);
    EXPECT_EQ(Scene(), "level" + std::to_string(c.level)) << "not before the fill is done";
    RunSeconds(0.2f);
    EXPECT_GT(fill->fillAmount(), c.before + 0.3f);
    RunFrames(2);
    // Without a visit the win panel stays on top of the same level, and the showroom checks below
    // do not apply.
    if (c.visit == SceneType::Level) {
        EXPECT_EQ(Scene(), "level" + std::to_string(c.level));
        EXPECT_EQ(Top(), "WinPanel");
        return;
    }
    // Skin and prop visits share this scene, so only the scene type and the panel on top tell them
    // apart.
    EXPECT_EQ(Scene(), "GetNewSkin");
    EXPECT_EQ(Run().sceneType, c.visit);
    EXPECT_EQ(Top(), c.visit == SceneType::GetNewProp ? "GetNewPropPanel" : "GetNewSkinPanel");
}

// Three wins in a row lead from 0 over 0.33 and 0.66 to a full bar, and only the third brings a
// skin.
INSTANTIATE_TEST_SUITE_P(Wins, SkinProgressTest,
                         ::testing::Values(ProgressCase{3, 0.0f, "NEW SKIN :33%", 0.33f, SceneType::Level},
                                           ProgressCase{4, 0.33f, "NEW SKIN :66%", 0.66f, SceneType::Level},
                                           ProgressCase{3, 0.66f, "NEW SKIN :100%", 0.0f, SceneType::GetNewSkin},
                                           // Saved levels 6 and 7 always bring the prop first, full bar or not.
                                           ProgressCase{6, 0.0f, "NEW SKIN :33%", 0.33f, SceneType::GetNewProp},
                                           ProgressCase{7, 0.66f, "NEW SKIN :100%", 0.0f, SceneType::GetNewProp}));

TEST_F(ResultPanelsTest, WithEverySkinOwnedThereIsNoBarAndTheProgressStays) {
    GameData::SetSkinProgress(0.66f);
    // A next type of -1 stands for no skin left to win. It is set before the win, as the panel
    // decides on opening whether to show the bar.
    SkinManager::Instance()->nextSkinType = -1;
    WinLevel(3);
    EXPECT_FALSE(Shown("WinPanel", "m_Img_Black"));
    EXPECT_FALSE(Shown("WinPanel", "m_Img_Jianying"));
    EXPECT_FALSE(Shown("WinPanel", "m_Txt_SkinProgress"));
    // Twice the time of a fill, so a late change of the progress or a showroom visit would be
    // noticed.
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(GameData::GetSkinProgress(), 0.66f);
    EXPECT_EQ(Scene(), "level3");
}

TEST_F(ResultPanelsTest, AVideoTakenBeforeAFullBarIsShownKeepsTheSkinDue) {
    // With ads off (read by the first match controller) the video pays at once, before the
    // 0.5 s fill completes.
    GameData::SetAds(0);
    GameData::SetSkinProgress(0.66f);
    WinLevel(3);
    ASSERT_TRUE(TapControl("WinPanel/m_Btn_Ads"));
    // Runs past the 0.5 s mark at which the full bar would have led to the showroom, to show that
    // leaving the panel cancels that visit.
    RunSeconds(1.0f);
    EXPECT_EQ(Scene(), "level4") << "the paid level goes on, no showroom";
    EXPECT_EQ(Run().sceneType, SceneType::Level);
    EXPECT_EQ(Top(), "GamePanel");
    // A full bar stores 0 as soon as its panel opens, as SkinProgressTest shows. Leaving early has
    // to bring the 0.66 back, or the skin would be lost.
    EXPECT_FLOAT_EQ(GameData::GetSkinProgress(), 0.66f) << "the next win fills the bar again";
}

TEST_F(ResultPanelsTest, AVideoThatPaysAfterThePanelWasLeftPaysNothing) {
    WinLevel(3);
    RunSeconds(3.1f);
    int before = GameData::GetCoin();
    // The video is asked for, and the panel left by Next before it pays.
    ASSERT_TRUE(TapControl("WinPanel/m_Btn_Ads"));
    ASSERT_TRUE(TapControl("WinPanel/m_Btn_Next"));
    RunSeconds(kVideoSeconds);
    // By now the video has run its time, yet only the 50 from Next arrived and the level advanced
    // once, from 3 to 4.
    EXPECT_EQ(GameData::GetCoin(), before + WinPanel::startMoney);
    EXPECT_EQ(Run().level().Value(), 4);
}

// --- the lose panel --------------------------------------------------------------------------

TEST_F(ResultPanelsTest, AChildWhoLosesSeesReplayAtOnceAndReplayRestartsTheLevel) {
    LoseLevel(3);
    EXPECT_TRUE(CanTap("LosePanel/m_Btn_RePlay"));
    EXPECT_FALSE(Shown("LosePanel", "m_Img_Countdown"));
    EXPECT_FALSE(CanTap("LosePanel/m_Btn_Revive"));
    EXPECT_EQ(LevelEvents("level failed"), 1);
    ASSERT_TRUE(TapControl("LosePanel/m_Btn_RePlay"));
    RunFrames(2);
    EXPECT_EQ(LevelEvents("level restart"), 1);
    EXPECT_EQ(Scene(), "level3");
    EXPECT_EQ(Run().level().Value(), 3);
    EXPECT_EQ(Top(), "GamePanel");
}

TEST_F(ResultPanelsTest, ASnakeWhoLosesGetsFiveSecondsToReviveTheDeclineFromThree) {
    // The side is chosen before the loss because it decides what the panel offers: a snake may
    // revive, while a child gets only Replay.
    PlayerSnake(true);
    LoseLevel(3);
    EXPECT_TRUE(Lose()->IsReviveOffered());
    EXPECT_TRUE(CanTap("LosePanel/m_Btn_Revive"));
    EXPECT_TRUE(Shown("LosePanel", "m_Img_Countdown"));
    EXPECT_FALSE(CanTap("LosePanel/m_Btn_RePlay"));
    EXPECT_FALSE(CanTap("LosePanel/m_Btn_no"));
    // The waits add up to 1.0, 2.9, 3.1 and 5.1 s, so the checks fall after the first second, on
    // both sides of the decline at 3 s, and after the offer has ended at 5 s.
    RunSeconds(1.0f);
    EXPECT_EQ(TextOf("LosePanel", "m_Img_Countdown/m_Txt_Countdown"), "4");
    RunSeconds(1.9f);
    EXPECT_FALSE(CanTap("LosePanel/m_Btn_no"));
    RunSeconds(0.2f);
    EXPECT_TRUE(CanTap("LosePanel/m_Btn_no")) << "the decline comes at 3 s";
    RunSeconds(2.0f);
    EXPECT_FALSE(Lose()->IsReviveOffered());
    EXPECT_FALSE(CanTap("LosePanel/m_Btn_Revive"));
    EXPECT_FALSE(CanTap("LosePanel/m_Btn_no"));
    EXPECT_TRUE(CanTap("LosePanel/m_Btn_RePlay")) << "only Replay after 5 s";
}

TEST_F(ResultPanelsTest, TheReviveCountdownRunsAtTheGamesPace) {
    PlayerSnake(true);
    LoseLevel(3);
    GameManager::Existing()->SetGameSpeed(0.5f);
    // Two seconds at half speed use up one of the five, which leaves 4. At speed 0 a further
    // second uses nothing.
    RunSeconds(2.0f);
    EXPECT_NEAR(Lose()->NowTime(), 4.0f, 0.05f);
    GameManager::Existing()->SetGameSpeed(0.0f);
    RunSeconds(1.0f);
    EXPECT_NEAR(Lose()->NowTime(), 4.0f, 0.05f) << "a held game holds the offer";
}

TEST_F(ResultPanelsTest, DeclineRestartsTheLevel) {
    PlayerSnake(true);
    LoseLevel(5);
    // The decline can be tapped only after 3 s, and the revive offer is still running at this
    // point.
    RunSeconds(3.1f);
    ASSERT_TRUE(TapControl("LosePanel/m_Btn_no"));
    RunFrames(2);
    EXPECT_EQ(LevelEvents("level restart"), 1);
    EXPECT_EQ(Scene(), "level5");
    EXPECT_EQ(Top(), "GamePanel");
}

TEST_F(ResultPanelsTest, ReviveBringsTheSnakeBackOnceASecondFailureOffersOnlyReplay) {
    PlayerSnake(true);
    LoseLevel(3);
    auto* gm = GameManager::Existing();
    BaseControl* player = gm->localPlayer();
    ASSERT_NE(player, nullptr);
    player->gameObject().setActive(false);  // eaten
    // Read before the video starts, so match time spent during the video would show up in the
    // comparison below.
    const float left = gm->NowTime.Value();
    ASSERT_TRUE(TapControl("LosePanel/m_Btn_Revive"));
    RunSeconds(kVideoSeconds);
    EXPECT_EQ(BusEvents(std::string(ConstDefine::Listener::Revive)), 1);
    // The countdown stood still from the failure to the revive and goes on from there.
    EXPECT_NEAR(gm->NowTime.Value(), left, 0.1f);
    RunSeconds(1.0f);
    EXPECT_NEAR(gm->NowTime.Value(), left - 1.0f, 0.1f);
    // The pointer was taken before the loss, so this shows that the same snake object is switched
    // on again and not replaced by a new one.
    EXPECT_TRUE(player->gameObject().activeSelf());
    EXPECT_EQ(Top(), "GamePanel");
    EXPECT_FALSE(CanTap("GamePanel/m_Btn_Play")) << "the match goes on: no start screen";
    EXPECT_FALSE(gm->IsGameOver());

    gm->GameFaild("");
    // The revived match itself is failed again, without a new level load, and the lose panel must
    // be up within this wait.
    RunSeconds(1.3f);
    ASSERT_EQ(Top(), "LosePanel");
    // The player is still a snake, so the missing offer comes from the revive already used in this
    // match.
    EXPECT_FALSE(Lose()->IsReviveOffered());
    EXPECT_TRUE(CanTap("LosePanel/m_Btn_RePlay"));
    EXPECT_FALSE(CanTap("LosePanel/m_Btn_Revive"));
    EXPECT_EQ(LevelEvents("level failed"), 2) << "reported at every opening";
}

}  // namespace
