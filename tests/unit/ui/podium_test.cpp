// A duel level: the kill counters over the player and the rival, the verdict at the end of the
// countdown and at the last snake, and the podium that stages it before the result panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LevelBake.h"
#include "characters/ChildControl.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/anim/Animator.h"
#include "engine/log/EventLog.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/RunContext.h"
#include "presentation/FllowObject.h"
#include "support/GameFixture.h"
#include "ui/CountryManager.h"
#include "ui/CountryUI.h"
#include "ui/GameEndPodium.h"
#include "ui/GamePanel.h"
#include "ui/UIPanelManager.h"

namespace {
using L = ConstDefine::Listener;

// A small duel: the player's child, the rival, two snakes and a table; the podium up high.
constexpr const char* kDuel = R"({
  "room": {"size": [10, 10]},
  "furniture": [{"template": "Table", "at": [2.5, -2.5]}],
  "characters": [
    {"template": "Child", "at": [-1.5, 2], "rot": 180},
    {"name": "ChildNew", "template": "Child2", "at": [1.5, 2], "rot": 180},
    {"template": "Snake", "at": [-3, -3]},
    {"template": "SnakeYellow", "at": [3, 3]}
  ],
  "player": "Child",
  "podium": {"at": [0, 30, 0], "rot": 180, "rival": "ChildNew"}
})";

// Loads the duel as level 13 for each test and gives access to its characters, counters, HUD and
// podium. The parameterised suites below derive from it and share its baked scene.
class PodiumTest : public GameFixture {
protected:
    void SetUp() override {
        // The bake runs once for all tests of the process, as s_scene is static and null only
        // until the first success. A failed bake returns from SetUp before s_scene is set, so the
        // next test bakes again.
        if (s_scene.is_null()) {
            engine::Resources::setRoot(SH_SOURCE_DIR "/content/resources");
            levelbake::CheckOptions options;
            options.snakeRowIcons = 6;
            levelbake::BakeResult r = levelbake::bakeLevel("level13", kDuel, options);
            ASSERT_EQ(r.error, "");
            s_scene = r.scene;
        }
        GameFixture::SetUp();
        // Outcome() searches the records held in memory, so this has to be on before the match can
        // end.
        engine::EventLog::get().keepInMemory(true);
        // The player wears a skin of its own, to tell it from the level's preset.
        GameData::SetHasSkinId(ChildOrSnack::Child, 1, 1);
        GameData::SetChoseSkinId(ChildOrSnack::Child, 1);
        // Skin and level number are stored before the load, because the loaded match is expected
        // to come up with the player already dressed and the level known as 13.
        Run().level().SetValue(13);
        // The load returns an error text, and an empty one means success.
        ASSERT_EQ(engine::SceneManager::get().loadSceneNow("level13", s_scene), "");
        RunFrames(12);
        m_gm = GameManager::Existing();
        ASSERT_NE(m_gm, nullptr);
    }
    void TearDown() override {
        // The log is shared by the whole process, so the setting is taken back for the tests that
        // follow.
        engine::EventLog::get().keepInMemory(false);
        GameFixture::TearDown();
    }

    static KillSnackUI* Counter(int slot) { return KillSnackUI::InSlot(slot); }
    /// A character of the level by name, shown or not.
    BaseControl* Character(const char* name) {
        // Looks only below the "Characters" group. The result is null when the group, the child or
        // its control component is missing.
        engine::GameObject* group = engine::SceneManager::get().findByName("Characters");
        engine::Transform* t = group ? group->transform().find(name) : nullptr;
        return t ? t->gameObject().getComponent<BaseControl>() : nullptr;
    }
    // With a skin chosen, this is the skin instance "Child1" and not the preset "Child", which
    // stays in the scene hidden. Use this and not Character("Child") for the one who plays.
    BaseControl* Player() { return m_gm->localPlayer(); }
    BaseControl* Rival() { return Character("ChildNew"); }
    /// `eater` eats `snake`, as a bite does: the snake leaves the match, then the event.
    void Eat(BaseControl* eater, const char* snake) {
        BaseControl* s = Character(snake);
        ASSERT_NE(s, nullptr) << snake;
        s->BeEat = true;
        s->gameObject().setActive(false);
        // Listeners run inside this call: PodiumLastSnakeTest reads the outcome right after it,
        // with no frame between. The snake must therefore be marked and hidden beforehand, or the
        // last bite would still find a snake left.
        Messenger::Broadcast<BaseControl*, BaseControl*>(L::EatSnake, eater, s);
    }
    void Play() {
        m_gm->GameStart();
        RunFrames(1);
    }
    std::string Top() { return std::string(UIPanelManager::Instance().TopPanelType()); }
    GameEndPodium* Podium() { return GameEndPodium::Instance(); }
    /// The result record of the match.
    static std::string Outcome() {
        std::string outcome;
        // A later record overwrites an earlier one, so the last result counts. With no record the
        // text stays empty, which the tests read as "not decided yet".
        for (const auto& r : engine::EventLog::get().records())
            if (r["type"] == "result") outcome = r["outcome"];
        return outcome;
    }

