// The player's character: bound on the level's first frame, moved to the chosen side and
// dressed in the chosen skin; and the arrow and circle that mark it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LevelBake.h"
#include "characters/BeEatEffect.h"
#include "characters/ChildControl.h"
#include "characters/JumpToToilet.h"
#include "characters/SnackControl.h"
#include "engine/log/EventLog.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/RunContext.h"
#include "presentation/FllowObject.h"
#include "support/GameFixture.h"
#include "ui/LocalPlayerSetting.h"
#include "ui/SetLocalPlayer.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
constexpr auto kChild = ChildOrSnack::Child;
constexpr auto kSnack = ChildOrSnack::Snack;

// These tests share one pattern: store the choices, call LoadLevel3, then read the result through
// the game's own singletons. gm(), binder() and Group() lead to objects that exist only once a
// level is loaded, so call them after LoadLevel3.
class LocalPlayerTest : public GameFixture {
protected:
    // The static's initialiser runs in the first test of the process only; later tests reuse the
    // baked scene and pay only for a copy of it.
    void SetUp() override {
        // Baked once, before the game is set up: the baker runs a game of its own.
        static const Json level3 = [] {
            // The root is set by hand because the fixture's own set-up has not run yet at this
            // point.
            engine::Resources::setRoot(SH_SOURCE_DIR "/content/resources");
            levelbake::CheckOptions options;
            std::string why;
            options.snakeRowIcons = levelbake::snakeRowIcons(why);
            levelbake::BakeResult baked = levelbake::bakeFile(SH_SOURCE_DIR "/content/levels/level3.json", options);
            // EXPECT, since a fatal assertion returns void and cannot stand in a lambda that
            // returns the scene. LoadLevel3 checks the scene again before using it.
            EXPECT_EQ(baked.error, "");
            return baked.scene;
        }();
        m_level3 = level3;
        GameFixture::SetUp();
    }
    /// Level 3 as shipped: two children and four snakes in the group "Characters", the child
    /// "Child" preset. `binder` adds fields to its SetLocalPlayer.
    void LoadLevel3(int level = 3, const Json& binder = Json::object()) {
        // A fatal failure here leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_level3.contains("objects"));
        // LoggedLine searches the records held in memory, so this must come before the load.
        engine::EventLog::get().keepInMemory(true);
        Json doc = m_level3;
        // The extra fields go into a copy of the scene, so a test that loads twice starts from the
        // shipped level each time. They are written to the object's first component.
        for (Json& o : doc["objects"])
            if (o["name"] == "SetLocalPlayer")
                for (auto& [k, v] : binder.items()) o["components"][0]["fields"][k] = v;
        // Only the level number changes with `level`; the characters are level 3's whatever the
        // number. A case for level 2 or -10 therefore plays the same scene under another number.
        Run().level().SetValue(level);
        LoadScene("level3", doc["objects"]);
        // The player is bound on the first frame, so on return a test can read it at once.
        RunFrames(2);
    }
    GameManager& gm() { return *GameManager::Existing(); }
    SetLocalPlayer& binder() { return *SetLocalPlayer::Existing(); }
    BaseControl* Player() { return gm().localPlayer(); }
    engine::GameObject* Group() { return engine::SceneManager::get().findByName("Characters"); }
    // Compares addresses, not names, so a replaced snake and its replacement are never mistaken
    // for each other.
    bool Listed(BaseControl* c) {
        auto& l = gm().SnackList();
        return std::find(l.begin(), l.end(), c) != l.end();
    }
    // Collects the active characters of type T under the group; inactive ones are left out.
    // Building the result from the iterator range turns each T* into a BaseControl*, so it can be
    // compared with Player() or searched for it.
    template <class T>
    std::vector<BaseControl*> Active() {
        std::vector<T*> found;
        Group()->getComponentsInChildren(found, false);
        return {found.begin(), found.end()};
    }
    /// Every character of the scene with the player flag on, active or not.
    std::vector<BaseControl*> Flagged() {
        // Inactive characters are included on purpose: a flag left on one that made way would show
        // up here.
        std::vector<BaseControl*> all, flagged;
        Group()->getComponentsInChildren(all, true);
        for (auto* c : all)
            if (c->IsLocalPlayer.Value()) flagged.push_back(c);
        return flagged;
    }
    // Ownership and choice are kept per side, so a test can give the two sides different skins and
    // tell from the result which side was used.
    void Choose(ChildOrSnack side, int skin) {
        GameData::SetHasSkinId(side, skin, 1);
        GameData::SetChoseSkinId(side, skin);
    }
    // Looks for `part` anywhere in the text of the log lines. The defaults given to value() let
    // records without these fields be passed over.
    static bool LoggedLine(const std::string& part) {
        for (auto& r : engine::EventLog::get().records())
            if (r.value("type", "") == "log" && r.value("text", "").find(part) != std::string::npos) return true;
        return false;
    }
    Json m_level3;

