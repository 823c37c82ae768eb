/*
 * Launches a level with and without a debug mode file and checks four results: the run's flag, the
 * stored preference, the ReadDebugMode broadcast and the opening of the mediation debugger. Launch
 * does all the preparation and then loads the level, because the mode is settled while the first
 * scene comes up. A stored preference therefore has to be written before Launch is called.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/log/EventLog.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "match/BundleManager.h"
#include "match/GameManager.h"
#include "match/RunContext.h"
#include "support/GameFixture.h"

namespace {

class DebugModeTest : public GameFixture {
protected:
    // The first controller of a run settles the debug mode from the data folder's file.
    void Launch(const char* fileText) {
        BundleManager::SetStreamingAssetPath(m_dir.string());
        // A null text leaves no file, while an empty text still creates one with nothing in it;
        // the table covers both.
        if (fileText) std::ofstream(m_dir / "DebugMode.txt") << fileText;
        Messenger::AddListener(ConstDefine::Listener::ReadDebugMode, Callback<>::Make(&m_heard, [this] { ++m_heard; }));
        engine::EventLog::get().keepInMemory(true);
        LoadMatch("level1", {});
        RunSeconds(0.3f);
    }
    bool OpenedDebugger() {
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "kit" && r["call"] == "mediation_debugger") return true;
        return false;
    }
    int m_heard = 0;
};

struct FileCase {
    const char* text;  // null: no file
    // Not the same as "stored is non-zero": "7" is stored as 7 and the mode still stays off.
    bool debug;
    int stored;  // -1: nothing stored (read again next launch)
};
class DebugModeFile : public DebugModeTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DebugModeFile, SettlesTheModeOnce) {
    const FileCase& c = GetParam();
    Launch(c.text);
    EXPECT_EQ(Run().IsDebug, c.debug);
    EXPECT_EQ(engine::prefs().getInt("IsDebug", -1), c.stored);
    // A broadcast goes with a stored value, whatever the mode: "7" gives one with debug off, "abc"
    // gives none.
    EXPECT_EQ(m_heard, c.stored == -1 ? 0 : 1);
    EXPECT_EQ(OpenedDebugger(), c.debug);
}

// Blanks and line ends around the number are accepted, so " 0 \r\n" stores 0, while "1.5" stores
// nothing rather than being cut to 1.
INSTANTIATE_TEST_SUITE_P(Files, DebugModeFile,
                         ::testing::Values(FileCase{"1\n", true, 1}, FileCase{" 0 \r\n", false, 0},
                                           FileCase{"7", false, 7}, FileCase{"abc", false, -1},
                                           FileCase{"1.5", false, -1}, FileCase{"", false, -1},
                                           FileCase{nullptr, false, -1}));

TEST_F(DebugModeTest, StoredModeWinsOverTheFile) {
    engine::prefs().setInt("IsDebug", 1);
    Launch("0");
    EXPECT_TRUE(Run().IsDebug);
    EXPECT_EQ(m_heard, 1);
    EXPECT_EQ(engine::prefs().getInt("IsDebug", -1), 1);
}

}  // namespace
