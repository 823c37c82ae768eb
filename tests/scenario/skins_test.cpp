// The skins as the build ships them and as a tester sees them: every skin has its picture and
// its template beside the binary, and a side picked on the command line is played in the skin
// chosen for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Png.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "scenario/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
using scenario::Exec;
using scenario::Quote;

// Gives each test an emptied folder of its own. Exec runs the game's binary on the store in that
// folder's data subfolder, so what Pref writes there is what the next command finds, and nothing
// is handed over in this process's memory.
class SkinsRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::TestTempDir("sh-skins");
        // The path may still hold files from an earlier run that was cut short; old preferences
        // would decide which level and skin are played. Removing a path that does not exist is no
        // error.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // The text begins with a space and ends without one, so it can be appended straight to a
    // command, and an option that follows must bring its own space, as " --side " does.
    std::string Data() const { return " --data-dir " + Quote((m_dir / "data").string()); }
    // ASSERT_EQ in a helper leaves only the helper: a failed write is recorded under its key, but
    // the calling test runs on.
    void Pref(const std::string& key, int value) {
        ASSERT_EQ(Exec("prefs set " + key + " " + std::to_string(value) + Data()).code, 0) << key;
    }
    fs::path m_dir;
};

TEST_F(SkinsRun, EverySkinHasItsIconAndTemplateAndEachSideItsSilhouettes) {
    const fs::path res = fs::path(SH_BIN_DIR) / "Resources";
    // The root is set in the test's own process and points at the built Resources, so the records
    // listed here come from the same tree as the pictures and templates checked below.
    engine::Resources::setRoot(res.string());
    const std::vector<std::string> records = engine::Resources::list("Skin");
    // Without a lower bound an empty list would skip the loop and the test would pass having
    // checked nothing.
    ASSERT_GE(records.size(), 8u);
    for (const std::string& record : records) {
        std::string why;
        auto doc = engine::Resources::loadJson(record, why);
        ASSERT_TRUE(doc) << why;
        // A PlayerType of 1 gives the prefix Snack and any other value Child. With ID 2 a Snack
        // record needs Icon/Snack2.png and Model/Snack2.json.
        const std::string side = (*doc)["PlayerType"] == 1 ? "Snack" : "Child";
        const std::string id = std::to_string((*doc)["ID"].get<int>());
        engine::Image8 icon;
        EXPECT_TRUE(engine::readPng((res / "Icon" / (side + id + ".png")).string(), icon)) << record;
        EXPECT_GE(icon.width, 128) << record;
        EXPECT_TRUE(fs::exists(res / "Model" / (side + id + ".json"))) << record;
    }
    for (const char* name : {"jy_black0", "jy_black1", "jy_green0", "jy_green1"}) {
        engine::Image8 img;
        EXPECT_TRUE(engine::readPng((res / "Texture" / (std::string(name) + ".png")).string(), img)) << name;
    }
}

