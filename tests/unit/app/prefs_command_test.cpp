/*
 * Runs the preference command in-process against a store in a fresh temporary folder and checks
 * its exit code, its output and its error text. The `run` helper adds the folder and empties both
 * streams before each call, so a check sees the latest call's text, while the store file lives on
 * between the calls of one test. That lets a test set a value, read it back and compare the file's
 * bytes. Expected codes are 0 for success, 2 for a bad key, value or usage, and 1 for a store that
 * cannot be read.
 */
#include "app/PrefsCommand.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "match/PrefKeys.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

class PrefsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A global switch that outlives the fixture, so `TearDown` has to turn it off again for
        // the tests that follow.
        engine::log::setQuiet(true);
        std::string pattern = (fs::temp_directory_path() / "prefs-command-test-XXXXXX").string();
        // `mkdtemp` replaces the X's in place, which is why it gets a writable buffer and why
        // `m_dir` is assigned only afterwards. On failure `m_dir` stays empty and the test body is
        // skipped.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        // The overload taking an error code does not throw for a failed removal, so cleaning up
        // cannot fail the test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        engine::log::setQuiet(false);
    }

    // Takes its arguments by value because it appends to them. The folder goes last here; a test
    // that needs it elsewhere calls `RunPrefsCommand` itself.
    int run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(m_dir.string());
        m_out.str("");
        m_err.str("");
        return RunPrefsCommand(m_rules, args, m_out, m_err);
    }
    // The built levels' rules: the extra level -10 is the table's.
    const LevelRules m_rules = BuiltLevelRules();
    std::string storeFile() const { return (m_dir / "prefs.db").string(); }
    std::string fileBytes() const {
        std::ifstream in(storeFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path m_dir;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

struct SetCase {
    const char* key;
    const char* value;
    int exitCode;
    const char* shown;  // what `get` prints afterwards
};

TEST_F(PrefsCommandTest, SetParsesTheValueWithTheKeysType) {
    // The rows share one store and run in order. A refused row must leave the previous value:
    // 2147483648 is one too many for an int, so `get` still shows the 2147483647 stored by the row
    // before. Moving a row can therefore change what later rows should show.
    const SetCase cases[] = {
        {"Coin", "150", 0, "150"},
        {"Coin", "-3", 0, "-3"},
        {"Coin", "2147483647", 0, "2147483647"},
        {"Coin", "2147483648", 2, "2147483647"},
        {"Coin", "1.5", 2, "2147483647"},
        {"Coin", "abc", 2, "2147483647"},
        {"Coin", "", 2, "2147483647"},
        {"Coin", "12 ", 2, "2147483647"},
        {"ChildSkin4", "1", 0, "1"},
        {"ChildSkin4", "yes", 2, "1"},
        {"SoundVolume", "0.25", 0, "0.25"},
        {"SoundVolume", "1", 0, "1"},
        {"SoundVolume", "1e-3", 0, "0.001"},
        {"SoundVolume", "loud", 2, "0.001"},
        {"SoundVolume", "inf", 2, "0.001"},
        {"SoundVolume", "nan", 2, "0.001"},
        {"Localization.language", "fr-FR", 0, "fr-FR"},
        {"Localization.language", "1.5", 0, "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- \"" + c.value + "\"");
        EXPECT_EQ(run({"set", c.key, c.value}), c.exitCode) << m_err.str();
        EXPECT_EQ(m_out.str(), "");
        if (c.exitCode != 0) {
            EXPECT_NE(m_err.str().find(c.key), std::string::npos) << m_err.str();
        }
        EXPECT_EQ(run({"get", c.key}), 0) << m_err.str();
        EXPECT_EQ(m_out.str(), std::string(c.shown) + "\n");
    }
}

TEST_F(PrefsCommandTest, ALevelTheGameCannotPlayIsStoredWithAWarning) {
    // Unlike a value of the wrong type, such a level is still a valid int, so the command
    // succeeds, warns and stores it.
    for (const char* level : {"0", "-5", "-2147483648"}) {
        EXPECT_EQ(run({"set", "Level", level}), 0) << level;
        EXPECT_NE(m_err.str().find("it will play level 1"), std::string::npos) << level << ": " << m_err.str();
        run({"get", "Level"});
        EXPECT_EQ(m_out.str(), std::string(level) + "\n") << "stored as asked";
    }
    // -10 is below 1 but draws no warning, because the rules passed in know it as an extra level.
    for (const char* level : {"1", "-10", "2147483647"}) {
        EXPECT_EQ(run({"set", "Level", level}), 0) << level;
        EXPECT_EQ(m_err.str(), "") << level;
    }
}

TEST_F(PrefsCommandTest, GetPrintsTheValueOrTheTablesDefault) {
    EXPECT_EQ(run({"get", "Level"}), 0);
    EXPECT_EQ(m_out.str(), "1\n");
    EXPECT_EQ(run({"get", "ABGroup"}), 0);
    EXPECT_EQ(m_out.str(), "-1\n");
    EXPECT_EQ(run({"get", "MusicVolume"}), 0);
    EXPECT_EQ(m_out.str(), "1\n");
    EXPECT_EQ(run({"get", "Localization.language"}), 0);
    // This default depends on the machine's language, so it is computed and not written out.
    EXPECT_EQ(m_out.str(), InterfaceCultureName() + "\n");
    EXPECT_FALSE(fs::exists(storeFile())) << "looking creates no store";

    EXPECT_EQ(run({"get", "NoSuchKey"}), 2);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str().find("NoSuchKey"), std::string::npos);
}

TEST_F(PrefsCommandTest, ABadSetWritesNothing) {
    for (auto args :
         {std::vector<std::string>{"set", "Coin", "1.5"}, {"set", "NoSuchKey", "1"}, {"set", "Level", "seven"}}) {
        EXPECT_EQ(run(args), 2);
        // Checked before any good `set`, so the file's absence shows that the value is validated
        // before a store is created.
        EXPECT_FALSE(fs::exists(storeFile())) << args[1];
    }
    ASSERT_EQ(run({"set", "Level", "5"}), 0);
    std::string before = fileBytes();
    EXPECT_EQ(run({"set", "Level", "5.5"}), 2);
    // The same rule once a store exists: a refused value leaves the file identical byte for byte.
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(run({"get", "Level"}), 0);
    EXPECT_EQ(m_out.str(), "5\n");
}

TEST_F(PrefsCommandTest, ListShowsStoredKeysAndDeleteAllErasesThem) {
    ASSERT_EQ(run({"set", "SkinProgress", "0.7"}), 0);
    ASSERT_EQ(run({"set", "Coin", "40"}), 0);
    ASSERT_EQ(run({"set", "Localization.language", "ja-JP"}), 0);
    EXPECT_EQ(run({"list"}), 0);
    // Sorted by key, not in the order of the `set` calls above.
    EXPECT_EQ(m_out.str(), "Coin=40\nLocalization.language=ja-JP\nSkinProgress=0.7\n");

    EXPECT_EQ(run({"delete-all"}), 0);
    EXPECT_EQ(run({"list"}), 0);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_EQ(run({"get", "Coin"}), 0);
    EXPECT_EQ(m_out.str(), "0\n");
}

TEST_F(PrefsCommandTest, AStoreThatCannotBeReadIsAnErrorAndStaysUntouched) {
    const std::string garbage = "this is not a preference store\n";
    std::ofstream(storeFile(), std::ios::binary) << garbage;
    // `delete-all` is included on purpose: even it must refuse a file that is no store, and not
    // erase it.
    for (auto args : {std::vector<std::string>{"list"}, {"get", "Coin"}, {"set", "Coin", "5"}, {"delete-all"}}) {
        EXPECT_EQ(run(args), 1) << args[0];
        EXPECT_EQ(m_out.str(), "") << args[0];
        EXPECT_NE(m_err.str().find(storeFile()), std::string::npos) << m_err.str();
    }
    EXPECT_EQ(fileBytes(), garbage);
    // Exactly one entry, the garbage file itself: the failed commands left no new store, backup or
    // side file next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(PrefsCommandTest, UsageErrors) {
    const std::vector<std::string> cases[] = {
        {}, {"frobnicate"}, {"get"}, {"get", "Coin", "extra"}, {"set", "Coin"}, {"list", "x"}, {"delete-all", "now"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(run(args), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(m_err.str().find("usage"), std::string::npos);
    }
    // Bypasses `run`, which would append a folder after the bare `--data-dir` and so hide the
    // missing value.
    std::ostringstream out, err;
    EXPECT_EQ(RunPrefsCommand(m_rules, {"list", "--data-dir"}, out, err), 2);
}

TEST_F(PrefsCommandTest, DataDirMayComeFirst) {
    std::ostringstream out, err;
    ASSERT_EQ(RunPrefsCommand(m_rules, {"--data-dir", m_dir.string(), "set", "Ads", "0"}, out, err), 0) << err.str();
    engine::PrefStore store;
    ASSERT_TRUE(store.open(storeFile()));
    // The fallback of 1 differs from the stored 0, so a key that was never written would fail
    // here.
    EXPECT_EQ(store.getInt("Ads", 1), 0);
}

}  // namespace