    /// The model the character's body is drawn with.
    static std::string SkinModel(const BaseControl& c) {
        // A missing body or renderer gives an empty string, so the caller's comparison fails with
        // a readable message instead of a crash.
        const engine::Transform* body = c.transform().find("Model/Body");
        const auto* r = body ? body->gameObject().getComponent<engine::MeshRenderer>() : nullptr;
        return r ? r->model : std::string();
    }
};

TEST_F(LocalPlayerTest, TheFirstFrameBindsThePresetAndPointsTheCameraAtIt) {
    // A different colour is set first, so the check below proves that the binding wrote its own
    // and did not find it left over.
    engine::Renderer::get().setGlobalColor("_XRayColor", {1, 0, 0, 1});
    LoadLevel3();
    BaseControl* preset = binder().control.get();
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->gameObject().name(), "Child");
    EXPECT_EQ(Player(), preset);
    // Comparing with a list of one checks two things at once: the preset is flagged, and nobody
    // else is.
    EXPECT_EQ(Flagged(), std::vector<BaseControl*>{preset});
    EXPECT_EQ(FllowObject::Get(0)->target.get(), &preset->gameObject());
    EXPECT_EQ(engine::Renderer::get().globalColor("_XRayColor"), (engine::Color{0, 1, 1, 0.375f}));
    EXPECT_EQ(preset->gameObject().name(), "Child") << "no skin is put on it without a podium";
}

TEST_F(LocalPlayerTest, ChoosingTheSnakeSideRebindsToASnakeDressedInTheChosenSkin) {
    Choose(kSnack, 2);
    LoadLevel3();
    BaseControl* preset = Player();
    // The player is still the child preset here, so all four snakes are the game's. Their pointers
    // are kept to find out afterwards which one made way.
    const std::vector<BaseControl*> before = Active<SnackControl>();
    ASSERT_EQ(before.size(), 4u);
    // The rebinding is complete when this call returns; the checks up to the next RunFrames rely
    // on no frame passing in between.
    binder().SetPlayer(kSnack);

    BaseControl* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(binder().control.get(), player);
    EXPECT_EQ(player->gameObject().name(), "Snack2") << "an instance of Model/Snack2";
    EXPECT_EQ(SkinModel(*player), "Models/Skins/Snack2") << "wearing the skin's spots";
    EXPECT_NE(dynamic_cast<SnackControl*>(player), nullptr);
    EXPECT_EQ(player->transform().parent(), &Group()->transform()) << "in the group, for the next choice";
    EXPECT_EQ(Flagged(), std::vector<BaseControl*>{player});
    EXPECT_FALSE(preset->IsLocalPlayer.Value());
    EXPECT_EQ(FllowObject::Get(0)->target.get(), &player->gameObject());
    auto* fx = player->gameObject().getComponent<BeEatEffect>();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->enabled()) << "the player's snake shows the eaten effect";
    EXPECT_NE(player->gameObject().getComponent<JumpToToilet>(), nullptr) << "and can use a toilet";

    // Exactly one snake of the group made way: inactive, out of the list, its pose taken.
    std::vector<BaseControl*> gone;
    for (auto* s : before)
        if (!s->gameObject().activeSelf()) gone.push_back(s);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_FALSE(Listed(gone[0]));
    EXPECT_LT(engine::Vec3::distance(gone[0]->transform().position(), player->transform().position()), 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared: both 1 and -1 mean equal poses.
    const engine::Quat a = gone[0]->transform().rotation(), b = player->transform().rotation();
    EXPECT_NEAR(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f, 1e-5f);
    EXPECT_TRUE(player->gameObject().activeInHierarchy());
    // The new one joins the match's list on its own first frame.
    EXPECT_FALSE(Listed(player));
    RunFrames(1);
    EXPECT_TRUE(Listed(player));
    // Four less the one that made way, plus the new instance.
    EXPECT_EQ(Active<SnackControl>().size(), 4u);
}

