// Files and arguments in the wrong place, damaged content and damaged saved values: each ends
// in its exit code with one line naming the file and the reason, quickly, and leaves the saved
// progress as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/bundles/BundleFile.h"
#include "engine/bundles/Scramble.h"
#include "engine/resources/Json.h"
#include "scenario/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using scenario::Exec;
using scenario::Quote;
using scenario::RunResult;

// A run that regresses into reading a device must fail the test, not the machine: memory and
// time are capped around every run here.
const std::string kLimits = "ulimit -v 4000000; timeout 60 ";

// Splitting on the newline means a final newline adds no extra entry: "a\n" gives one line and
// empty text gives none. A blank line in the middle counts, so the tests that demand a single line
// also reject stray blank output.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Binary mode keeps the bytes as they are, which the bundle rewriting below depends on. A file
// that cannot be opened reads as an empty string, so comparing the result with known text also
// catches a file that has vanished.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next command starts. An existing file is cut to nothing first.
void WriteAll(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// Gives a test a private folder whose data subfolder holds the preference store. The game runs and
// the prefs commands share that store, which is how a test sets saved values and then checks them
// from outside the game.
class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::TestTempDir("sh-hostile");
        // Clears what a run that stopped before TearDown may have left behind. An old store here
        // would change the starting progress, and old links would make create_symlink throw.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The leading space lets this be appended straight to other arguments. Exec takes one command
    // string, so the path is quoted.
    std::string Data() const { return " --data-dir " + Quote((m_dir / "data").string()); }
    // The caller's arguments come last, after the store's folder. --until-result is built in, so a
    // test that wants --levels has to call Exec itself.
    RunResult Run(const std::string& args) {
        return Exec("--headless --until-result --autoplay" + Data() + " " + args, kLimits);
    }
    RunResult Prefs(const std::string& args) { return Exec("prefs " + args + Data()); }

    /// Progress a tester would hate to lose, with the device's group settled by a first launch.
    std::string SaveSomeProgress() {
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a string. The game runs before the two values are set, so the
        // listing also holds whatever a first launch stores.
        EXPECT_EQ(Run("").code, 0);
        EXPECT_EQ(Prefs("set Coin 42").code, 0);
        EXPECT_EQ(Prefs("set Level 3").code, 0);
        // The listing is compared as plain text after later runs, so any added, lost or changed
        // value shows up.
        return Prefs("list").out;
    }

    /// A copy of the shipped content folder that a test may damage.
    fs::path CopyContent() {
        fs::path c = m_dir / "content";
        // Removing the old copy gives a case undamaged content whatever the previous one did.
        // remove_all deletes a symbolic link itself and does not follow it, so a link to /dev/zero
        // left by a case is harmless here.
        fs::remove_all(c);
        fs::create_directories(c);
        fs::copy(fs::path(SH_BIN_DIR) / "ABundles", c / "ABundles", fs::copy_options::recursive);
        fs::copy(fs::path(SH_BIN_DIR) / "KitSettings.json", c / "KitSettings.json");
        return c;
    }

    // Root of all that a test creates apart from its runs' own output; SetUp fills it in and
    // TearDown deletes it.
    fs::path m_dir;
};

// One row of a table of runs: the options, the expected exit code and a piece of the message.
// OddOptionalFilesAndPathsPlayOn uses it too, with code 0 and, in some rows, an empty message.
struct Refusal {
    const char* name;
    // Called inside the loop just before the run, so it can rely on files made by earlier steps,
    // such as the store or a fresh content copy.
    std::function<std::string(const fs::path& dir)> args;  ///< the run's own options; may make files in dir
    int code;
    const char* says;  ///< what the one line must hold
};

