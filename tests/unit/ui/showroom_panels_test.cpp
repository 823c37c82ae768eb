// The showroom rewards: the skin offer and the prop offer, and the way back to the level won.
#include <gtest/gtest.h>

#include "characters/Rotater.h"
#include "characters/TriggerBuff.h"
#include "match/LevelFlow.h"
#include "match/RunContext.h"

#include <algorithm>
#include <cmath>

#include "core/ConstDefine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "support/PanelFlowFixture.h"
#include "ui/GetNewPropPanel.h"
#include "ui/GetNewSkinPanel.h"
#include "ui/WinPanel.h"

namespace {
using L = ConstDefine::Listener;

// The tests reach an offer either directly through OpenShowroom or by winning a level and letting
// the win panel lead there. They then claim or decline, and follow the way back to the level's
// scene with the win panel on top. Claims need kVideoSeconds to pass before the reward is checked,
// and scene changes need a few frames.
class ShowroomTest : public PanelFlowFixture {
protected:
    GetNewSkinPanel* SkinOffer() { return Panel<GetNewSkinPanel>("GetNewSkinPanel"); }
    GetNewPropPanel* PropOffer() { return Panel<GetNewPropPanel>("GetNewPropPanel"); }
    // Dereferenced without a check, so the manager must already exist when this is called.
    SkinManager& Skins() { return *SkinManager::Instance(); }
    /// The showroom opened for `kind` after a win on level `level`, as the win panel leaves it.
    void OpenShowroom(SceneType kind, int level) {
        // Set before the showroom opens, because the level decides which prop is offered and which
        // scene the player returns to.
        Run().level().SetValue(level);
        ASSERT_TRUE(LevelFlow::ToShowroom(kind));
        RunFrames(2);
        // Both kinds of offer use this one scene; the panel on top tells them apart.
        ASSERT_EQ(Scene(), "GetNewSkin");
    }
    // Needs a win panel that has already been created, as the widget is used without a null check.
    engine::Image* NewSkinIcon() { return Widget("WinPanel", "m_Img_NewSkin")->getComponent<engine::Image>(); }
    // A missing widget counts as not shown, and so does one whose parent is inactive.
    bool Shown(const char* type, const char* path) {
        engine::GameObject* o = Widget(type, path);
        return o && o->activeInHierarchy();
    }
    static bool Owned(ChildOrSnack side, int id) { return GameData::GetHasSkinId(side, id) == 1; }
};

// --- the skin offer ---------------------------------------------------------------------------

TEST_F(ShowroomTest, AClaimedSkinIsOwnedChosenAndShownOnTheWinPanelOfTheLevelWon) {
    WinLevel(5);  // the win panel exists, as it does after any win
    // Type 0 draws from the child skins and type 1 from the snakes.
    ASSERT_EQ(Skins().nextSkinType, 0);
    OpenShowroom(SceneType::GetNewSkin, 5);
    ASSERT_EQ(Top(), "GetNewSkinPanel");
    EXPECT_FALSE(Run().canRunGame);
    // Read before the claim, since the id is drawn by the offer and the later checks need to know
    // which skin it was.
    int id = SkinOffer()->luckySkin();
    ASSERT_GE(id, 1) << "one of the child skins not owned";
    ASSERT_FALSE(Owned(ChildOrSnack::Child, id));
    ASSERT_NE(SkinOffer()->model(), nullptr);
    EXPECT_EQ(SkinOffer()->model()->transform().position(), (engine::Vec3{0, 0, 0}));
    // The decline is held back at first; claiming is possible from the start.
    EXPECT_FALSE(CanTap("GetNewSkinPanel/m_Btn_lose"));

    ASSERT_TRUE(TapControl("GetNewSkinPanel/m_Btn_get"));
    // The skin is checked as owned after the video has had its time to play.
    RunSeconds(kVideoSeconds);
    EXPECT_TRUE(Owned(ChildOrSnack::Child, id));
    EXPECT_EQ(GameData::GetChoseSkinId(ChildOrSnack::Child), id);
    EXPECT_EQ(BusEvents(std::string(L::GetNewSkin)), 1);
    EXPECT_EQ(Skins().nextSkinType, 1) << "the next offer comes from the snakes";
    RunFrames(2);
    EXPECT_EQ(Scene(), "level5");
    EXPECT_TRUE(Run().canRunGame);
    ASSERT_EQ(Top(), "WinPanel");
    EXPECT_TRUE(CanTap("WinPanel/m_Btn_Next")) << "back decided: the buttons at once";
    EXPECT_TRUE(Shown("WinPanel", "m_Img_NewSkin"));
    // The sprite name is built from the side and the id, so skin 2 would give "Icon/Child2".
    EXPECT_EQ(NewSkinIcon()->sprite(), "Icon/Child" + std::to_string(id));
    auto* rect = NewSkinIcon()->gameObject().getComponent<engine::RectTransform>();
    EXPECT_EQ(rect->sizeDelta().x, 256.0f);
    ASSERT_TRUE(Shown("WinPanel", "m_Txt_SkinProgress")) << "the card names the skin new, not an empty bar";
    EXPECT_EQ(Widget("WinPanel", "m_Txt_SkinProgress")->getComponent<engine::Text>()->text(), "NEW SKIN!");
    EXPECT_FALSE(Shown("WinPanel", "m_Img_Jianying"));
    EXPECT_TRUE(Widget("WinPanel", "SkinCard")->activeSelf()) << "the skin won on its card";
    EXPECT_EQ(Run().sceneType, SceneType::Level);
}

TEST_F(ShowroomTest, ADeclinedSkinStoresNothingAndLeavesNoIcon) {
    WinLevel(5);
    OpenShowroom(SceneType::GetNewSkin, 5);
    // Takes the owned flags of child skins 0 to 3, so that comparing two lists shows a change to
    // any of them, not just to the one on offer.
    auto owned = [] {
        std::vector<int> v;
        for (int i = 0; i < 4; ++i) v.push_back(GameData::GetHasSkinId(ChildOrSnack::Child, i));
        return v;
    };
    std::vector<int> before = owned();
    // Together with the 0.2 s below this makes 3.1 s, so the two checks fall on either side of the
    // 3 s delay.
    RunSeconds(2.9f);
    EXPECT_FALSE(CanTap("GetNewSkinPanel/m_Btn_lose"));
    RunSeconds(0.2f);
    ASSERT_TRUE(TapControl("GetNewSkinPanel/m_Btn_lose")) << "the decline comes at 3 s";
    EXPECT_EQ(BusEvents(std::string(L::LoseNewSkin)), 1);
    EXPECT_EQ(owned(), before);
    // The chosen skin is still number 0: declining must not put on the skin that was shown.
    EXPECT_EQ(GameData::GetChoseSkinId(ChildOrSnack::Child), 0);
    EXPECT_EQ(Skins().nextSkinType, 0) << "the same side again next time";
    RunFrames(2);
    EXPECT_EQ(Scene(), "level5");
    ASSERT_EQ(Top(), "WinPanel");
    EXPECT_FALSE(Shown("WinPanel", "m_Img_NewSkin"));
    EXPECT_FALSE(Widget("WinPanel", "SkinCard")->activeSelf()) << "no empty card";
    // activeSelf looks at the button's own state, so it must have been switched off itself and not
    // merely vanish with its panel.
    EXPECT_FALSE(Widget("GetNewSkinPanel", "m_Btn_lose")->activeSelf()) << "hidden again with the panel";
}

TEST_F(ShowroomTest, TwoClaimsGiveAChildSkinThenASnakeSkinLyingWhole) {
    OpenShowroom(SceneType::GetNewSkin, 5);
    // Kept for the end of the test, where both skins must be owned: the second claim must not undo
    // the first.
    int child = SkinOffer()->luckySkin();
    EXPECT_EQ(SkinOffer()->curSkinType(), 0);
    ASSERT_TRUE(TapControl("GetNewSkinPanel/m_Btn_get"));
    RunSeconds(kVideoSeconds);
    RunFrames(2);
    OpenShowroom(SceneType::GetNewSkin, 5);
    // The first claim moved the offer from type 0 to type 1. After a decline it would still be 0.
    EXPECT_EQ(SkinOffer()->curSkinType(), 1);
    int snake = SkinOffer()->luckySkin();
    ASSERT_NE(SkinOffer()->model(), nullptr);
    // Lying on the podium, turned to show its length.
    EXPECT_FLOAT_EQ(SkinOffer()->model()->transform().position().y, 0.0f);
    // For a forward vector of length 1 this means less than 60 degrees from the x axis, in either
    // direction.
    EXPECT_GT(std::fabs(SkinOffer()->model()->transform().forward().x), 0.5f);
    ASSERT_TRUE(TapControl("GetNewSkinPanel/m_Btn_get"));
    RunSeconds(kVideoSeconds);
    EXPECT_TRUE(Owned(ChildOrSnack::Child, child));
    EXPECT_TRUE(Owned(ChildOrSnack::Snack, snake));
}

TEST_F(ShowroomTest, WithNothingToDrawTheOfferCannotBeClaimedOnlyDeclined) {
    // Set before the showroom opens, so that the panel finds no side to draw from: the skin id is
    // then -1 and there is no model.
    Skins().nextSkinType = -1;
    OpenShowroom(SceneType::GetNewSkin, 5);
    EXPECT_EQ(SkinOffer()->luckySkin(), -1);
    EXPECT_EQ(SkinOffer()->model(), nullptr);
    EXPECT_FALSE(CanTap("GetNewSkinPanel/m_Btn_get"));
    RunSeconds(3.1f);
    // With the claim button out of reach, declining is the way out, and it must still lead back to
    // the level.
    ASSERT_TRUE(TapControl("GetNewSkinPanel/m_Btn_lose"));
    RunFrames(2);
    EXPECT_EQ(Scene(), "level5");
}

// --- the prop offer ---------------------------------------------------------------------------

struct PropCase {
    // The level decides the prop: 6 offers the hammer and 7 the pepper.
    int level;
    const char* pickup;  // the template's root: the level's own pick-up
    const char* prop;    // its name under it
    // Self turns the prop about its own up axis, World about the vertical.
    GetNewPropPanel::Space space;
};
class PropOfferTest : public ShowroomTest, public ::testing::WithParamInterface<PropCase> {};

TEST_P(PropOfferTest, TheLevelsPropSpinsAboutItsAxisUnderItsName) {
    const PropCase c = GetParam();
    GameData::SetSkinProgress(0.33f);
    OpenShowroom(SceneType::GetNewProp, c.level);
    ASSERT_EQ(Top(), "GetNewPropPanel");
    EXPECT_FALSE(Run().canRunGame);
    engine::GameObject* prop = PropOffer()->showProp();
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->name(), c.pickup);
    EXPECT_EQ(PropOffer()->space(), c.space);
    // A real pick-up, held still by the panel: its own spinner off, no lifetime.
    ASSERT_NE(prop->getComponent<TriggerBuff>(), nullptr);
    EXPECT_FLOAT_EQ(prop->getComponent<TriggerBuff>()->LifeTime, -1.0f);
    ASSERT_NE(prop->getComponent<Rotater>(), nullptr);
    // With its own spinner disabled, the turn measured below comes from the panel alone.
    EXPECT_FALSE(prop->getComponent<Rotater>()->enabled());
    EXPECT_EQ(TextOf("GetNewPropPanel", "m_Img_PropName/m_Img_PropNameLabel"), c.prop);
    EXPECT_FALSE(prop->transform().find("Circle_white")->gameObject().activeSelf()) << "no pick-up marker";