TEST_F(LocalPlayerTest, ChoosingTheSnakeSideAgainDressesWhicheverSnakeIsTaken) {
    std::set<std::string> firstPicks;
    // Each round is a whole game of its own, with SetUp and TearDown called by hand, so nothing
    // from one seed's choice reaches the next.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SetUp();
        Choose(kSnack, 1);
        // Seeded before the load and the choice, so the round's draws follow from its seed.
        engine::Random::seed(seed);
        LoadLevel3();
        binder().SetPlayer(kSnack);
        RunFrames(1);
        BaseControl* first = Player();
        // The new snake takes over the pose of the one it replaces, so its place tells which snake
        // was picked. Its name cannot, being "Snack1" in every round.
        const engine::Vec3 p = first->transform().position();
        firstPicks.insert(std::to_string(p.x) + "," + std::to_string(p.z));
        binder().SetPlayer(kSnack);
        RunFrames(1);
        BaseControl* second = Player();
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first) << "a fresh instance each time";
        EXPECT_EQ(second->gameObject().name(), "Snack1");
        EXPECT_EQ(Flagged(), std::vector<BaseControl*>{second});
        // Still four snakes in play, each listed once, and nobody inactive in the list.
        EXPECT_EQ(Active<SnackControl>().size(), 4u);
        for (auto* c : gm().SnackList()) EXPECT_TRUE(c->gameObject().activeInHierarchy()) << c->gameObject().name();
        // Sorted as a copy, to leave the match's own order alone. Sorting puts equal pointers side
        // by side, where adjacent_find sees a snake listed twice.
        std::vector<BaseControl*> list = gm().SnackList();
        std::sort(list.begin(), list.end());
        EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end());
        TearDown();
    }
    // The framework calls TearDown once more after the body, so the fixture is set up again to
    // give it a game to take down.
    SetUp();
    // A single entry would mean that all eight seeds took the same snake.
    EXPECT_GT(firstPicks.size(), 1u) << "the snake is taken at random";
}

TEST_F(LocalPlayerTest, ChoosingTheChildSideTakesTheFirstChildAndGivesNoSnakeExtras) {
    Choose(kChild, 3);
    LoadLevel3();
    BaseControl* preset = Player();
    std::vector<BaseControl*> children = Active<ChildControl>();
    ASSERT_EQ(children.size(), 2u);
    // The children come in the order of the group, and the first is not the bound one. That lets
    // the test tell "takes the first child" from "keeps the current player".
    BaseControl* first = children[0];
    ASSERT_NE(first, preset) << "level 3 lists another child before the preset";
    binder().SetPlayer(kChild);
    BaseControl* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->gameObject().name(), "Child3");
    EXPECT_EQ(SkinModel(*player), "Models/Skins/Child3") << "wearing the crown";
    EXPECT_FALSE(first->gameObject().activeSelf());
    // The old player is not the one replaced here: it stays in play as an ordinary child, and
    // Flagged() below shows that it lost its flag.
    EXPECT_TRUE(preset->gameObject().activeSelf());
    EXPECT_LT(engine::Vec3::distance(player->transform().position(), first->transform().position()), 1e-5f);
    EXPECT_EQ(player->gameObject().getComponent<BeEatEffect>(), nullptr);
    EXPECT_EQ(player->gameObject().getComponent<JumpToToilet>(), nullptr) << "a child dives nowhere";
    EXPECT_EQ(Flagged(), std::vector<BaseControl*>{player});
    EXPECT_EQ(gm().childPlayer(), player);
}

