// Runs the real binary headless, as testers do, and reads its event log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bundles/BundleFile.h"
#include "engine/resources/Json.h"
#include "scenario/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using scenario::Exec;
using scenario::Quote;
using scenario::RunResult;

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::TestTempDir("sh-scn");
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Data() const { return " --data-dir " + Quote((m_dir / "data").string()); }
    // The log goes to standard output, so r.events() can read it and r.out can be compared as
    // text. The extra options come last.
    RunResult Play(const std::string& extra = "") {
        return Exec("--headless --until-result --autoplay --events -" + Data() + " " + extra);
    }
    RunResult Prefs(const std::string& args) { return Exec("prefs " + args + Data()); }

    /// A copy of the shipped content folder that a test may damage.
    fs::path CopyContent() {
        fs::path c = m_dir / "content";
        // Unlike a helper that clears the folder first, this one relies on the caller to remove
        // the copy after use: a second fs::copy onto the same files would fail.
        fs::create_directories(c);
        fs::copy(fs::path(SH_BIN_DIR) / "ABundles", c / "ABundles", fs::copy_options::recursive);
        return c;
    }

    fs::path m_dir;
};

// Returns the first match, or null when there is none; an empty predicate accepts any event of the
// type. The pointer leads into the caller's vector, so that vector must be kept in a variable for
// as long as the result is used.
const engine::Json* FindEvent(const std::vector<engine::Json>& ev, const std::string& type,
                              const std::function<bool(const engine::Json&)>& pred = {}) {
    for (auto& e : ev)
        if (e["type"] == type && (!pred || pred(e))) return &e;
    return nullptr;
}

TEST_F(LaunchTest, FreshRunPlaysLevelOneToItsResult) {
    RunResult r = Play();
    ASSERT_EQ(r.code, 0) << r.err;
    auto ev = r.events();
    // The log also has a scene event for Launch, so it is skipped to reach the first level scene.
    const engine::Json* scene = FindEvent(ev, "scene", [](auto& e) { return e["name"] != "Launch"; });
    ASSERT_TRUE(scene);
    EXPECT_EQ((*scene)["name"], "level1");
    const engine::Json* start = FindEvent(ev, "match", [](auto& e) { return e["op"] == "start"; });
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["duration"], 10.0);
    const engine::Json* started =
        FindEvent(ev, "analytics", [](auto& e) { return e["kit"] == "publisher" && e["event"] == "level started"; });
    ASSERT_TRUE(started);
    EXPECT_EQ((*started)["params"]["level"], 1);
    EXPECT_EQ((*started)["params"]["ABtest"], "a_0514");
    EXPECT_TRUE(FindEvent(ev, "panel", [](auto& e) { return e["op"] == "push" && e["name"] == "JoystickPanel"; }));
    EXPECT_TRUE(FindEvent(ev, "panel", [](auto& e) { return e["op"] == "push" && e["name"] == "GamePanel"; }));
    EXPECT_TRUE(FindEvent(ev, "bus", [](auto& e) { return e["name"] == "StartGame"; }));
    ASSERT_TRUE(FindEvent(ev, "result"));
    // The run ends on the win panel: the last panel pushed is it.
    const engine::Json* lastPanel = nullptr;
    // Each push overwrites the one before, so after the loop the pointer holds the last panel
    // pushed.
    for (auto& e : ev)
        if (e["type"] == "panel" && e["op"] == "push") lastPanel = &e;
    ASSERT_TRUE(lastPanel);
    EXPECT_EQ((*lastPanel)["name"], "WinPanel");
    // Holds for the whole log: every event carries a frame and a time, and no log entry has the
    // level "error", even in a run that exits with 0.
    for (auto& e : ev) {
        ASSERT_TRUE(e.contains("frame") && e.contains("t")) << e.dump();
        if (e["type"] == "log") {
            EXPECT_NE(e["level"], "error") << e.dump();
        }
    }
}

TEST_F(LaunchTest, SavedLevelPicksSceneAndCountdown) {
    struct Case {
        const char* level;
        const char* scene;
        double seconds;
    };
    // Level 3 offers the side choice; autoplay picks the child first, whose match is 30 s long.
    for (const Case& c : {Case{"2", "level2", 10}, Case{"3", "level3", 30}}) {
        // The data folder is kept between the cases. Setting the level again overrides whatever
        // the previous win saved.
        ASSERT_EQ(Prefs(std::string("set Level ") + c.level).code, 0);
        auto ev = Play().events();
        const engine::Json* scene = FindEvent(ev, "scene", [](auto& e) { return e["name"] != "Launch"; });
        ASSERT_TRUE(scene) << c.level;
        EXPECT_EQ((*scene)["name"], c.scene);
        const engine::Json* start = FindEvent(ev, "match", [](auto& e) { return e["op"] == "start"; });
        ASSERT_TRUE(start) << c.level;
        EXPECT_EQ((*start)["duration"], c.seconds) << c.level;
    }
}

