// The back key (Escape; a phone's back button) as a player presses it: it closes a panel with
// a way back, pauses a running match, quits from the start screen, and leaves the result
// screens alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scenario/RunBinary.h"

namespace fs = std::filesystem;
using scenario::Exec;
using scenario::Quote;

namespace {

class BackKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("sh-back-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    /// Runs level `level` with the input script; the run's events.
    scenario::RunResult Run(int level, const std::string& steps, const std::string& length) {
        const std::string dir = " --data-dir " + Quote((m_dir / "data").string());
        EXPECT_EQ(Exec("prefs set Level " + std::to_string(level) + dir).code, 0);
        const fs::path script = m_dir / "steps.json";
        std::ofstream(script) << steps;
        return Exec("--headless " + length + " --events - --script " + Quote(script.string()) + dir);
    }
    static std::vector<engine::Json> Backs(const scenario::RunResult& r) {
        std::vector<engine::Json> v;
        for (const engine::Json& e : r.events())
            if (e["type"] == "ui" && e["op"] == "back") v.push_back(e);
        return v;
    }
    fs::path m_dir;
};

TEST_F(BackKeyTest, OnTheStartScreenItQuits) {
    const scenario::RunResult r = Run(3, R"([{"frame": 30, "key": "escape"}])", "--frames 600");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto backs = Backs(r);
    ASSERT_EQ(backs.size(), 1u);
    EXPECT_EQ(backs[0]["panel"], "GamePanel");
    EXPECT_EQ(backs[0]["result"], "quit");
    EXPECT_NE(r.err.find(" 30 frames"), std::string::npos) << "the run ended with that frame: " << r.err;
}

TEST_F(BackKeyTest, OverTheStartScreenItClosesTheSettingsPanelInsteadOfQuitting) {
    const scenario::RunResult r =
        Run(3, R"([{"frame": 20, "tap": "GamePanel/m_Btn_Setting"}, {"frame": 60, "key": "escape"}])", "--frames 200");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto backs = Backs(r);
    ASSERT_EQ(backs.size(), 1u);
    EXPECT_EQ(backs[0]["panel"], "SettingPanel");
    EXPECT_EQ(backs[0]["result"], "closed");
    int closed = 0;
    for (const engine::Json& e : r.events()) closed += e["type"] == "overlay" && e["op"] == "close";
    EXPECT_EQ(closed, 1);
    EXPECT_NE(r.err.find(" 200 frames"), std::string::npos) << "the run went on: " << r.err;
}

TEST_F(BackKeyTest, ItClosesTheSkinShopAndPausesAMatchThatItThenResumes) {
    // The shop from level 4's start screen, closed by the key; then Play, the key in play (the
    // pause) and again (the match goes on).
    const scenario::RunResult r = Run(4, R"([{"frame": 20, "tap": "GamePanel/m_Btn_Skin"},
        {"frame": 60, "key": "escape"}, {"frame": 120, "tap": "GamePanel/m_Btn_Play"}, {"frame": 160, "key": "ac back"},
        {"frame": 180, "key": "escape"}])",
                                      "--frames 200");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto backs = Backs(r);
    ASSERT_EQ(backs.size(), 3u);
    EXPECT_EQ(backs[0]["panel"], "SkinPanel");
    EXPECT_EQ(backs[0]["result"], "closed");
    EXPECT_EQ(backs[1]["panel"], "GamePanel");
    EXPECT_EQ(backs[1]["result"], "paused") << "a running match is paused, not left";
    EXPECT_EQ(backs[2]["panel"], "PausePanel");
    EXPECT_EQ(backs[2]["result"], "closed");
    bool played = false;
    for (const engine::Json& e : r.events()) played = played || (e["type"] == "match" && e["op"] == "start");
    EXPECT_TRUE(played) << "back at the level's start screen, Play starts the match";
}

TEST_F(BackKeyTest, APauseHoldsTheWholeMatchAndHomeGivesItUp) {
    // The same self-played match with and without two seconds of pause: the pause moves the
    // result by exactly its frames, since nothing of the match runs meanwhile.
    const std::string play = "--until-result --autoplay --side child --seed 4";
    auto resultFrame = [](const scenario::RunResult& r) {
        for (const engine::Json& e : r.events())
            if (e["type"] == "result") return e["frame"].get<int64_t>();
        return int64_t{-1};
    };
    const int64_t plain = resultFrame(Run(3, "[]", play));
    ASSERT_GT(plain, 200);
    const scenario::RunResult paused =
        Run(3, R"([{"frame": 100, "key": "escape"}, {"frame": 220, "key": "escape"}])", play);
    EXPECT_EQ(resultFrame(paused), plain + 120);

    // Home from the pause: the level's start screen again, the match given up.
    const scenario::RunResult home =
        Run(3, R"([{"frame": 20, "tap": "GamePanel/m_Btn_child"}, {"frame": 40, "tap": "GamePanel/m_Btn_Play"},
        {"frame": 100, "key": "escape"}, {"frame": 130, "tap": "PausePanel/m_Btn_Home"}])",
            "--frames 200");
    EXPECT_EQ(home.code, 0) << home.err;
    int scenes = 0, results = 0;
    for (const engine::Json& e : home.events()) {
        scenes += e["type"] == "scene" && e["name"] == "level3";
        results += e["type"] == "result";
    }
    EXPECT_EQ(scenes, 2) << "the level loaded again";
    EXPECT_EQ(results, 0) << "given up, not decided";
}

}  // namespace