TEST_F(LocalPlayerTest, KeepingThePresetsModelKeepsThePresetWhateverTheSide) {
    LoadLevel3(3, {{"isUseThisModel", true}});
    BaseControl* preset = Player();
    const size_t snakes = Active<SnackControl>().size();
    binder().SetPlayer(kSnack);
    RunFrames(1);
    EXPECT_EQ(Player(), preset);
    EXPECT_EQ(binder().control.get(), preset);
    EXPECT_TRUE(preset->gameObject().activeSelf());
    EXPECT_EQ(Active<SnackControl>().size(), snakes);
    // A dressed character carries its template's name, as "Snack2" does elsewhere, so an object
    // named "Snack0" would betray a skin put on.
    EXPECT_EQ(engine::SceneManager::get().findByName("Snack0"), nullptr) << "no skin put on anyone";

    // A snake kept this way still gets the player's eaten effect.
    SetUp();
    int64_t snakeId = 0;
    // The loop runs on after a match, so the last snake's id is kept; any of them would serve.
    // Zero stands for none found and is ruled out below.
    for (const Json& o : m_level3["objects"])
        if (o["name"] == "Snake") snakeId = o["id"].get<int64_t>();
    ASSERT_GT(snakeId, 0);
    // The control field is replaced by a reference to the snake's id, which makes the snake the
    // preset in place of the child.
    LoadLevel3(3, {{"isUseThisModel", true}, {"control", {{"ref", snakeId}}}});
    BaseControl* snake = Player();
    ASSERT_NE(dynamic_cast<SnackControl*>(snake), nullptr);
    auto* fx = snake->gameObject().getComponent<BeEatEffect>();
    // Switched off by hand, so that finding it on afterwards can only be the work of SetPlayer.
    fx->setEnabled(false);
    // The child side is asked for, yet the snake must stay: the preset's model outranks the side.
    binder().SetPlayer(kChild);
    EXPECT_EQ(Player(), snake);
    EXPECT_TRUE(fx->enabled());
    EXPECT_NE(snake->gameObject().getComponent<JumpToToilet>(), nullptr);
}

// One row: the level number and the side asked for, then what must come of them. snakeTime says
// which side's duration the match timer must have, and is read only for levels from 3 up.
struct SideCase {
    int level;
    ChildOrSnack side;
    const char* player;  // the bound character's name after the first frames
    bool snakeTime;
};
class CommandLineSide : public LocalPlayerTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(CommandLineSide, IsChosenWhereTheLevelOffersAChoice) {
    const SideCase& c = GetParam();
    // Both sides get a skin, with different numbers, so the bound character's name alone gives
    // both the side and the skin: "Snack3" or "Child1".
    Choose(kSnack, 3);
    Choose(kChild, 1);
    // Must be set before the load, because the binding on the first frame is what reads the side.
    Run().preferredSide = c.side;
    LoadLevel3(c.level);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->gameObject().name(), c.player);
    if (c.level >= 3) {
        EXPECT_FLOAT_EQ(gm().GameTimer().DurationTime,
                        static_cast<float>(c.snakeTime ? Run().abConfig.snackTime : Run().abConfig.childTime));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineSide,
                         // Where the level offers no choice its preset plays, in its side's chosen skin.
                         ::testing::Values(SideCase{3, kSnack, "Snack3", true}, SideCase{3, kChild, "Child1", false},
                                           SideCase{2, kSnack, "Child1", false},
                                           SideCase{-10, kSnack, "Child1", false}),
                         [](const auto& info) {
                             // Test names may not hold a minus sign, so it is spelled out: level
                             // -10 with the snake side becomes "LevelMinus10Snake".
                             const int level = info.param.level;
                             return (level < 0 ? "LevelMinus" + std::to_string(-level)
                                               : "Level" + std::to_string(level)) +
                                    (info.param.side == kSnack ? "Snake" : "Child");
                         });

TEST_F(LocalPlayerTest, ALevelReopenedOnItsWinShowsTheSideThatWonPosedInTheCloseUp) {
    // Back from the showroom: the level won as a snake reloads decided, on its win panel.
    Choose(kSnack, 2);
    // The scene type and the winning side are set before the load, so the level opens already
    // decided.
    Run().sceneType = SceneType::GetNewProp;
    Run().wonSide = kSnack;
    LoadLevel3();
    ASSERT_TRUE(gm().IsGameOver());
    BaseControl* player = Player();
    ASSERT_NE(dynamic_cast<SnackControl*>(player), nullptr);
    EXPECT_EQ(SkinModel(*player), "Models/Skins/Snack2");
    EXPECT_TRUE(player->KeepFacing);
    FllowObject* cam = FllowObject::Get(0);
    EXPECT_EQ(cam->target.get(), &player->gameObject());
    // No SetPlayer and no extra frames: the camera must already stand at its close-up within the
    // two frames of LoadLevel3.
    EXPECT_LT(engine::Vec3::distance(cam->transform().position(), cam->CloseUpPlace()), 1e-4f);
    auto* marks = engine::SceneManager::get().findObjectOfType<LocalPlayerSetting>();
    // The markers may be absent altogether, or present with the arrow gone or switched off; each
    // of these counts as no arrow shown.
    if (marks) {
        EXPECT_TRUE(!marks->ArrowObj.get() || !marks->ArrowObj.get()->activeSelf()) << "nobody to point out";
    }
}