    static std::string TextOf(KillSnackUI* k) {
        // A counter without the value child gives an empty text, so the comparison fails instead
        // of the test crashing.
        engine::Transform* t = k->transform().find("Root/value");
        return t ? t->gameObject().getComponent<engine::Text>()->text() : "";
    }
    engine::GameObject* HudWidget(const char* name) {
        // The name may be a path below the panel, such as "m_Rect_Test/m_Txt_TestValue". The panel
        // itself is not checked for null, so GamePanel must have been created already.
        engine::Transform* t = UIPanelManager::Instance().FindCreatedPanel("GamePanel")->trans().find(name);
        return t ? &t->gameObject() : nullptr;
    }

    static inline engine::Json s_scene;
    // Not owned; it belongs to the match that SetUp loaded and is asserted non-null there.
    GameManager* m_gm = nullptr;
};

TEST_F(PodiumTest, TheLevelIsADuelWithoutSideChoiceAndThePresetWearsTheChosenSkin) {
    EXPECT_TRUE(GameManager::IsPodiumLevel());
    ASSERT_NE(Podium(), nullptr);
    auto* hud = dynamic_cast<GamePanel*>(UIPanelManager::Instance().FindCreatedPanel("GamePanel"));
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->IsChoseShown()) << "no side choice on a podium level, level 13 though it is";
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->gameObject().name(), "Child1") << "the preset is dressed in the chosen skin";
    EXPECT_FALSE(Character("Child")->gameObject().activeSelf());
    // The counters: slot 0 follows the player (the skin instance), slot 1 the rival.
    ASSERT_NE(Counter(0), nullptr);
    ASSERT_NE(Counter(1), nullptr);
    EXPECT_EQ(Counter(0)->fllowObject.get(), &Player()->gameObject());
    EXPECT_EQ(Counter(1)->fllowObject.get(), &Rival()->gameObject());
    auto* you = dynamic_cast<CountryUI*>(Counter(0));
    ASSERT_NE(you, nullptr);
    EXPECT_EQ(you->childName(), "You");
    // The player's label is fixed, but the rival's can be any entry of the name list, so only
    // membership is checked.
    auto* rival = dynamic_cast<CountryUI*>(Counter(1));
    const auto& names = CountryManager::AllchildNameStrs();
    EXPECT_NE(std::find(names.begin(), names.end(), rival->childName()), names.end()) << rival->childName();
    // The HUD's duel hint and the live snakes.
    Play();
    EXPECT_TRUE(HudWidget("m_Img_EatMoreSnacks")->activeSelf());
    EXPECT_FALSE(HudWidget("m_Img_EatThem")->activeSelf());
    EXPECT_TRUE(HudWidget("m_Rect_Test")->activeSelf());
    engine::GameObject* live = HudWidget("m_Rect_Test/m_Txt_TestValue");
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->activeSelf());
    // kDuel places two snakes, so the text starts at 2. The rival's bite below brings it to 1: the
    // number counts the snakes left, whoever eats them.
    EXPECT_EQ(live->getComponent<engine::Text>()->text(), "2");
    Eat(Rival(), "Snake");
    RunFrames(1);
    EXPECT_EQ(live->getComponent<engine::Text>()->text(), "1");
}

