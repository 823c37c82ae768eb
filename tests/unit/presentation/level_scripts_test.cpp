// The small level scripts: coins the player picks up, the exit a snake escapes by, the bobbing
// marker, the effect pool, and the closing shot of an escape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/log/EventLog.h"
#include "engine/render/Camera.h"
#include "engine/resources/Json.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/SceneManager.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "presentation/ArrorAnimator.h"
#include "presentation/ArrowWinCheck.h"
#include "presentation/CoinCheck.h"
#include "support/GameFixture.h"
#include "ui/GameOverAnimation.h"

namespace {

class LevelScriptsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::EventLog::get().keepInMemory(true);
    }
    void TearDown() override {
        // The log is shared by the whole process, so the setting must not stay on for later tests.
        engine::EventLog::get().keepInMemory(false);
        GameFixture::TearDown();
    }
    /// A match with the given characters (each with a trigger capsule, as the game's have),
    /// standing in a row away from the piece of template `piece` at the origin.
    void LoadWith(const std::string& piece, const std::vector<std::pair<std::string, bool>>& characters) {
        engine::Json objects = engine::Json::array();
        objects.push_back({{"id", 1}, {"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
        objects.push_back({{"id", 2}, {"name", piece}, {"template", piece}, {"position", {0, 0, 0}}});
        objects.push_back({{"id", 3},
                           {"name", "Main Camera"},
                           {"position", {0, 8, 8}},
                           {"components", {{{"type", "Camera"}}, {{"type", "FllowObject"}}}}});
        // Ids 1 to 3 are taken, so the first character gets 4 and the names become child4, child5,
        // snake6 and so on; the tests look them up by these.
        int id = 4;
        for (const auto& [kind, player] : characters) {
            engine::Json character{{"type", kind == "snake" ? "TestSnake" : "TestChild"}};
            if (player) character["fields"] = {{"IsLocalPlayer", true}};
            engine::Json capsule{
                {"type", "CapsuleCollider"},
                {"fields", {{"radius", 0.25}, {"height", 1.0}, {"center", {0, 0.5, 0}}, {"isTrigger", true}}}};
            // x is 3 * (id - 3), so the characters stand at 3, 6, 9 and so on, clear of the origin
            // with a capsule radius of 0.25.
            objects.push_back({{"id", id},
                               {"name", kind + std::to_string(id)},
                               {"position", {3.0 * (id - 3), 0, 0}},
                               {"components", engine::Json::array({character, capsule})}});
            ++id;
        }
        LoadScene("level5", objects);
        // The characters register in the first frames, so these come before GameStart.
        RunFrames(3);
        GameManager::Existing()->GameStart();
        RunFrames(1);
    }
    engine::GameObject* Object(const std::string& name) { return engine::SceneManager::get().findByName(name); }
    /// Steps `name` onto the origin and back off, a frame at a time.
    void WalkOver(const std::string& name) {
        engine::GameObject* o = Object(name);
        // A failed ASSERT only leaves this helper, not the calling test.
        ASSERT_NE(o, nullptr) << name;
        const engine::Vec3 start = o->transform().position();
        o->transform().setPosition({0, 0, 0});
        // Three frames on the spot and three away give the trigger time to notice both the arrival
        // and the leaving; a whole walk takes 0.1 s.
        RunFrames(3);
        o->transform().setPosition(start);
        RunFrames(3);
    }
    static int Records(const std::string& type) {
        int n = 0;
        for (const auto& r : engine::EventLog::get().records())
            if (r["type"] == type) ++n;
        return n;
    }
};

struct CoinCase {
    const char* name;
    const char* kind;
    bool player;
    int gained;
};
class CoinTest : public LevelScriptsTest, public ::testing::WithParamInterface<CoinCase> {};

// The coin is walked over twice: 10 becomes 11 for the player and stays 11, since the coin is gone
// after the first time. A computer character leaves both the 10 and the coin as they were.
TEST_P(CoinTest, OnlyThePlayersCharacterPicksACoinUpAndOnlyOnce) {
    const CoinCase c = GetParam();
    GameData::SetCoin(10);
    LoadWith("Coin", {{c.kind, c.player}});
    const std::string walker = std::string(c.kind) + "4";
    WalkOver(walker);
    WalkOver(walker);
    EXPECT_EQ(GameData::GetCoin(), 10 + c.gained);
    EXPECT_EQ(Object("Coin") == nullptr, c.gained == 1) << "a picked-up coin is gone, another stays";
    // Holds for both kinds of case: either no sparkle was made or it is still out.
    EXPECT_EQ(engine::ObjectPool::get().idleCount(CoinCheck::kEffect), 0u);
    if (c.gained) {
        engine::GameObject* effect = Object(std::string(CoinCheck::kEffect));
        ASSERT_NE(effect, nullptr) << "the sparkle from the pool";
        // The walks after the touch have used up part of this time, so waiting the full span goes
        // past the end.
        RunSeconds(CoinCheck::kEffectSeconds);
        EXPECT_FALSE(effect->activeSelf()) << "back in the pool";
        EXPECT_EQ(engine::ObjectPool::get().idleCount(CoinCheck::kEffect), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Walkers, CoinTest,
                         ::testing::Values(CoinCase{"PlayersChild", "child", true, 1},
                                           CoinCase{"PlayersSnake", "snake", true, 1},
                                           CoinCase{"ComputerChild", "child", false, 0},
                                           CoinCase{"ComputerSnake", "snake", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelScriptsTest, TwoCoinsTouchedInOneStepPayOneEach) {
    GameData::SetCoin(0);
    LoadWith("Coin", {{"child", true}});
    // A second coin on the same spot: both are touched in the same step.
    engine::SceneManager::get().instantiate("Coin")->setName("Coin2");
    // One walk touches both, so the once-only rule has to hold for each coin and not for the step.
    WalkOver("child4");
    EXPECT_EQ(GameData::GetCoin(), 2);
}

// The child goes first, since the snake decides the match. The snake is a computer character and
// walks over twice, yet only one result is recorded.
TEST_F(LevelScriptsTest, AnySnakeAtTheExitWinsOnceAndAChildDoesNot) {
    LoadWith("Exit", {{"child", true}, {"child", false}, {"snake", false}});
    auto* exit = Object("Exit")->getComponent<ArrowWinCheck>();
    WalkOver("child5");
    EXPECT_FALSE(GameManager::Existing()->IsGameOver()) << "a child walking through";
    WalkOver("snake6");
    EXPECT_TRUE(GameManager::Existing()->IsGameOver()) << "a computer snake wins it for the player";
    EXPECT_TRUE(exit->Reached.Value());
    WalkOver("snake6");
    EXPECT_EQ(Records("result"), 1) << "once";
}

// The height rises from 1.3 to 1.7 in pi / 7, about 0.45 s, and is back down at 2 * pi / 7. The 30
// frames take 0.5 s, more than half a swing, so they pass at least one of the two limits.
TEST_F(LevelScriptsTest, TheMarkerBobsBetweenItsHeightsOverWhereItStood) {
    ArrorAnimator a;
    EXPECT_FLOAT_EQ(a.HeightAt(0), 1.3f);
    EXPECT_NEAR(a.HeightAt(3.14159265 / 7), 1.7f, 1e-5f);
    EXPECT_NEAR(a.HeightAt(3.14159265 / 3.5), 1.3f, 1e-5f) << "back down after pi / speed";
    LoadWith("Exit", {});
    engine::Transform* arrow = Object("Exit")->transform().find("Arrow");
    auto* bob = arrow->gameObject().getComponent<ArrorAnimator>();
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        const float h = arrow->position().y - bob->pos().y;
        EXPECT_GE(h, 1.3f - 1e-4f);
        EXPECT_LE(h, 1.7f + 1e-4f);
    }
}

TEST_F(LevelScriptsTest, ThePoolReusesWhatWasGivenBackAndForgetsWhatAScenesLoadDestroyed) {
    LoadWith("Coin", {});
    auto& pool = engine::ObjectPool::get();
    engine::GameObject* a = pool.Spawn("CoinEffect", {1, 0, 0});
    ASSERT_NE(a, nullptr);
    pool.Despawn(a);
    // A second Despawn of the same object must not add it again, or two later Spawns could hand
    // out one object twice.
    pool.Despawn(a);
    EXPECT_EQ(pool.idleCount("CoinEffect"), 1u) << "given back once";
    EXPECT_EQ(pool.Spawn("CoinEffect", {2, 0, 0}), a);
    EXPECT_EQ(a->transform().position(), (engine::Vec3{2, 0, 0}));
    EXPECT_TRUE(a->activeSelf());
    engine::GameObject* b = pool.Spawn("CoinEffect", {3, 0, 0});
    EXPECT_NE(b, a) << "a second one while the first is out";
    pool.Despawn(b);
    // At this load a is still out and b idle; both go with the scene, so the pool has to drop b
    // instead of handing out a destroyed object.
    LoadWith("Coin", {});
    EXPECT_EQ(pool.idleCount("CoinEffect"), 0u) << "the old scene took them along";
    EXPECT_NE(pool.Spawn("CoinEffect", {0, 0, 0}), nullptr);
}

// Times from the exit being reached: the walk ends at 0.1 s, the root is still hidden at 0.9 s and
// shown at 1.1 s. The last piece is due at 1 + 2.1 = 3.1 s, so it is hidden at 3.0 s and shown at
// 3.2 s.
TEST_F(LevelScriptsTest, TheEscapesClosingShotFollowsTheExit) {
    LoadWith("Exit", {{"snake", true}});
    auto* shot = Object("Exit")->getComponent<GameOverAnimation>();
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->root(), nullptr);
    EXPECT_FALSE(shot->root()->activeSelf()) << "hidden until the shot";
    WalkOver("snake4");  // the exit is reached in its first step, 0.1 s ago
    EXPECT_FALSE(shot->Quad->activeSelf()) << "the last piece waits";
    RunSeconds(0.8f);
    EXPECT_FALSE(shot->root()->activeSelf());
    RunSeconds(0.2f);
    EXPECT_TRUE(shot->root()->activeSelf()) << "a second after the exit";
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // The camera becomes a child of CameraRoot and sits on it, so it moves with the shot.
    EXPECT_EQ(cam->transform().parent(), &shot->CameraRoot->transform());
    EXPECT_LT(engine::Vec3::distance(cam->transform().position(), shot->CameraRoot->transform().position()), 1e-4f);
    RunSeconds(1.9f);
    EXPECT_FALSE(shot->Quad->activeSelf());
    RunSeconds(0.2f);
    EXPECT_TRUE(shot->Quad->activeSelf()) << "2.1 s after that";
}

}  // namespace