TEST_F(LocalPlayerTest, ASideWithNobodyToPlayLeavesThePlayerWhereItWas) {
    LoadLevel3();
    BaseControl* preset = Player();
    // With every snake inactive the side has no candidate. The call must then change nothing,
    // neither the player nor its flag, and say so in the log.
    for (auto* s : Active<SnackControl>()) s->gameObject().setActive(false);
    binder().SetPlayer(kSnack);
    EXPECT_EQ(Player(), preset);
    EXPECT_TRUE(preset->IsLocalPlayer.Value());
    EXPECT_TRUE(LoggedLine("no snake character"));
}

TEST_F(LocalPlayerTest, ASkinTemplateThatCannotBeMadeLeavesTheCharacterAsItWas) {
    // The game's resources, with the chosen snake skin's template missing.
    const fs::path root = m_dir / "res";
    // The template is removed from a copy in the test's own folder, so the shipped resources stay
    // whole. The level itself was baked earlier from the complete set.
    fs::copy(SH_SOURCE_DIR "/content/resources", root, fs::copy_options::recursive);
    fs::remove(root / "Model" / "Snack2.json");
    engine::Resources::setRoot(root.string());
    Choose(kSnack, 2);
    LoadLevel3();
    const std::vector<BaseControl*> snakes = Active<SnackControl>();
    const size_t listed = gm().SnackList().size();
    binder().SetPlayer(kSnack);
    RunFrames(1);
    BaseControl* player = Player();
    ASSERT_NE(player, nullptr);
    // The side still changes, from the child preset to a snake, but with the level's own object in
    // place of a new one. The unchanged counts show that nobody was removed on the way.
    EXPECT_NE(std::find(snakes.begin(), snakes.end(), player), snakes.end()) << "one of the level's own snakes";
    EXPECT_TRUE(player->gameObject().activeSelf());
    EXPECT_TRUE(Listed(player));
    EXPECT_EQ(gm().SnackList().size(), listed);
    EXPECT_EQ(Active<SnackControl>().size(), snakes.size());
    EXPECT_TRUE(LoggedLine("Model/Snack2"));
}

// --- the markers ---------------------------------------------------------------------------------

class MarkerTest : public GameFixture {
protected:
    // Builds a small match from a list of character kinds instead of the baked level. The two
    // frames let the player be bound and the markers appear before a test looks.
    void Start(const std::vector<std::string>& characters, const std::string& name = "level3") {
        Run().level().SetValue(3);
        LoadMatch(name, characters);
        RunFrames(2);
    }
    LocalPlayerSetting& markers() { return *LocalPlayerSetting::Instance(); }
    // Gives null once the arrow has been destroyed, which is how the tests tell "gone" from
    // "hidden".
    engine::GameObject* Arrow() { return markers().ArrowObj.get(); }
    engine::GameObject* Circle() { return markers().CircleObj.get(); }
    GameManager& gm() { return *GameManager::Existing(); }
};

// The range, in world units, in which the arrow must float above the player's position.
struct BobCase {
    const char* player;
    float low, high;
};
class ArrowBob : public MarkerTest, public ::testing::WithParamInterface<BobCase> {};

TEST_P(ArrowBob, FloatsHigherAboveAChildThanAboveASnakeAndStaysBeforePlay) {
    const BobCase& c = GetParam();
    Start({c.player, "snake", "child"});
    BaseControl* player = gm().localPlayer();
    ASSERT_NE(player, nullptr);
    // Both start beyond any possible height, so the first frame replaces them.
    float lowest = 1e9f, highest = -1e9f;
    // Two seconds before Play: the match's pace is 0, so the arrow's second does not run.
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        ASSERT_NE(Arrow(), nullptr) << "frame " << i;
        const engine::Vec3 p = player->transform().position(), a = Arrow()->transform().position();
        EXPECT_FLOAT_EQ(a.x, p.x);
        EXPECT_FLOAT_EQ(a.z, p.z);
        lowest = std::min(lowest, a.y - p.y);
        highest = std::max(highest, a.y - p.y);
        ASSERT_NE(Circle(), nullptr);
        EXPECT_TRUE(Circle()->activeSelf());
        EXPECT_NEAR(Circle()->transform().position().y, p.y + 0.08f, 1e-5f);
    }
    EXPECT_TRUE(Arrow()->activeSelf());
    // The whole path must lie inside the range and also come within 0.02 of both ends. For the
    // child, the lowest must be between 1.8 and 1.82 and the highest between 2.18 and 2.2, give or
    // take 1e-4.
    EXPECT_GE(lowest, c.low - 1e-4f);
    EXPECT_LE(highest, c.high + 1e-4f);
    EXPECT_LT(lowest, c.low + 0.02f) << "it bobs down to its low point";
    EXPECT_GT(highest, c.high - 0.02f) << "and up to its high one";
}