TEST_F(LaunchTest, FirstLaunchTakesTheServersGroupAndKeepsIt) {
    // Has to be the first launch on an empty data folder, because that is when the group is
    // settled and stored.
    ASSERT_EQ(Play("--remote ab_experiment_group=b_0612").code, 0);
    RunResult get = Prefs("get ABGroup");
    EXPECT_EQ(get.out, "1\n");
    // Offers a different group on the second launch. Both the reported ABtest value and the stored
    // ABGroup are then checked, so a change in either one is caught.
    RunResult second = Play("--remote ab_experiment_group=a_0001");
    auto ev = second.events();
    const engine::Json* started = FindEvent(ev, "analytics", [](auto& e) { return e["event"] == "level started"; });
    ASSERT_TRUE(started);
    EXPECT_EQ((*started)["params"]["ABtest"], "a_0514");
    EXPECT_EQ(Prefs("get ABGroup").out, "1\n");
}

TEST_F(LaunchTest, SameSeedSameLog) {
    RunResult a = Play("--seed 7");
    // The first run saves its progress, and a second run on top of it would start from another
    // state. Only with an empty store are the seed and the inputs the same.
    fs::remove_all(m_dir / "data");
    RunResult b = Play("--seed 7");
    ASSERT_EQ(a.code, 0);
    // Compares the complete output, so a difference in order, frame or time anywhere in the log
    // fails.
    EXPECT_EQ(a.out, b.out);
}

TEST_F(LaunchTest, DamagedContentFailsWithOneLineAndKeepsProgress) {
    ASSERT_EQ(Play().code, 0);  // a first launch settles the device's group; progress is what follows
    ASSERT_EQ(Prefs("set Coin 42").code, 0);
    ASSERT_EQ(Prefs("set Level 3").code, 0);
    std::string before = Prefs("list").out;

    struct Case {
        const char* name;
        std::function<void(const fs::path& bundles)> damage;
        const char* names;  // the file the error line must name
    };
    auto readAll = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto writeAll = [](const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; };
    const Case cases[] = {
        {"flipped bytes",
         [&](const fs::path& b) {
             std::string s = readAll(b / "level.scene");
             // Changes ten bytes near the end and leaves the length alone: in a file of 1000 bytes
             // these are 960 to 969. XOR with a value other than zero alters each of them. The
             // file must have at least 40 bytes, or the unsigned subtraction wraps.
             for (size_t i = s.size() - 40; i < s.size() - 30; ++i) s[i] = static_cast<char>(s[i] ^ 0x21);
             writeAll(b / "level.scene", s);
         },
         "level.scene"},
        {"truncated",
         [&](const fs::path& b) {
             std::string s = readAll(b / "level.scene");
             // Keeps the first half, rounded down: 500 of 1001 bytes.
             writeAll(b / "level.scene", s.substr(0, s.size() / 2));
         },
         "level.scene"},
        {"missing manifest", [](const fs::path& b) { fs::remove(b / "ABundles"); }, "ABundles/ABundles"},
        {"manifest leaving the folder",
         [&](const fs::path& b) {
             // The bundle itself is well formed; what must be refused is the entry that climbs out
             // of the content folder.
             std::string json = R"({"bundles": ["../x"]})";
             auto bytes =
                 engine::writeBundle({{"AssetBundleManifest", std::vector<uint8_t>(json.begin(), json.end())}});
             writeAll(b / "ABundles", std::string(bytes.begin(), bytes.end()));
         },
         "ABundles/ABundles"},
    };
    for (const Case& c : cases) {
        fs::path content = CopyContent();
        c.damage(content / "ABundles");
        RunResult r = Exec("--headless --until-result --autoplay" + Data() + " --content " + Quote(content.string()));
        EXPECT_NE(r.code, 0) << c.name;
        // By shell convention a process killed by a signal reports 128 plus the signal number,
        // such as 139 for a segmentation fault. A code from 1 to 127 is therefore an orderly exit.
        EXPECT_LT(r.code, 128) << c.name << ": no crash";
        std::istringstream err(r.err);
        std::vector<std::string> lines;
        for (std::string l; std::getline(err, l);) lines.push_back(l);
        // Stops here when the count is wrong, because the checks below read lines[0].
        ASSERT_EQ(lines.size(), 1u) << c.name << ":\n" << r.err;
        EXPECT_NE(lines[0].find(c.names), std::string::npos) << c.name << ": " << lines[0];
        EXPECT_NE(lines[0].find("Null AssetBundle"), std::string::npos) << lines[0];
        // The listing was taken once before the loop, so each case is measured against the same
        // progress.
        EXPECT_EQ(Prefs("list").out, before) << c.name;
        // Needed before the next CopyContent, which does not clear the folder itself.
        fs::remove_all(content);
    }
}

TEST_F(LaunchTest, BadCommandLinesAreRefused) {
    // A wrong value, a negative count, an unknown option, and two options that are each accepted
    // alone but not together.
    for (const char* args : {"--side dragon", "--frames -3", "--bogus", "--frames 3 --until-result"}) {
        RunResult r = Exec(std::string("--headless ") + args + Data());
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.err.find("snakehide:"), std::string::npos) << args;
    }
}

}  // namespace
