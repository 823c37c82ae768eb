// The side choice of the start screen: where it is offered, and what a choice does to the match.
#include <gtest/gtest.h>

#include "characters/BaseControl.h"
#include "engine/resources/Json.h"
#include "engine/ui/Image.h"
#include "match/GameData.h"
#include "match/RunContext.h"
#include "support/PanelFlowFixture.h"
#include "ui/GamePanel.h"
#include "ui/SetLocalPlayer.h"

namespace {

// Base for the side choice tests. The helpers look widgets up by panel name and path on each call
// and keep no pointer, so they stay right after a level is reopened or the player is rebound.
class SideChoiceTest : public PanelFlowFixture {
protected:
    GamePanel* Game() { return Panel<GamePanel>("GamePanel"); }
    // True needs the panel, the shown choice and both side buttons tappable. False can therefore
    // also mean that no GamePanel exists, so a test that expects false has to know by other means
    // that the panel is open.
    bool Offered() {
        return Game() && Game()->IsChoseShown() && CanTap("GamePanel/m_Btn_child") && CanTap("GamePanel/m_Btn_snack");
    }
    // The widget is used without a null check, so GamePanel has to be open before this is called.
    bool BottomShown() { return Widget("GamePanel", "m_Rect_DownGroup")->activeSelf(); }
    std::string Sprite(const char* path) { return Widget("GamePanel", path)->getComponent<engine::Image>()->sprite(); }
    /// A level scene with real characters of both sides in one group, the child preset as the
    /// player, as the shipped levels that offer the choice are built.
    void OpenRoomLevel(int level) {
        using engine::Json;
        // The level number is set before the scene loads, so whatever reads it during loading sees
        // the level under test.
        Run().level().SetValue(level);
        // The floor box is 0.2 high and centred at y = -0.1, so its top lies at y = 0, the height
        // at which both characters are placed. The ref 4 in SetLocalPlayer is the Child object's
        // id: renumbering the objects means changing that ref and the parent ids too.
        Json objects = Json::parse(R"([
            {"id": 1, "name": "GameManager", "components": [{"type": "GameManager"}]},
            {"id": 2, "name": "Floor", "position": [0, -0.1, 0], "layer": "Ground", "components": [
                {"type": "FurnitureTag"}, {"type": "BoxCollider", "fields": {"size": [10, 0.2, 10]}},
                {"type": "MeshFilter", "fields": {"kind": "box", "size": [10, 0.2, 10]}}]},
            {"id": 3, "name": "Players"},
            {"id": 4, "name": "Child", "parent": 3, "template": "Characters/Child", "position": [-2, 0, 0]},
            {"id": 5, "name": "Snake", "parent": 3, "template": "Characters/Snake", "position": [2, 0, 2]},
            {"id": 6, "name": "SetLocalPlayer", "components": [
                {"type": "SetLocalPlayer", "fields": {"control": {"ref": 4}}}]},
            {"id": 7, "name": "NavBuilder", "components": [
                {"type": "LocalNavMeshBuilder", "fields": {"m_Size": [12, 10, 12]}}]}])");
        LoadScene("level" + std::to_string(level), objects);
        RunFrames(3);
    }
    // Needs a loaded scene with a GameManager. Ask again after each tap, since choosing a side can
    // bind another character.
    BaseControl* Player() { return GameManager::Existing()->localPlayer(); }
};

struct OfferCase {
    int level;
    bool sideOnCommandLine;
    bool offered;
};
class SideChoiceOffer : public SideChoiceTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(SideChoiceOffer, FromLevelThreeOnUnlessTheCommandLineChose) {
    const OfferCase c = GetParam();
    // The side has to be set before the level opens, because the offer is checked straight after
    // that.
    if (c.sideOnCommandLine) Run().preferredSide = ChildOrSnack::Snack;
    OpenLevel(c.level);
    // Makes sure that a false Offered() below means a hidden choice and not a missing panel.
    ASSERT_EQ(Top(), "GamePanel");
    EXPECT_EQ(Offered(), c.offered) << "level " << c.level;
    EXPECT_EQ(BottomShown(), !c.offered) << "the bottom group hides under the choice";
    EXPECT_TRUE(CanTap("GamePanel/m_Btn_Play"));
}

// Levels 2 and 3 sit on either side of the limit. The last row differs from the third only in the
// command line flag, so it shows that the flag alone withdraws the offer.
INSTANTIATE_TEST_SUITE_P(Levels, SideChoiceOffer,
                         ::testing::Values(OfferCase{1, false, false}, OfferCase{2, false, false},
                                           OfferCase{3, false, true}, OfferCase{12, false, true},
                                           OfferCase{-10, false, false}, OfferCase{3, true, false}));