INSTANTIATE_TEST_SUITE_P(Sides, ArrowBob,
                         ::testing::Values(BobCase{"player-child", 1.8f, 2.2f}, BobCase{"player-snake", 1.3f, 1.7f}),
                         [](const auto& info) { return info.index ? std::string("Snake") : std::string("Child"); });

// Counted game time: 0.5 s, then 2 s paused that add nothing, then 0.4 s, which makes 0.9 and the
// arrow is still there. Another 0.2 s makes 1.1, past its second, and it is gone.
TEST_F(MarkerTest, TheArrowGoesAfterOneSecondOfGameTimeAndTheCircleStays) {
    Start({"player-child", "snake"});
    gm().GameStart();
    RunSeconds(0.5f);
    gm().SetGameSpeed(0);  // an extra-time video plays
    RunSeconds(2.0f);
    ASSERT_NE(Arrow(), nullptr) << "paused time does not count";
    gm().SetGameSpeed(1);
    RunSeconds(0.4f);
    ASSERT_NE(Arrow(), nullptr);
    RunSeconds(0.2f);
    EXPECT_EQ(Arrow(), nullptr);
    RunSeconds(1.0f);
    EXPECT_EQ(Arrow(), nullptr) << "it does not come back";
    ASSERT_NE(Circle(), nullptr);
    EXPECT_TRUE(Circle()->activeSelf());
}

TEST_F(MarkerTest, WithoutAPlayerNothingIsMarkedAndTheArrowsTimeWaits) {
    Start({"child", "snake"});
    GameManager::Existing()->SetGameSpeed(1);
    // Twice the arrow's second passes at full pace with no player. The arrow must still exist,
    // only hidden, or it could not appear for a player who comes later.
    RunSeconds(2.0f);
    ASSERT_NE(Arrow(), nullptr);
    ASSERT_NE(Circle(), nullptr);
    EXPECT_FALSE(Circle()->activeSelf());
    EXPECT_FALSE(Arrow()->activeSelf());
    gm().SnackList()[0]->IsLocalPlayer.SetValue(true);
    // The markers follow the flag on their next update, so one frame is enough.
    RunFrames(1);
    EXPECT_TRUE(Circle()->activeSelf());
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_TRUE(Arrow()->activeSelf());
}

TEST_F(MarkerTest, TheNextLevelGetsMarkersOfItsOwn) {
    Start({"player-child", "snake"}, "level3");
    LocalPlayerSetting* first = &markers();
    gm().GameStart();
    // Runs the first arrow out, so the one found in the next level must be new.
    RunSeconds(1.2f);
    ASSERT_EQ(Arrow(), nullptr);
    Start({"player-snake", "child"}, "level4");
    EXPECT_EQ(&markers(), first) << "one for the whole run";
    ASSERT_NE(Arrow(), nullptr) << "shown again in the new level";
    ASSERT_NE(Circle(), nullptr);
    // The markers' owner outlives the level while the arrow and circle belong to a scene, so both
    // must have been made again in the new one.
    EXPECT_EQ(Arrow()->scene(), &engine::SceneManager::get().activeScene());
    EXPECT_EQ(Circle()->scene(), &engine::SceneManager::get().activeScene());
    EXPECT_TRUE(Arrow()->activeSelf());
    gm().GameStart();
    // Half a second is within a fresh second, but added to the first level's 1.2 s it would be
    // over.
    RunSeconds(0.5f);
    EXPECT_NE(Arrow(), nullptr) << "with a second of its own";
}
}  // namespace