// Exit 2: the command line, the input script or the event log.
TEST_F(HostileInput, BadArgumentsAndScriptsAreOneLineAndExitTwo) {
    const std::string before = SaveSomeProgress();
    const Refusal cases[] = {
        {"script is an endless device", [](auto&) { return "--script /dev/zero"; }, 2, "not a regular file"},
        {"script is a random device", [](auto&) { return "--script /dev/urandom"; }, 2, "not a regular file"},
        {"script is a folder", [](const fs::path& d) { return "--script " + Quote(d.string()); }, 2, "is a folder"},
        {"script is missing", [](const fs::path& d) { return "--script " + Quote((d / "none.json").string()); }, 2,
         "No such file or directory"},
        {"script is too large",
         [](const fs::path& d) {
             // Two brackets around 2 << 20 spaces make 2097154 bytes of valid JSON, an empty
             // array, so the size is the only thing to object to.
             WriteAll(d / "big.json", "[" + std::string(2u << 20, ' ') + "]");
             return "--script " + Quote((d / "big.json").string());
         },
         2, "bytes allowed"},
        {"script is cut short",
         [](const fs::path& d) {
             WriteAll(d / "cut.json", "[{\"frame\": 3,\n  \"tap\": \"GamePanel/m_Bt");
             return "--script " + Quote((d / "cut.json").string());
         },
         2, "line 2, column"},
        {"script holds a number beyond a double",
         [](const fs::path& d) {
             // The largest double is about 1.8e308, so 1e400 is well-formed JSON that has no
             // finite value.
             WriteAll(d / "num.json", R"([{"at": 1e400, "key": "l"}])");
             return "--script " + Quote((d / "num.json").string());
         },
         2, "out of range"},
        {"script nested a hundred thousand deep",
         [](const fs::path& d) {
             // The column follows from this text. The opening [{"x": takes 7 characters and two
             // levels, so the 63rd inner bracket is level 65, the first beyond 64, and stands at
             // column 7 + 63 = 70. Changing the prefix moves the expected column.
             WriteAll(d / "deep.json", "[{\"x\": " + std::string(100000, '[') + std::string(100000, ']') +
                                           ", \"frame\": 1, \"key\": \"l\"}]");
             return "--script " + Quote((d / "deep.json").string());
         },
         2, "nested deeper than 64 levels at line 1, column 70"},
        {"script joystick beyond its range",
         [](const fs::path& d) {
             // 1e300 still fits a double, so the number parses and it is the joystick's own range
             // that has to refuse it.
             WriteAll(d / "stick.json", R"([{"at": 1, "joystick": [1e300, 0], "for": 1}])");
             return "--script " + Quote((d / "stick.json").string());
         },
         2, "from -1 to 1"},
        {"no levels to run", [](auto&) { return "--levels 0"; }, 2, "at least 1"},
        {"a near miss", [](auto&) { return "--levle 3"; }, 2, "did you mean --levels?"},
        {"event log on a full disk", [](auto&) { return "--events /dev/full"; }, 2, "No space left on device"},
        {"event log in a missing folder",
         [](const fs::path& d) { return "--events " + Quote((d / "no" / "such" / "e.jsonl").string()); }, 2,
         "cannot write the event log"},
        // Outputs never land on inputs: refused before anything is opened.
        {"event log on the store",
         [](const fs::path& d) { return "--events " + Quote((d / "data" / "prefs.db").string()); }, 2,
         "it is the preference store's file"},
        {"event log on the store's journal",
         [](const fs::path& d) { return "--events " + Quote((d / "data" / "prefs.db-wal").string()); }, 2,
         "it is the preference store's file"},
        {"event log on a link to the store",
         [](const fs::path& d) {
             // The store exists by now, made by SaveSomeProgress. The link has another name in
             // another folder, so comparing path text alone would miss that both are one file.
             fs::create_symlink(d / "data" / "prefs.db", d / "link.jsonl");
             return "--events " + Quote((d / "link.jsonl").string());
         },
         2, "it is the preference store's file"},
        {"event log on the input script",
         [](const fs::path& d) {
             WriteAll(d / "steps.json", R"([{"frame": 3, "key": "l"}])");
             const std::string s = Quote((d / "steps.json").string());
             return "--script " + s + " --events " + s;
         },
         2, "it is the input script"},
        {"event log on the kit settings",
         [](const fs::path& d) {
             WriteAll(d / "kits.json", "{}");
             const std::string k = Quote((d / "kits.json").string());
             return "--kit-settings " + k + " --events " + k;
         },
         2, "it is the kit settings"},
        {"event log inside the content",
         [](const fs::path& d) {
             // The text written here is read back at the end of the test, which shows that the
             // refused runs did not truncate or overwrite it.
             fs::create_directories(d / "content" / "ABundles");
             WriteAll(d / "content" / "ABundles" / "level.scene", "stand-in");
             return "--content " + Quote((d / "content").string()) + " --events " +
                    Quote((d / "content" / "ABundles" / "level.scene").string());
         },
         2, "it lies inside the content folder"},
        {"event log on a hard link to a content file",
         [](const fs::path& d) {
             fs::create_directories(d / "content" / "ABundles");
             WriteAll(d / "content" / "ABundles" / "level.scene", "stand-in");
             // A hard link has no target path to resolve and lies outside the content folder, so
             // only the identity of the file itself ties it to the content.
             fs::create_hard_link(d / "content" / "ABundles" / "level.scene", d / "events.jsonl");
             return "--content " + Quote((d / "content").string()) + " --events " +
                    Quote((d / "events.jsonl").string());
         },
         2, "it lies inside the content folder"},
        {"event log among the built-in resources",
         [](const fs::path& d) {
             // The content folder is moved to the temporary directory, so the event log's path
             // beside the binaries is not inside it. The refusal must come from the check on the
             // built-in resources.
             fs::create_directories(d / "content");
             return "--content " + Quote((d / "content").string()) + " --events " +
                    Quote(std::string(SH_BIN_DIR) + "/Resources/clash-probe.jsonl");
         },
         2, "it lies among the built-in resources"},
    };
    // The cases share one folder and one store and nothing is reset between them. File names that
    // must not exist yet, such as the links, are therefore used by one case only.
    for (const Refusal& c : cases) {
        // --levels and --until-result exclude each other: the levels case runs without the latter.
        std::string extra = c.args(m_dir);
        // The options are built once and kept in extra, because some rows create links and a
        // second call would throw on the existing name.
        RunResult r = extra.starts_with("--levels") || extra.starts_with("--levle")
                          ? Exec("--headless --autoplay" + Data() + " " + extra, kLimits)
                          : Run(extra);
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.err;
        std::vector<std::string> lines = Lines(r.err);
        // A bad command line is followed by the usage; the reason is its first line.
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << c.name << ": " << lines[0];
        // The prefix --lev covers both --levels and the misspelt --levle, the two rows whose
        // reason may be followed by the usage text. The other rows must print exactly one line.
        if (!extra.starts_with("--lev")) {
            EXPECT_EQ(lines.size(), 1u) << c.name << ":\n" << r.err;
        }
        // Refused before the game starts: the summary claims nothing about saved progress.
        if (c.code == 2 && !extra.starts_with("--events /dev/full")) {
            // /dev/full opens normally and fails only when something is written, so that run may
            // get far enough to print a summary and is left out.
            EXPECT_EQ(r.out.find("saved level"), std::string::npos) << c.name << ": " << r.out;
        }
        EXPECT_EQ(Prefs("list").out, before) << c.name;
    }
    // Opening the log for writing would have created this file, so its absence shows that the path
    // was refused first.
    EXPECT_FALSE(fs::exists(std::string(SH_BIN_DIR) + "/Resources/clash-probe.jsonl"));
    // Covers both the direct path and the hard link, since the two name the same bytes.
    EXPECT_EQ(ReadAll(m_dir / "content" / "ABundles" / "level.scene"), "stand-in");
}