    // The hammer keeps its own tilted up axis; the pepper's turns about the world's vertical.
    engine::Vec3 upBefore = prop->transform().up();
    engine::Vec3 placed = prop->transform().position();
    // 90 degrees in 0.9 s is a pace of 100 degrees a second.
    RunSeconds(0.9f);  // 90 degrees of spin
    engine::Vec3 up = prop->transform().up();
    // The prop must turn on the spot; an axis away from its position would carry it round in a
    // circle.
    EXPECT_EQ(prop->transform().position(), placed);
    // Neither kind of spin changes the height of the up axis: one leaves the axis where it is, the
    // other swings it round the vertical.
    EXPECT_NEAR(up.y, upBefore.y, 1e-4f) << "tilted by 30 degrees either way";
    // For Self the up axis must not move at all. For World, an axis tilted by 30 degrees has a
    // sideways part of sin 30 = 0.5, and a quarter turn moves its tip by 0.5 times the root of 2,
    // about 0.71, well over the 0.3 asked for.
    if (c.space == GetNewPropPanel::Space::Self)
        EXPECT_NEAR(engine::Vec3::distance(up, upBefore), 0.0f, 1e-4f);
    else
        EXPECT_GT(engine::Vec3::distance(up, upBefore), 0.3f);

    EXPECT_FALSE(CanTap("GetNewPropPanel/m_Btn_lose"));
    // 0.9 s have already passed, so this brings the total to 3.1 s, just past the delay.
    RunSeconds(2.2f);
    EXPECT_TRUE(CanTap("GetNewPropPanel/m_Btn_lose")) << "the decline comes at 3 s";
}