TEST_F(SideChoiceTest, AShownChoiceFromAnEarlierLevelDoesNotCarryOverToALevelWithout) {
    OpenLevel(3);
    ASSERT_TRUE(Offered());
    OpenLevel(2);  // left without a choice (a tester's jump back)
    EXPECT_FALSE(Offered());
}

struct ChoiceCase {
    const char* button;
    bool snake;
    float countdown;  // the A/B group a's length for the side
};
class SideChoiceBinds : public SideChoiceTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The side and the countdown are checked twice, after the choice and after Play, because starting
// the match must not put the preset back.
TEST_P(SideChoiceBinds, ThenPlayStartsTheMatchOnThatSideWithItsCountdown) {
    const ChoiceCase c = GetParam();
    OpenRoomLevel(3);
    ASSERT_TRUE(Offered());
    ASSERT_TRUE(TapControl(c.button));
    EXPECT_FALSE(Offered());
    EXPECT_TRUE(BottomShown());
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->IsSnack(), c.snake);
    EXPECT_FLOAT_EQ(GameManager::Existing()->GameTimer().DurationTime, c.countdown);

    ASSERT_TRUE(TapControl("GamePanel/m_Btn_Play"));
    RunFrames(2);
    EXPECT_FLOAT_EQ(GameManager::Existing()->GameSpeed(), 1.0f);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->IsSnack(), c.snake);
    EXPECT_FLOAT_EQ(GameManager::Existing()->GameTimer().DurationTime, c.countdown);
    // DurationTime keeps the full length while NowTime counts down from it, so two frames after
    // Play it must already be below 20 or 30.
    EXPECT_LT(GameManager::Existing()->NowTime.Value(), c.countdown) << "and it runs";
}

// The child row picks the side that is already preset: the choice must still close and set its own
// 30 seconds.
INSTANTIATE_TEST_SUITE_P(Sides, SideChoiceBinds,
                         ::testing::Values(ChoiceCase{"GamePanel/m_Btn_snack", true, 20.0f},
                                           ChoiceCase{"GamePanel/m_Btn_child", false, 30.0f}));

TEST_F(SideChoiceTest, ATapWhileTheGameIsHeldIsIgnoredAndTheChoiceStays) {
    OpenRoomLevel(3);
    Run().canRunGame = false;  // the consent dialog is open
    TapControl("GamePanel/m_Btn_snack");
    EXPECT_TRUE(Offered());
    EXPECT_FALSE(Player()->IsSnack());
    // The same tap works once the hold ends, so the ignored one left the button usable.
    Run().canRunGame = true;
    ASSERT_TRUE(TapControl("GamePanel/m_Btn_snack"));
    EXPECT_TRUE(Player()->IsSnack());
}

TEST_F(SideChoiceTest, PlayWithoutAChoiceKeepsThePresetAndTakesTheChoiceAway) {
    OpenRoomLevel(3);
    // No side was picked here, so the test lets this delay pass before tapping Play, while the
    // test above taps Play right after a choice.
    RunSeconds(GamePanel::kPlayAfter);
    ASSERT_TRUE(TapControl("GamePanel/m_Btn_Play"));
    EXPECT_FALSE(Offered()) << "a choice in the middle of the match would rebind the player";
    EXPECT_FALSE(Player()->IsSnack());
}

// The two sides get different IDs, so icons swapped between the sides would fail. The sprite name
// is the side followed by the skin ID.
TEST_F(SideChoiceTest, TheIconsAreTheSkinsChosenNowForEachSide) {
    GameData::SetChoseSkinId(ChildOrSnack::Child, 2);
    GameData::SetChoseSkinId(ChildOrSnack::Snack, 1);
    OpenLevel(3);
    EXPECT_EQ(Sprite("m_Group_ChoseBg/m_Img_child"), "Icon/Child2");
    EXPECT_EQ(Sprite("m_Group_ChoseBg/m_Img_snack"), "Icon/Snack1");
    GameData::SetChoseSkinId(ChildOrSnack::Child, 3);  // changed in the shop since
    // Opening another level must read the stored choice again, or the icon would stay at Child2.
    OpenLevel(4);
    EXPECT_EQ(Sprite("m_Group_ChoseBg/m_Img_child"), "Icon/Child3");
}

TEST_F(SideChoiceTest, NotOfferedAgainWhenTheHudReturnsAfterARevive) {
    PlayerSnake(true);
    // Level 3 would offer the choice when opened afresh, so a hidden choice at the end comes from
    // the revive and not from the level number.
    LoseLevel(3);
    ASSERT_TRUE(TapControl("LosePanel/m_Btn_Revive"));
    RunSeconds(kVideoSeconds);
    ASSERT_EQ(Top(), "GamePanel");
    EXPECT_FALSE(Offered());
}

}  // namespace