// Exit 3: the content folder.
TEST_F(HostileInput, DamagedContentIsOneLineAndExitThree) {
    const std::string before = SaveSomeProgress();
    // Wraps the given JSON in a bundle with one entry named AssetBundleManifest. Unlike the level
    // bundle in withScene, the result is not passed through scramble.
    auto manifestWith = [](const std::string& json) {
        auto bytes = engine::writeBundle({{"AssetBundleManifest", std::vector<uint8_t>(json.begin(), json.end())}});
        return std::string(bytes.begin(), bytes.end());
    };
    // The level bundle with one scene's text replaced (by `text`, or by what `change` makes of it).
    auto withScene = [](const fs::path& bundle, const std::string& scene, const std::string& text,
                        const std::function<void(engine::Json&)>& change = nullptr) {
        std::string s = ReadAll(bundle);
        std::vector<uint8_t> bytes(s.begin(), s.end());
        // The same call works in both directions: here it turns the stored bytes into what
        // readBundle accepts, and below it is applied again after writeBundle. Leaving out either
        // one would damage the whole bundle instead of one scene.
        engine::scramble(bytes);
        engine::BundleReadResult read = engine::readBundle(bytes);
        // ASSERT returns from this lambda only, so the test goes on with the bundle as it was,
        // with the failure already recorded.
        ASSERT_TRUE(read.ok()) << read.error;
        std::vector<engine::BundleEntry> entries;
        // The other entries are copied unchanged and in their order. A scene name that matches no
        // entry leaves the content undamaged.
        for (const auto& e : read.bundle->entries()) {
            std::string replaced = text;
            if (e.name == scene && change) {
                // With a change function the text argument goes unused: the scene is parsed,
                // edited in place and written out again, so it stays valid JSON and differs only
                // in what the function touched.
                engine::Json doc = engine::Json::parse(e.data.begin(), e.data.end());
                change(doc);
                replaced = doc.dump();
            }
            entries.push_back(
                {e.name, e.name == scene ? std::vector<uint8_t>(replaced.begin(), replaced.end()) : e.data});
        }
        std::vector<uint8_t> out = engine::writeBundle(entries);
        engine::scramble(out);
        WriteAll(bundle, std::string(out.begin(), out.end()));
    };
    // One way to damage a content copy. The function receives the ABundles folder inside the copy,
    // not the copy's root.
    struct Damage {
        const char* name;
        std::function<void(const fs::path& bundles)> damage;
        const char* says;
    };
    const Damage cases[] = {
        {"manifest is an endless device",
         [](const fs::path& b) {
             // The manifest is a file with the same name as its folder, hence the
             // ABundles/ABundles in the expected messages. The name has to be free before a link
             // can be made there.
             fs::remove(b / "ABundles");
             fs::create_symlink("/dev/zero", b / "ABundles");
         },
         "not a regular file"},
        {"level bundle is an endless device",
         [](const fs::path& b) {
             fs::remove(b / "level.scene");
             fs::create_symlink("/dev/zero", b / "level.scene");
         },
         "not a regular file"},
        {"level bundle is a folder",
         [](const fs::path& b) {
             fs::remove(b / "level.scene");
             fs::create_directory(b / "level.scene");
         },
         "is a folder"},
        {"manifest number beyond a double",
         [&](const fs::path& b) {
             // The bundle list is well formed and only the extra number is out of range, so the
             // failure comes from reading the manifest and not from a bundle that cannot be found.
             WriteAll(b / "ABundles", manifestWith(R"({"bundles": ["level.scene"], "n": 1e400})"));
         },
         "ABundles/ABundles"},
        {"manifest name not UTF-8",
         [&](const fs::path& b) { WriteAll(b / "ABundles", manifestWith("{\"bundles\": [\"level\xff.scene\"]}")); },
         "ABundles/ABundles"},
        {"level scene not JSON", [&](const fs::path& b) { withScene(b / "level.scene", "level3", "{\"objects\": ["); },
         "level3"},
        {"level scene of the wrong shape",
         [&](const fs::path& b) { withScene(b / "level.scene", "level3", R"({"objects": [{"id": "one"}]})"); },
         "level3"},
        {"level scene nested a hundred thousand deep",
         [&](const fs::path& b) {
             withScene(b / "level.scene", "level3",
                       "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
         },
         "nested deeper than 64 levels"},
        {"manifest nested deep",
         [&](const fs::path& b) {
             WriteAll(b / "ABundles", manifestWith("{\"bundles\": [\"level.scene\"], \"n\": " + std::string(5000, '[') +
                                                   std::string(5000, ']') + "}"));
         },
         "nested deeper than 64 levels"},
        {"level scene without its player",
         [&](const fs::path& b) {
             // Removes only the control field from the SetLocalPlayer component. The scene still
             // parses and its objects still stand, so the missing player has to be noticed after
             // loading.
             withScene(b / "level.scene", "level3", "", [](engine::Json& doc) {
                 for (engine::Json& o : doc["objects"])
                     if (o.contains("components"))
                         for (engine::Json& c : o["components"])
                             if (c.value("type", "") == "SetLocalPlayer") c["fields"].erase("control");
             });
         },
         "scene level3 has no player"},
        {"furniture scaled a millionfold",
         [&](const fs::path& b) {
             // A scale of 1e6 is an ordinary number to the parser. The failure appears when the
             // walkable mesh is built around the table.
             withScene(b / "level.scene", "level3", "", [](engine::Json& doc) {
                 for (engine::Json& o : doc["objects"])
                     if (o.value("name", "") == "Table") o["scale"] = {1e6, 1e6, 1e6};
             });
         },
         "its walkable mesh cannot be built: an area box stretches beyond the walkable mesh's bounds"},
        {"level scene far outside any room",
         [&](const fs::path& b) {
             // -1e39 fits a double but not a float, whose limit is about 3.4e38, so parsing
             // succeeds and the position itself has to be refused.
             withScene(b / "level.scene", "level3",
                       R"({"objects": [{"id": 1, "name": "Bed", "position": [0, 0, -1e39]}]})");
         },
         "level3"},
    };
    for (const Damage& c : cases) {
        // The copy has to be made before the damage is done and again for the next case, or the
        // damage would pile up and a message could come from the wrong case.
        fs::path content = CopyContent();
        c.damage(content / "ABundles");
        RunResult r = Run("--content " + Quote(content.string()));
        EXPECT_EQ(r.code, 3) << c.name << "\n" << r.err;
        std::vector<std::string> lines = Lines(r.err);
        ASSERT_EQ(lines.size(), 1u) << c.name << ":\n" << r.err;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << c.name << ": " << lines[0];
        // Checked after each case, so a run that touched the store is reported under the name of
        // the damage that caused it.
        EXPECT_EQ(Prefs("list").out, before) << c.name;
    }
}

// Optional files in the wrong shape are said once and the game plays on its defaults.
// Exit 3 too: the built-in files the game cannot be played without (the panel list, the panels,
// the player's template) damaged in every way a file can be, each named with the real reason,
// at launch or when its level loads, instead of a run that waits on a screen that never comes.
TEST_F(HostileInput, DamagedBuiltInFilesAreOneLineAndExitThree) {
    const std::string before = SaveSomeProgress();
    // The last row expects its message to name scene level1, so the saved level is moved from 3 to
    // 1. The listing taken next is the one the runs are compared with.
    ASSERT_EQ(Prefs("set Level 1").code, 0);
    const std::string atLevelOne = Prefs("list").out;
    // A game of its own beside its own resources: the binary (linked, not copied), the content.
    const fs::path game = m_dir / "game";
    fs::create_directories(game);
    // A hard link needs both names on one filesystem, so the temporary folder must share the
    // build's. It is the same file as the built binary, so nothing here may write to it; the
    // resources are real copies because the cases replace them.
    fs::create_hard_link(fs::path(SH_BIN_DIR) / "snakehide", game / "snakehide");
    fs::copy(fs::path(SH_BIN_DIR) / "Resources", game / "Resources", fs::copy_options::recursive);
    fs::copy(fs::path(SH_BIN_DIR) / "ABundles", game / "ABundles", fs::copy_options::recursive);
    // The how text selects the damage in the loop below and must match one of the strings compared
    // there. A text that matches none leaves the file simply missing.
    struct Damage {
        const char* file;  ///< under Resources/
        const char* how;
        const char* says;
    };
    const Damage cases[] = {
        {"UIPanelTypeJson.json", "cut short", "panel list: resource 'UIPanelTypeJson' is not valid JSON"},
        {"UIPanel/GamePanel.json", "a folder", "panel GamePanel: resource 'UIPanel/GamePanel': is a folder"},
        {"UIPanel/WinPanel.json", "a device", "panel WinPanel: resource 'UIPanel/WinPanel': is not a regular file"},
        {"UIPanel/LosePanel.json", "too big", "panel LosePanel: resource 'UIPanel/LosePanel': 17000000 bytes, more"},
        {"UIPanel/GamePanel.json", "nested deep",
         "panel GamePanel: resource 'UIPanel/GamePanel' is not valid JSON: "
         "nested deeper than 64 levels"},
        {"Characters/Child.json", "cut short",
         "scene level1: template 'Characters/Child': resource 'Characters/Child' is not valid JSON"},
    };
    for (const Damage& c : cases) {
        const fs::path file = game / "Resources" / c.file;
        const fs::path kept = m_dir / "kept.json";
        // The intact file is moved aside first, which frees its name for a folder or a link and
        // keeps the original for the cut version and for putting back.
        fs::rename(file, kept);
        const std::string how = c.how;
        // Keeping the first 40 bytes leaves JSON that stops midway, provided the file is longer
        // than that.
        if (how == "cut short") WriteAll(file, ReadAll(kept).substr(0, 40));
        if (how == "a folder") fs::create_directory(file);
        if (how == "a device") fs::create_symlink("/dev/zero", file);
        // The expected message quotes this size, so the two numbers have to change together.
        if (how == "too big") WriteAll(file, std::string(17000000, ' '));
        if (how == "nested deep") WriteAll(file, std::string(100000, '[') + std::string(100000, ']'));
        // Starts the linked binary and not the default one, without --content, so that the run
        // works from the private game folder.
        RunResult r = Exec("--headless --until-result --autoplay" + Data(), kLimits, (game / "snakehide").string());
        // The damaged entry must go first, since a file cannot be renamed over a folder. Putting
        // the original back before the checks leaves the next case with one damaged file only;
        // GamePanel.json is used twice.
        fs::remove_all(file);
        fs::rename(kept, file);
        const std::string name = std::string(c.file) + " " + c.how;
        EXPECT_EQ(r.code, 3) << name << "\n" << r.err;
        std::vector<std::string> lines = Lines(r.err);
        ASSERT_EQ(lines.size(), 1u) << name << ":\n" << r.err;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << name << ": " << lines[0];
        EXPECT_EQ(Prefs("list").out, atLevelOne) << name;
    }
    // Shows that setting the level really changed the listing. If the two were equal, the
    // comparisons above could not tell the saved progress from the earlier one.
    EXPECT_NE(before, atLevelOne);
}

TEST_F(HostileInput, OddOptionalFilesAndPathsPlayOn) {
    const Refusal cases[] = {
        {"debug flag is an endless device",
         [](const fs::path& d) {
             // The content folder exists because the loop calls CopyContent before it asks for the
             // options.
             fs::create_symlink("/dev/zero", d / "content" / "DebugMode.txt");
             return "--content " + Quote((d / "content").string());
         },
         0, "debug-mode file"},
        {"kit settings number beyond a double",
         [](const fs::path& d) {
             // The same number that ends a script run with exit 2 only costs a warning here,
             // because the kit settings are optional.
             WriteAll(d / "ks.json", R"({"interstitial_interval": 1e400})");
             return "--kit-settings " + Quote((d / "ks.json").string());
         },
         0, "out of range"},
        {"kit settings nested deep",
         [](const fs::path& d) {
             WriteAll(d / "ks.json", "{\"ad_units\": " + std::string(32000, '[') + std::string(32000, ']') + "}");
             return "--kit-settings " + Quote((d / "ks.json").string());
         },
         0, "nested deeper than 64 levels"},
        {"kit settings path not UTF-8",
         [](const fs::path& d) {
             // A file name on Linux may hold any byte but a slash and a null, while JSON text has
             // to be valid UTF-8. With the events on standard output, the loop can check that they
             // still parse when such a path is in use.
             WriteAll(d / "k\xff.json", "{}");
             return "--events - --kit-settings " + Quote((d / "k\xff.json").string());
         },
         0, ""},
        {"content path not UTF-8",
         [](const fs::path& d) {
             // The copy is renamed and so leaves the name that CopyContent clears, which is why
             // the loop deletes it separately.
             fs::rename(d / "content", d / "c\xff");
             return "--events - --verbose --content " + Quote((d / "c\xff").string());
         },
         0, ""},
        {"data folder not UTF-8",
         [](const fs::path& d) { return "--events - --data-dir " + Quote((d / "d\xff").string()); }, 0, ""},
    };
    for (const Refusal& c : cases) {
        fs::path content = CopyContent();
        RunResult r = Run(c.args(m_dir));
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.err;
        // An empty message means that the standard error text is not checked at all; only the exit
        // code and the events count for that case.
        if (*c.says) {
            std::vector<std::string> lines = Lines(r.err);
            ASSERT_EQ(lines.size(), 1u) << c.name << ":\n" << r.err;
            EXPECT_NE(lines[0].find(c.says), std::string::npos) << c.name << ": " << lines[0];
        }
        for (const engine::Json& e : r.events()) EXPECT_TRUE(e.is_object()) << c.name;
        fs::remove_all(m_dir / "c\xff");
        fs::remove_all(m_dir / "d\xff");
    }
}

TEST_F(HostileInput, TheAppTokenStandingAsAKeyIsNeverLogged) {
    const std::string token = "k3x9q2m7v1z8";
    // The token is used as a key at the top level and again inside ad_units, so both the outer and
    // the nested key reach the code that reports on them.
    WriteAll(m_dir / "ks.json", "{\"" + token + "\": 1, \"ad_units\": {\"" + token + "\": \"x\"}}");
    RunResult r = Run("--events - --verbose --kit-settings " + Quote((m_dir / "ks.json").string()));
    EXPECT_EQ(r.code, 0) << r.err;
    // Without this check the two below would also pass on a run that printed no warning at all.
    EXPECT_NE(r.out.find("unknown key"), std::string::npos) << "the warning is still there";
    EXPECT_EQ(r.out.find(token), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find(token), std::string::npos) << r.err;
}

// Saved values the game cannot play are played as the nearest playable one; the store keeps
// what it had until the game writes.
TEST_F(HostileInput, SavedValuesOutOfRangePlayTheNearestOne) {
    struct Case {
        const char* level;
        const char* scene;  // the first level scene the run opens
    };
    // The last value is the smallest 32-bit integer, where negating or subtracting one would
    // overflow.
    for (const Case& c : {Case{"0", "level1"}, Case{"-5", "level1"}, Case{"-2147483648", "level1"}}) {
        // Drops the store of the previous case, so that the level set next is the only saved value
        // the run starts with.
        fs::remove_all(m_dir / "data");
        ASSERT_EQ(Prefs(std::string("set Level ") + c.level).code, 0);
        RunResult r = Run("--events -");
        EXPECT_EQ(r.code, 0) << c.level << "\n" << r.err;
        std::string scene;
        // Takes the first scene event other than Launch. The test for an empty name keeps later
        // scenes, such as the level after a win, from replacing it.
        for (const engine::Json& e : r.events())
            if (e["type"] == "scene" && e["name"] != "Launch" && scene.empty()) scene = e["name"];
        EXPECT_EQ(scene, c.scene) << c.level;
        EXPECT_NE(r.out.find("is no level the game plays"), std::string::npos) << c.level;
    }

    // At the top of the range the level and the coins stop there instead of wrapping.
    fs::remove_all(m_dir / "data");
    // One below the largest 32-bit integer, so a single win reaches 2147483647, the value expected
    // at the end. The coins start at that limit already.
    ASSERT_EQ(Prefs("set Level 2147483646").code, 0);
    ASSERT_EQ(Prefs("set Coin 2147483647").code, 0);
    // --levels replaces --until-result, as the two exclude each other, so this goes through Exec
    // directly. The fixed seed is there to keep the played level the same from run to run.
    RunResult r = Exec("--headless --autoplay --levels 1 --seed 7 --events -" + Data(), kLimits);
    EXPECT_EQ(r.code, 0) << r.err;
    // Every change adds up without wrapping: a payout at the top stops there (autoplay may also
    // spend in the shop on the way).
    int64_t total = 2147483647;
    int paid = 0;
    for (const engine::Json& e : r.events()) {
        if (e["type"] != "coins") continue;
        const int64_t amount = e["amount"];
        // The sum is made in 64 bits and then capped. Spending 100 at the top gives 2147483547; a
        // payout of 150 would then give 2147483697, which is cut back to 2147483647. The reported
        // total has to match after each change.
        total = std::min<int64_t>(total + amount, 2147483647);
        EXPECT_EQ(e["total"], total) << e.dump();
        paid += amount > 0 ? 1 : 0;
    }
    // Spending also makes coins events, so only positive amounts count. Without a payout the cap
    // would not have been tried.
    EXPECT_GT(paid, 0) << "the level was won and paid";
    EXPECT_EQ(Prefs("get Level").out, "2147483647\n");
    EXPECT_EQ(Prefs("get Coin").out, std::to_string(total) + "\n");
}

TEST_F(HostileInput, CommandLineHelpsAndWarns) {
    for (const char* h : {"--help", "-h"}) {
        // No data folder and no limits are passed: help has to work on its own, print to standard
        // output and leave standard error empty.
        RunResult r = Exec(h);
        EXPECT_EQ(r.code, 0) << h;
        EXPECT_NE(r.out.find("--levels N"), std::string::npos) << h;
        EXPECT_NE(r.out.find("Exit codes"), std::string::npos) << h;
        EXPECT_EQ(r.err, "") << h;
    }
    RunResult shot = Exec(
        "--headless --frames 5 --screenshot " + Quote((m_dir / "x.png").string()) + " --at-frame 3" + Data(), kLimits);
    EXPECT_EQ(shot.code, 0);
    EXPECT_NE(shot.err.find("--screenshot does nothing with --headless"), std::string::npos) << shot.err;

    // GamePanel is a real panel without this control, while NoPanel does not exist at all. Both
    // steps are well-formed, so the run goes on and exits 0 with one warning for each.
    WriteAll(m_dir / "tap.json",
             R"([{"frame": 3, "tap": "GamePanel/m_Btn_Nothing"}, {"frame": 4, "tap": "NoPanel/x"}])");
    RunResult tap = Exec("--headless --frames 10 --script " + Quote((m_dir / "tap.json").string()) + Data(), kLimits);
    EXPECT_EQ(tap.code, 0);
    std::vector<std::string> lines = Lines(tap.err);
    ASSERT_EQ(lines.size(), 2u) << tap.err;
    EXPECT_NE(lines[0].find("GamePanel has no control m_Btn_Nothing"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no panel or overlay NoPanel"), std::string::npos) << lines[1];

    // A key no step knows is said once, wherever it comes again.
    WriteAll(m_dir / "typo.json", R"([{"frame": 3, "key": "l", "fro": 1}, {"frame": 4, "key": "l", "fro": 2}])");
    RunResult typo = Exec("--headless --frames 10 --script " + Quote((m_dir / "typo.json").string()) + Data(), kLimits);
    EXPECT_EQ(typo.code, 0);
    lines = Lines(typo.err);
    ASSERT_EQ(lines.size(), 1u) << typo.err;
    // Steps are counted from 0, and both steps carry the unknown key, so the single line has to
    // name the first.
    EXPECT_NE(lines[0].find("step 0: \"fro\" is no key of a step; ignored"), std::string::npos) << lines[0];

    // A screenshot is an output too.
    RunResult onStore = Exec(
        "--frames 5 --screenshot " + Quote((m_dir / "data" / "prefs.db").string()) + " --at-frame 3" + Data(), kLimits);
    // This run leaves out --headless, because with it the screenshot option does nothing and the
    // clash with the store would not come up.
    EXPECT_EQ(onStore.code, 2) << onStore.err;
    EXPECT_NE(onStore.err.find("cannot write the screenshot"), std::string::npos) << onStore.err;
}

// A program of the build run through the shell: its exit code (-1 for a signal) and what it wrote.
std::pair<int, std::string> RunProgram(const std::string& command) {
    // Standard error is merged into the pipe, so the caller gets one text whichever stream a
    // program uses. The command goes through the shell, so paths in it must already be quoted.
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return {-1, "cannot start " + command};
    std::string out;
    char buf[4096];
    // Reads until the program closes its end. Stopping early could leave a program with much
    // output blocked or killed by a broken pipe, and that would change its exit status.
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, got);
    const int status = ::pclose(p);
    // pclose returns a wait status and not the exit code, so it has to be unpacked: exit 2 comes
    // out as 2, and a death by signal as -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Every program the build makes answers --help with what it does, and exit 0.
TEST(Programs, EveryOneAnswersHelp) {
    int programs = 0;
    for (const auto& e : fs::directory_iterator(SH_BIN_DIR)) {
        // Skips folders and files without execute permission, such as the settings and the content
        // that lie beside the programs.
        if (!e.is_regular_file() || ::access(e.path().c_str(), X_OK) != 0) continue;
        ++programs;
        const std::string name = e.path().filename().string();
        const auto [code, out] = RunProgram(Quote(e.path().string()) + " --help");
        EXPECT_EQ(code, 0) << name << ": " << out;
        EXPECT_GT(out.size(), 20u) << name << " says nothing: " << out;
    }
    // Guards against a pass over nothing: with a wrong or nearly empty build folder the loop would
    // have little or nothing to check.
    EXPECT_GT(programs, 10);
}

// The tools' tables and sheets never land among the game's content beside the binaries.
TEST(Programs, ToolOutputsStayOutOfTheContent) {
    const std::string bin = SH_BIN_DIR;
    // The first target does not exist yet and the second is a real content folder. Both lie beside
    // the binaries and have to be refused alike.
    for (const std::string& command : {bin + "/balance --levels 1-1 --runs 1 --out " + Quote(bin + "/tables"),
                                       bin + "/levelshots --levels 1 --no-framing --out " + Quote(bin + "/ABundles")}) {
        const auto [code, out] = RunProgram(command);
        EXPECT_EQ(code, 2) << command << ": " << out;
        EXPECT_NE(out.find("it lies inside the content folder"), std::string::npos) << out;
    }
    // The refusal must come before the output folder is created, not just before the tables are
    // written.
    EXPECT_FALSE(fs::exists(bin + "/tables"));

    // Nor through a file of an outside folder that is a link into the content.
    const fs::path out = testsupport::TestTempDir("sh-tool-out");
    fs::remove_all(out);
    fs::create_directories(out);
    // The link points to a file that does not exist, which is allowed. A tool that looked only at
    // the folder would write through the link and create the file among the content.
    fs::create_symlink(bin + "/clash-probe.csv", out / "balance.csv");
    fs::create_symlink(bin + "/clash-probe.png", out / "levels.png");
    for (const std::string& command : {bin + "/balance --levels 1-1 --runs 1 --out " + Quote(out.string()),
                                       bin + "/levelshots --levels 1 --no-framing --out " + Quote(out.string())}) {
        const auto [code, said] = RunProgram(command);
        EXPECT_EQ(code, 2) << command << ": " << said;
        EXPECT_NE(said.find("it lies inside the content folder"), std::string::npos) << said;
    }
    // Looks at the link's target directly, as that is where a write through the link would have
    // landed.
    EXPECT_FALSE(fs::exists(bin + "/clash-probe.csv"));
    EXPECT_FALSE(fs::exists(bin + "/clash-probe.png"));
    // These tests have no fixture to clean up after them, so the folder is removed here; the call
    // before its creation deals with leftovers from a run that broke off.
    fs::remove_all(out);
}

}  // namespace