INSTANTIATE_TEST_SUITE_P(Levels, PropOfferTest,
                         ::testing::Values(PropCase{6, "HammerPickup", "Hammer", GetNewPropPanel::Space::Self},
                                           PropCase{7, "PepperPickup", "Pepper", GetNewPropPanel::Space::World}));

struct OnCase {
    // 0 stands for a bar that has just been filled and starts again, so it leads on to the skin;
    // 0.66 is a bar still filling.
    float progress;  // saved after the win
    const char* button;
    bool skinNext;
};
class PropLeadsOnTest : public ShowroomTest, public ::testing::WithParamInterface<OnCase> {};

TEST_P(PropLeadsOnTest, BothButtonsLeadToTheSkinRewardAfterAFullBarElseBackToTheLevel) {
    const OnCase c = GetParam();
    // Here the win panel itself leads to the showroom, without OpenShowroom.
    WinLevel(6);
    RunSeconds(0.6f);  // the fill, then the showroom
    ASSERT_EQ(Top(), "GetNewPropPanel");
    // Replaces what the win saved. It is set while the offer is open and before the tap, so the
    // choice of where to go next has to use this value.
    GameData::SetSkinProgress(c.progress);
    // Waits until the decline is there too, so one body serves both buttons.
    RunSeconds(3.1f);
    ASSERT_TRUE(TapControl(c.button));
    // Needed for the claim, which plays a video; the decline case just lets the same time pass.
    RunSeconds(kVideoSeconds);
    RunFrames(2);
    if (c.skinNext) {
        EXPECT_EQ(Scene(), "GetNewSkin");
        EXPECT_EQ(Top(), "GetNewSkinPanel");
        // The scene name is the same for both offers, so the scene type and the top panel show
        // that the skin offer has taken over.
        EXPECT_EQ(Run().sceneType, SceneType::GetNewSkin);
        EXPECT_EQ(PropOffer()->showProp(), nullptr) << "the prop makes way for the skin";
        EXPECT_FALSE(Run().canRunGame);
    } else {
        EXPECT_EQ(Scene(), "level6");
        EXPECT_EQ(Top(), "WinPanel");
        EXPECT_TRUE(CanTap("WinPanel/m_Btn_Next"));
        EXPECT_TRUE(Run().canRunGame);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, PropLeadsOnTest,
                         ::testing::Values(OnCase{0.66f, "GetNewPropPanel/m_Btn_get", false},
                                           OnCase{0.66f, "GetNewPropPanel/m_Btn_lose", false},
                                           OnCase{0.0f, "GetNewPropPanel/m_Btn_get", true},
                                           OnCase{0.0f, "GetNewPropPanel/m_Btn_lose", true}));

TEST_F(ShowroomTest, AWinOnLevelSevenThatFillsTheBarGoesThroughPropAndSkinAndBackToNext) {
    // One more win fills the bar from here, so the prop offer must be followed by the skin offer.
    GameData::SetSkinProgress(0.66f);
    WinLevel(7);
    RunSeconds(0.6f);
    ASSERT_EQ(Top(), "GetNewPropPanel");
    EXPECT_EQ(PropOffer()->showProp()->name(), "PepperPickup");
    ASSERT_TRUE(TapControl("GetNewPropPanel/m_Btn_get"));
    RunSeconds(kVideoSeconds);
    // The skin offer follows the prop directly, with no stop at the win panel in between.
    ASSERT_EQ(Top(), "GetNewSkinPanel");
    ASSERT_TRUE(TapControl("GetNewSkinPanel/m_Btn_get"));
    RunSeconds(kVideoSeconds);
    RunFrames(2);
    ASSERT_EQ(Scene(), "level7");
    ASSERT_EQ(Top(), "WinPanel");
    EXPECT_TRUE(Shown("WinPanel", "m_Img_NewSkin"));
    // Read after both rewards, so that the difference below is what m_Btn_Next alone pays.
    int before = GameData::GetCoin();
    ASSERT_TRUE(TapControl("WinPanel/m_Btn_Next"));
    RunFrames(2);
    EXPECT_EQ(GameData::GetCoin(), before + WinPanel::startMoney);
    // Level 7 was won, and the detour through the showroom must not change the count: next is 8.
    EXPECT_EQ(Scene(), "level8");
    EXPECT_EQ(Top(), "GamePanel");
}

}  // namespace
