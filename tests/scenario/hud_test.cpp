// The HUD of every hand-made level as the binary shows it: one snake icon for each snake of the
// level (however many children, animals or guards it also holds), or no row at all on the
// crowded levels; and the goal hint that goes at the player's first step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "scenario/RunBinary.h"

namespace fs = std::filesystem;
using scenario::Exec;
using scenario::Quote;

namespace {

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("sh-hud-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static engine::Json Load(const fs::path& p) {
        std::ifstream in(p);
        return engine::Json::parse(in, nullptr, false);
    }
    /// What a template puts in the level: its characters (any script that drives one) and, of
    /// them, its snakes, with those of the templates its objects stand in (a jar's snake).
    static void CountIn(const std::string& path, int& snakes, int& characters) {
        const engine::Json t = Load(fs::path(SH_SOURCE_DIR) / "content/resources" / (path + ".json"));
        if (t.is_discarded()) return;
        // The guard walks outside the match's list of characters.
        static const std::set<std::string> kDrivers = {"ChildControl", "AnimalControl"};
        for (const engine::Json& o : t.value("objects", engine::Json::array())) {
            if (o.contains("template")) CountIn(o["template"].get<std::string>(), snakes, characters);
            for (const engine::Json& c : o.value("components", engine::Json::array())) {
                const std::string type = c.value("type", "");
                if (type == "SnackControl") ++snakes, ++characters;
                if (kDrivers.count(type)) ++characters;
            }
        }
    }
    /// A level's pieces as the baker names them: a bare name is a character or furniture template.
    static std::string PathOf(const std::string& name, const char* folder) {
        return name.find('/') == std::string::npos ? std::string(folder) + "/" + name : name;
    }
    /// The level's run for a few frames, from a fresh save at that level.
    std::vector<engine::Json> FirstFrames(int level, const std::string& extra = "--frames 6") {
        const fs::path data = m_dir / std::to_string(level);
        const std::string dir = " --data-dir " + Quote(data.string());
        EXPECT_EQ(Exec("prefs set Level " + std::to_string(level) + dir).code, 0);
        scenario::RunResult r = Exec("--headless " + extra + " --events -" + dir);
        EXPECT_EQ(r.code, 0) << r.err;
        return r.events();
    }
    fs::path m_dir;
};

TEST_F(HudTest, TheSnakeRowOfEveryLevelHasOneIconPerSnake) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SH_SOURCE_DIR) / "content/levels")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.rfind("level", 0) != 0) continue;
        const int level = std::stoi(stem.substr(5));
        const engine::Json source = Load(entry.path());
        ASSERT_FALSE(source.is_discarded()) << stem;
        int snakes = 0, characters = 0;
        for (const engine::Json& c : source.value("characters", engine::Json::array()))
            CountIn(PathOf(c.value("template", ""), "Characters"), snakes, characters);
        for (const engine::Json& f : source.value("furniture", engine::Json::array()))
            CountIn(PathOf(f.value("template", ""), "Furniture"), snakes, characters);
        const engine::Json anchors = source.value("anchors", engine::Json::object());
        for (const engine::Json& a : anchors.value("animalSpawn", engine::Json::array()))
            CountIn(a.is_object() ? a.value("template", "Characters/Cat") : "Characters/Cat", snakes, characters);
        SCOPED_TRACE(stem + ": " + std::to_string(snakes) + " snakes of " + std::to_string(characters));
        int icons = -1;
        bool hidden = false;
        for (const engine::Json& e : FirstFrames(level)) {
            if (e["type"] == "hud" && e["op"] == "snakes") icons = e["icons"].get<int>();
            if (e["type"] == "bus" && e["name"] == "HidePlayerGroup") hidden = true;
        }
        if (characters > 6) {
            EXPECT_TRUE(hidden) << "a crowded level shows no row";
        } else {
            EXPECT_FALSE(hidden);
            EXPECT_EQ(icons, snakes);
        }
        ++checked;
    }
    EXPECT_GE(checked, 38);
}

TEST_F(HudTest, TheGoalHintShowsOnTheStartScreenAndGoesAtTheFirstStep) {
    const fs::path script = m_dir / "steps.json";
    // Play, stand still for a second, then walk.
    std::ofstream(script)
        << R"([{"frame": 20, "tap": "GamePanel/m_Btn_Play"}, {"frame": 80, "joystick": [1, 0], "for": 1}])";
    int shown = -1, gone = -1;
    for (const engine::Json& e : FirstFrames(1, "--frames 150 --script " + Quote(script.string()))) {
        if (e["type"] != "hint" || e["name"] != "EatThem") continue;
        (e["op"] == "show" ? shown : gone) = e["frame"].get<int>();
    }
    EXPECT_GE(shown, 0);
    EXPECT_LT(shown, 20) << "on the start screen";
    EXPECT_GT(gone, 80) << "standing still keeps it";
    EXPECT_LT(gone, 100) << "a step takes it away";
}

// A finger that went down before Play and is held through it steers the player from the start,
// as it would had it gone down after (level 2; level 3 after the side choice).
TEST_F(HudTest, AFingerHeldAcrossPlaySteersAtOnce) {
    const fs::path script = m_dir / "held.json";
    for (int level : {2, 3}) {
        // Down on the room at frame 10, a thumb's move to the right, held for 3 s; Play at 40
        // (level 3: the child side first).
        std::ofstream(script) << R"([{"frame": 10, "drag": [[0.5, 0.6], [0.65, 0.6]], "for": 3},)"
                              << R"( {"frame": 20, "tap": "GamePanel/m_Btn_child"},)"
                              << R"( {"frame": 40, "tap": "GamePanel/m_Btn_Play"}])";
        int start = -1, gone = -1;
        for (const engine::Json& e : FirstFrames(level, "--frames 160 --script " + Quote(script.string()))) {
            if (e["type"] == "match" && e["op"] == "start") start = e["frame"].get<int>();
            if (e["type"] == "hint" && e["name"] == "EatThem" && e["op"] == "hide" && gone < 0)
                gone = e["frame"].get<int>();
        }
        ASSERT_GE(start, 40) << "level " << level;
        EXPECT_GT(gone, start) << "level " << level;
        EXPECT_LT(gone, start + 40) << "level " << level << ": the first step comes within the first 2/3 s";
    }
}

}  // namespace