TEST_F(SkinsRun, TheSideFromTheCommandLineIsPlayedInTheChosenSkin) {
    struct Case {
        const char* side;
        const char* key;
        int skin;
        const char* player;
    };
    for (const Case& c :
         {Case{"snake", "ChoseSnackSkinId", 2, "Snack2"}, Case{"child", "ChoseChildSkinId", 3, "Child3"}}) {
        SCOPED_TRACE(c.side);
        // The data folder is kept between the two cases. That does no harm, since each case writes
        // its own side's key and names its side on the command line.
        Pref("Level", 3);
        Pref(c.key, c.skin);
        scenario::RunResult r = Exec("--headless --frames 30 --events -" + Data() + " --side " + c.side);
        ASSERT_EQ(r.code, 0) << r.err;
        std::string dressed, bound;
        for (const engine::Json& e : r.events()) {
            if (e["type"] != "player") continue;
            // Each event overwrites the one before, so only the last dressing and binding are
            // compared. For the first case they must be "Model/Snack2" and "Snack2/snake".
            if (e["op"] == "dress") dressed = e["template"];
            if (e["op"] == "bind") bound = e["name"].get<std::string>() + "/" + e["side"].get<std::string>();
        }
        EXPECT_EQ(dressed, std::string("Model/") + c.player);
        EXPECT_EQ(bound, std::string(c.player) + "/" + c.side) << "the last binding is the skinned character";
    }
}
// The levels that offer no side choice play their preset in the skin chosen for its side: the
// first levels, the escape and a duel.
TEST_F(SkinsRun, ALevelWithoutASideChoiceWearsTheChosenSkinOfItsSide) {
    struct Case {
        int level;
        const char* player;
    };
    // The two sides get different numbers, so reading the wrong side's choice shows: a child level
    // would then wear Child2 instead of Child3, and a snake level Snack3 instead of Snack2.
    Pref("ChoseChildSkinId", 3);
    Pref("ChoseSnackSkinId", 2);
    for (const Case& c :
         {Case{1, "Model/Child3"}, Case{2, "Model/Child3"}, Case{-10, "Model/Snack2"}, Case{13, "Model/Child3"}}) {
        SCOPED_TRACE(c.level);
        Pref("Level", c.level);
        scenario::RunResult r = Exec("--headless --frames 30 --events -" + Data());
        ASSERT_EQ(r.code, 0) << r.err;
        std::string dressed;
        for (const engine::Json& e : r.events())
            if (e["type"] == "player" && e["op"] == "dress") dressed = e["template"];
        EXPECT_EQ(dressed, c.player);
    }
}
// The side tapped on level 3's start screen: the player is rebound in the chosen skin and the
// countdown is rebuilt with the side's length for the device's group.
TEST_F(SkinsRun, TheSideTappedOnTheStartScreenRebindsAndResizesTheCountdown) {
    struct Case {
        const char* group;
        const char* button;
        const char* player;
        double seconds;
    };
    // Only the child's length differs between the groups, 30 against 25 seconds; the snake's 20 is
    // expected in both, so a countdown that ignored either the group or the tapped side fails at
    // least one case.
    for (const Case& c :
         {Case{"a_0514", "m_Btn_child", "Model/Child3", 30}, Case{"a_0514", "m_Btn_snack", "Model/Snack2", 20},
          Case{"b_0612", "m_Btn_child", "Model/Child3", 25}, Case{"b_0612", "m_Btn_snack", "Model/Snack2", 20}}) {
        SCOPED_TRACE(std::string(c.group) + " " + c.button);
        // Each case starts from an empty store, so nothing saved by the previous run, such as its
        // side, can decide this one. The preferences must therefore be written again after the
        // wipe.
        fs::remove_all(m_dir / "data");
        fs::create_directories(m_dir / "data");
        Pref("Level", 3);
        Pref("ChoseChildSkinId", 3);
        Pref("ChoseSnackSkinId", 2);
        fs::path script = m_dir / "script.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game reads it. The side is tapped at frame 20 and Play at 40, so the
        // side is settled before the match starts.
        std::ofstream(script) << R"([{"frame": 20, "tap": "GamePanel/)" << c.button
                              << R"("}, {"frame": 40, "tap": "GamePanel/m_Btn_Play"}])";
        scenario::RunResult r =
            Exec("--headless --frames 60 --events - --remote ab_experiment_group=" + std::string(c.group) +
                 " --script " + Quote(script.string()) + Data());
        ASSERT_EQ(r.code, 0) << r.err;
        std::string dressed;
        // No case expects a negative length, so a run that never reports a match start fails the
        // comparison below.
        double started = -1;
        for (const engine::Json& e : r.events()) {
            if (e["type"] == "player" && e["op"] == "dress") dressed = e["template"];
            if (e["type"] == "match" && e["op"] == "start") started = e["duration"].get<double>();
        }
        EXPECT_EQ(dressed, c.player);
        EXPECT_EQ(started, c.seconds);
    }
}
// The Skin button of the start screen (level 4 on) leads into the showroom's shop and its
// return button back to the same level's start screen.
TEST_F(SkinsRun, TheSkinButtonGoesToTheShopAndBackToTheLevel) {
    Pref("Level", 4);
    fs::path script = m_dir / "script.json";
    // The return tap waits 50 frames after the first, time for the shop's scene to load and show
    // its panel; the 60 frames after it do the same for the level.
    std::ofstream(script) << R"([{"frame": 20, "tap": "GamePanel/m_Btn_Skin"},
                                 {"frame": 70, "tap": "SkinPanel/m_Btn_Return"}])";
    scenario::RunResult r = Exec("--headless --frames 130 --events - --script " + Quote(script.string()) + Data());
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> scenes, pushed;
    for (const engine::Json& e : r.events()) {
        if (e["type"] == "scene") scenes.push_back(e["name"]);
        if (e["type"] == "panel" && e["op"] == "push") pushed.push_back(e["name"]);
        if (e["type"] == "input") {
            EXPECT_TRUE(e["ok"].get<bool>()) << e.dump();
        }
    }
    // The whole list is compared, so a scene loaded once too often fails as surely as a missing
    // one.
    EXPECT_EQ(scenes, (std::vector<std::string>{"Launch", "level4", "GetNewSkin", "level4"}));
    // This must stop the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(pushed.empty());
    EXPECT_NE(std::find(pushed.begin(), pushed.end(), "SkinPanel"), pushed.end());
    EXPECT_EQ(pushed.back(), "GamePanel");
}
// A purchase in the shop is saved: after a restart the coins are gone, the skin is owned and
// chosen, and the next match dresses the player in it; one coin short buys nothing.
TEST_F(SkinsRun, ABoughtSkinIsKeptOverARestartAndWornInTheNextMatch) {
    struct Case {
        int coins;
        bool bought;
    };
    // The two cases sit on either side of the price: 300 coins leave 0 and the skin is owned,
    // while 299 stay 299 and NotEnough is sent once.
    for (const Case& c : {Case{300, true}, Case{299, false}}) {
        SCOPED_TRACE(c.coins);
        fs::remove_all(m_dir / "data");
        fs::create_directories(m_dir / "data");
        Pref("Level", 4);
        Pref("Coin", c.coins);
        fs::path script = m_dir / "script.json";
        std::ofstream(script) << R"([{"frame": 20, "tap": "GamePanel/m_Btn_Skin"},
                                     {"frame": 70, "tap": "SkinPanel/Child1"},
                                     {"frame": 90, "tap": "SkinPanel/m_Btn_Return"}])";
        scenario::RunResult r = Exec("--headless --frames 120 --events - --script " + Quote(script.string()) + Data());
        ASSERT_EQ(r.code, 0) << r.err;
        int notEnough = 0;
        for (const engine::Json& e : r.events()) {
            if (e["type"] == "bus" && e["name"] == "NotEnough") ++notEnough;
            if (e["type"] == "input") {
                // This holds in both cases: the tap on a skin that is too dear is still a valid
                // tap, and only the purchase is refused.
                EXPECT_TRUE(e["ok"].get<bool>()) << e.dump();
            }
        }
        EXPECT_EQ(notEnough, c.bought ? 0 : 1);
        auto pref = [this](const std::string& key) {
            // A separate command reads the value back from the store after the game has ended, so
            // only what was really saved counts. The cut at the newline leaves the bare value.
            scenario::RunResult g = Exec("prefs get " + key + Data());
            return g.out.substr(0, g.out.find('\n'));
        };
        EXPECT_EQ(pref("Coin"), c.bought ? "0" : "299");
        EXPECT_EQ(pref("ChildSkin1"), c.bought ? "1" : "0");
        EXPECT_EQ(pref("ChoseChildSkinId"), c.bought ? "1" : "0");

        // This second run on the same store is the restart. Without a purchase the choice is still
        // 0, so the child wears Child0.
        scenario::RunResult next = Exec("--headless --frames 30 --events - --side child" + Data());
        ASSERT_EQ(next.code, 0) << next.err;
        std::string dressed;
        for (const engine::Json& e : next.events())
            if (e["type"] == "player" && e["op"] == "dress") dressed = e["template"];
        EXPECT_EQ(dressed, c.bought ? "Model/Child1" : "Model/Child0");
    }
}
}  // namespace
