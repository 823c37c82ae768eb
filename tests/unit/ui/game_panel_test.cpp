// The match HUD: the snake row, the short-time warning and its extra-time offer, the coins.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/RunContext.h"
#include "support/GameFixture.h"
#include "ui/GamePanel.h"
#include "ui/UIPanelManager.h"

namespace {
using L = ConstDefine::Listener;

// Each helper looks its widget up again through the panel manager and keeps no pointer, so the
// test that rebuilds the fixture several times in one body can use them in every pass.
class GamePanelTest : public GameFixture {
protected:
    GamePanel* Panel() { return dynamic_cast<GamePanel*>(UIPanelManager::Instance().FindCreatedPanel("GamePanel")); }
    // Under the panel, hidden ones too.
    engine::GameObject* Widget(const char* name) {
        GamePanel* p = Panel();
        engine::Transform* t = p ? p->transform().find(name) : nullptr;
        // A missing panel or a missing child both come back as null.
        return t ? &t->gameObject() : nullptr;
    }
    // The icons by their place in the row (the level's snakes share their names).
    engine::GameObject* Icon(int i) {
        auto* row = Widget("m_HGroup_PlayerGroup");
        // The index counts from 0 and must not be negative: the cast would turn -1 into a huge
        // position.
        engine::Transform* t = row ? row->transform().child(static_cast<size_t>(i)) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // An empty string stands for a missing icon or one without an Image, so comparing it with a
    // sprite name fails instead of crashing.
    std::string IconSprite(int i) {
        auto* o = Icon(i);
        auto* img = o ? o->getComponent<engine::Image>() : nullptr;
        return img ? img->sprite() : "";
    }
    // The level value and the scene name come from the same number, so level 3 always plays in
    // "level3". The value is set before the scene loads, and three frames run before the match
    // starts.
    void Start(int level, const std::vector<std::string>& characters) {
        Run().level().SetValue(level);
        LoadMatch("level" + std::to_string(level), characters);
        RunFrames(3);
        GameManager::Existing()->GameStart();
    }
};
}  // namespace

TEST_F(GamePanelTest, SnakeRowShowsTheLevelsSnakesAndDarkensTheRightmostLiveOne) {
    Start(3, {"player-child", "snake", "snake", "snake", "snake"});
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->SnakeCount(), 4);
    ASSERT_NE(Icon(4), nullptr);
    EXPECT_TRUE(Icon(3)->activeSelf());
    EXPECT_FALSE(Icon(4)->activeSelf());
    auto* child = GameManager::Existing()->SnackList()[0];
    // The list's second entry is the one reported eaten, yet the icon that darkens is the last
    // live one, at index 3: the row shows how many are left, not which. No frame runs before the
    // checks, so the panel must answer within the broadcast.
    Messenger::Broadcast<BaseControl*, BaseControl*>(L::EatSnake, child, GameManager::Existing()->SnackList()[1]);
    EXPECT_EQ(Panel()->SnakeCount(), 3);
    EXPECT_EQ(IconSprite(3), Panel()->snake_Dead);
    EXPECT_EQ(IconSprite(2), Panel()->snake_Show);
}

// The first case meets both conditions; each of the others breaks just one, the level (1) or the
// side (a snake).
TEST_F(GamePanelTest, ExtraTimeIsOfferedOnceToAChildFromLevelTwoUnderTenSeconds) {
    struct Case {
        int level;
        bool snake;
        bool offered;
    } cases[] = {{2, false, true}, {1, false, false}, {3, true, false}};
    for (auto& c : cases) {
        SetUp();
        Start(c.level, {c.snake ? "player-snake" : "player-child", c.snake ? "child" : "snake"});
        auto* gm = GameManager::Existing();
        // The timer counts up towards DurationTime, so this leaves nine seconds: with a duration
        // of 60 it would stand at 51.
        gm->GameTimer().timer = gm->GameTimer().DurationTime - 9.0f;
        RunFrames(2);
        auto* button = Widget("m_Btn_AddTime");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->activeSelf(), c.offered) << "level " << c.level;
        EXPECT_TRUE(Widget("m_Txt_TimeRunOut")->activeSelf()) << "the warning shows under 10 s";
        if (c.offered) {
            // Read before the click, because the reward lengthens DurationTime itself. Even if the
            // clock runs during the video, about 9 - 2.1 + 30 = 36.9 seconds remain, well clear of
            // the warning.
            float before = gm->GameTimer().DurationTime;
            button->getComponent<engine::Button>()->click();
            RunSeconds(2.1f);  // the local kit's rewarded video plays, then pays
            EXPECT_FLOAT_EQ(gm->GameTimer().DurationTime, before + 30.0f);
            RunFrames(2);
            EXPECT_FALSE(Widget("m_Txt_TimeRunOut")->activeSelf());
            // Five seconds are left of the lengthened time, so only the offer already made can
            // keep the button hidden.
            gm->GameTimer().timer = gm->GameTimer().DurationTime - 5.0f;
            RunFrames(2);
            EXPECT_FALSE(button->activeSelf()) << "offered once a level";
        }
        TearDown();
    }
    // gtest runs its own TearDown after the body, and the last pass has already torn its match
    // down, so a fresh one is set up for it.
    SetUp();
}

TEST_F(GamePanelTest, CoinsFromAnySourceAreSavedAndShown) {
    Start(3, {"player-child", "snake"});
    // Totals are compared with the starting balance, so the test holds whatever is already saved:
    // from 100, +50 and -20 give 130.
    int before = GameData::GetCoin();
    Messenger::Broadcast<int>(L::AddCoinValue, 50);
    Messenger::Broadcast<int>(L::AddCoinValue, -20);
    EXPECT_EQ(GameData::GetCoin(), before + 30);
    EXPECT_EQ(Widget("m_Txt_CoinValue")->getComponent<engine::Text>()->text(), std::to_string(before + 30));
}

namespace {
// The clock turns seconds into minutes and seconds, whatever a countdown holds: an hour shows,
// and a length no clock can hold stops at its top instead of overflowing.
TEST(GamePanelClock, ShowsWholeSecondsUpToItsTop) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Part seconds round up and carry into the minutes: 59.5 becomes 60, shown as "01:00". Minutes
    // do not roll into hours. 2147483648 is one more than a 32-bit int can hold, so the limit has
    // to apply before any conversion to int; NaN fails every ordered comparison and must still end
    // at zero.
    for (const Case& c : {Case{0, "00:00"}, Case{9.2f, "00:10"}, Case{59.5f, "01:00"}, Case{3600, "60:00"},
                          Case{2147483648.0f, "99:59"}, Case{-5, "00:00"}, Case{std::nanf(""), "00:00"}})
        EXPECT_EQ(GamePanel::FormatCountdown(c.seconds), c.shown) << c.seconds;
}
}  // namespace