TEST_F(PodiumTest, EachCounterCountsOnlyWhatItsOwnChildEats) {
    Play();
    Eat(Rival(), "Snake");
    EXPECT_EQ(Counter(0)->KillSize(), 0);
    EXPECT_EQ(Counter(1)->KillSize(), 1);
    // A null eater matches neither child. The event is sent directly and not through Eat, so the
    // snake stays in the scene and only the counting is tested.
    Messenger::Broadcast<BaseControl*, BaseControl*>(L::EatSnake, nullptr, Character("SnakeYellow"));
    EXPECT_EQ(Counter(0)->KillSize(), 0) << "eaten by someone else (an animal, the parent)";
    EXPECT_EQ(Counter(1)->KillSize(), 1);
    EXPECT_EQ(TextOf(Counter(1)), "1");
}

TEST_F(PodiumTest, TheCountersStayUnseenForTheFirstSecondOfPlayThenFadeIn) {
    auto alpha = [](KillSnackUI* k) { return k->gameObject().getComponent<engine::CanvasGroup>()->alpha(); };
    // Two seconds are more than the hidden time measured below. If waiting before Play counted
    // towards it, the counter would already be visible here.
    RunSeconds(2.0f);
    EXPECT_EQ(alpha(Counter(0)), 0.0f) << "before Play the match stands still";
    Play();
    // Stops just short of the first second of play. One second later, at 1.95 s, the fade must
    // have reached the full value to within 0.02.
    RunSeconds(0.95f);
    EXPECT_EQ(alpha(Counter(1)), 0.0f);
    RunSeconds(1.0f);
    EXPECT_NEAR(alpha(Counter(0)), KillSnackUI::kShownAlpha, 0.02f);
    EXPECT_NEAR(alpha(Counter(1)), KillSnackUI::kShownAlpha, 0.02f);
}

// The two counts when the countdown ends and the outcome expected for the player. The name becomes
// the suffix of the test.
struct VerdictCase {
    const char* name;
    int player, rival;
    const char* outcome;
};
class PodiumVerdictTest : public PodiumTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(PodiumVerdictTest, TheCountdownsEndComparesTheCountsAndATieWins) {
    const VerdictCase c = GetParam();
    Play();
    // The counts are set directly and nobody is eaten, so the match ends by the countdown and not
    // by a last bite.
    Counter(0)->SetKillSize(c.player);
    Counter(1)->SetKillSize(c.rival);
    // The timer counts up to its duration. This leaves 0.05 s, which the five frames use up.
    m_gm->GameTimer().timer = m_gm->GameTimer().DurationTime - 0.05f;
    RunFrames(5);
    EXPECT_EQ(Outcome(), c.outcome);
}

// Equal counts win, even 0 to 0; the player fails only with fewer than the rival, as in "Behind"
// with 0 to 1.
INSTANTIATE_TEST_SUITE_P(Counts, PodiumVerdictTest,
                         ::testing::Values(VerdictCase{"Tie", 1, 1, "win"}, VerdictCase{"NoneEach", 0, 0, "win"},
                                           VerdictCase{"Ahead", 2, 1, "win"}, VerdictCase{"Behind", 0, 1, "fail"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LastSnakeCase {
    const char* name;
    bool firstByRival;  ///< the rival eats the first snake, the player the last
    int rivalBefore;    ///< the rival's count before
    const char* outcome;
};
class PodiumLastSnakeTest : public PodiumTest, public ::testing::WithParamInterface<LastSnakeCase> {};

TEST_P(PodiumLastSnakeTest, TheLastSnakeEndsTheDuelOnTheCounts) {
    const LastSnakeCase c = GetParam();
    Play();
    Counter(1)->SetKillSize(c.rivalBefore);
    Eat(c.firstByRival ? Rival() : Player(), "Snake");
    // The first bite must leave the match undecided, so that the outcome below can come only from
    // the last one.
    EXPECT_EQ(Outcome(), "") << "a snake is left";
    Eat(Player(), "SnakeYellow");
    EXPECT_EQ(Outcome(), c.outcome);
}

// The final counts, player to rival, are 1 to 1, 2 to 0 and 2 to 3. The last case shows that
// taking the last snake does not win by itself.
INSTANTIATE_TEST_SUITE_P(Counts, PodiumLastSnakeTest,
                         ::testing::Values(LastSnakeCase{"OneEach", true, 0, "win"},
                                           LastSnakeCase{"BothThePlayers", false, 0, "win"},
                                           LastSnakeCase{"RivalFarAhead", false, 3, "fail"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag selects the ending call and the player's count, 2 or 0 against the rival's 1; the panel
// is the one expected on top at the end.
struct EndCase {
    bool win;
    const char* panel;
};
class PodiumEndTest : public PodiumTest, public ::testing::WithParamInterface<EndCase> {};

// The waits add up from the end of the match: at 1.45 s the HUD is still there, at 1.55 s the
// podium has begun with its set hidden, and at 2.55 s the set is shown. Changing one wait shifts
// all the later checks.
TEST_P(PodiumEndTest, ThePodiumCutsInDuringTheBlinkAndThePanelComesLater) {
    const EndCase c = GetParam();
    Play();
    Counter(0)->SetKillSize(c.win ? 2 : 0);
    Counter(1)->SetKillSize(1);
    // The two values differ, so figures with swapped bodies would fail the checks below. The casts
    // are unchecked and need both duelists to be children.
    static_cast<ChildControl*>(Player())->SetFatValue(40);
    static_cast<ChildControl*>(Rival())->SetFatValue(25);
    if (c.win)
        m_gm->GameWin("Win");
    else
        m_gm->GameFaild("");
    RunSeconds(1.45f);
    EXPECT_EQ(Top(), "GamePanel") << "the HUD stays for the first moments";
    RunSeconds(0.1f);
    EXPECT_TRUE(Podium()->IsGameOver());
    EXPECT_EQ(UIPanelManager::Instance().StackSize(), 0u) << "the match's panels closed";
    EXPECT_FALSE(Podium()->stage->activeSelf()) << "the set waits for the dark of the blink";
    RunSeconds(1.0f);
    ASSERT_TRUE(Podium()->stage->activeSelf());
    // The camera takes the podium's shot, the winner stands first, each as fat as its child.
    FllowObject* cam = FllowObject::Get(0);
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->enabled());
    EXPECT_LT(engine::Vec3::distance(cam->transform().position(), Podium()->cameraRoot->transform().position()), 1e-4f);
    engine::GameObject* figure = Podium()->player.get();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->name(), "Child1") << "the player's figure wears the chosen skin";
    // "one" is the winner's place and "two" the loser's. The player's figure takes the first on a
    // win and the second on a loss, and the rival's takes the other.
    engine::GameObject* mine = c.win ? Podium()->one.get() : Podium()->two.get();
    engine::GameObject* theirs = c.win ? Podium()->two.get() : Podium()->one.get();
    EXPECT_LT(engine::Vec3::distance(figure->transform().position(), mine->transform().position()), 1e-4f);
    EXPECT_LT(engine::Vec3::distance(Podium()->ai->transform().position(), theirs->transform().position()), 1e-4f);
    RunFrames(2);
    auto state = [](engine::GameObject* f) { return f->getComponentInChildren<engine::Animator>(true); };
    EXPECT_TRUE(state(figure)->isInState(c.win ? "Win" : "Fail"));
    EXPECT_TRUE(state(Podium()->ai.get())->isInState(c.win ? "Fail" : "Win"));
    // Reads the first blend shape of the first skinned part. A figure without such a part gives
    // -1, which matches neither expected value.
    auto fat = [](engine::GameObject* f) {
        std::vector<engine::MeshRenderer*> parts;
        f->getComponentsInChildren(parts);
        for (auto* r : parts)
            if (r->skinned) return r->blendShapeWeight(0);
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(fat(figure), 40.0f);
    EXPECT_FLOAT_EQ(fat(Podium()->ai.get()), 25.0f);
    EXPECT_EQ(Podium()->PlayerText->text(), c.win ? "2" : "0");
    EXPECT_EQ(Podium()->AIText->text(), "1");
    EXPECT_EQ(Podium()->PlayerText->transform().parent()->parent(), &figure->transform()) << "the score rides along";
    // With the two frames above this reaches about 5.48 s after the end, just before the panel is
    // due at 1.5 + 0.99 + 3 = 5.49 s. The next 0.15 s step over that moment.
    RunSeconds(2.9f);
    EXPECT_EQ(UIPanelManager::Instance().StackSize(), 0u);
    RunSeconds(0.15f);
    EXPECT_EQ(Top(), c.panel) << "0.99 s and 3 s after the podium's start, 1.5 s after the end";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PodiumEndTest,
                         ::testing::Values(EndCase{true, "WinPanel"}, EndCase{false, "LosePanel"}));

}  // namespace
