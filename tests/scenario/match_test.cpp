// Whole matches in the shipped rooms, headless, read back from the event log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scenario/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using scenario::Exec;
using scenario::Quote;
using scenario::RunResult;

namespace {

// Each test launches the binary through Exec and judges the match by the events that "--events -"
// prints, never by looking inside the game. The level to play is planted beforehand as a saved
// preference, so SetLevel has to run before the launch it is meant for. The data folder is the
// only state that passes from one launch to the next, which is why tests that launch repeatedly
// empty it and set the level again in between.
class MatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::TestTempDir("sh-match");
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Data() const { return " --data-dir " + Quote((m_dir / "data").string()); }
    void SetLevel(int level) { ASSERT_EQ(Exec("prefs set Level " + std::to_string(level) + Data()).code, 0); }
    // The temporary stream closes at the end of its statement, so the script is complete on disk
    // before a launch reads it. A second call overwrites the first script. The leading space lets
    // the result be appended to other arguments.
    std::string Script(const std::string& json) {
        fs::path p = m_dir / "script.json";
        std::ofstream(p) << json;
        return " --script " + Quote(p.string());
    }
    // An empty name counts every event of the type, as the "result" checks do.
    static int Count(const std::vector<engine::Json>& ev, const std::string& type, const std::string& name = "") {
        int n = 0;
        for (auto& e : ev)
            if (e["type"] == type && (name.empty() || e.value("name", "") == name)) ++n;
        return n;
    }
    fs::path m_dir;
};

TEST_F(MatchTest, LevelThreeAsTheChildHuntsFlipsEatsAndEndsTheSameWayTwice) {
    SetLevel(3);
    std::string args = "--headless --until-result --autoplay --side child --seed 7 --events -" + Data();
    RunResult first = Exec(args);
    ASSERT_EQ(first.code, 0) << first.err;
    auto ev = first.events();
    EXPECT_GT(Count(ev, "bus", "SnakeHide"), 0);
    EXPECT_GT(Count(ev, "bus", "ChargeState"), 0);
    EXPECT_GT(Count(ev, "bus", "ChargeValue"), 0);
    EXPECT_GT(Count(ev, "bus", "ChargeObject"), 0);
    EXPECT_GT(Count(ev, "bus", "EatSnake"), 0);
    EXPECT_EQ(Count(ev, "result"), 1);
    // Eaten snakes are eaten once each.
    std::vector<std::string> eaten;
    for (auto& e : ev)
        if (e["type"] == "bus" && e["name"] == "EatSnake") eaten.push_back(e["args"][1].get<std::string>());
    // Sorting brings equal names together, so one adjacent pair is enough to prove that a snake
    // was eaten twice.
    std::sort(eaten.begin(), eaten.end());
    EXPECT_EQ(std::adjacent_find(eaten.begin(), eaten.end()), eaten.end());

    // Same seed, fresh data again: the same log byte for byte.
    fs::remove_all(m_dir / "data");
    // Emptying the folder also drops the saved level, so it is set again; progress left by the
    // first run would give the second a different start.
    fs::create_directories(m_dir / "data");
    SetLevel(3);
    RunResult second = Exec(args);
    EXPECT_EQ(first.out, second.out);
}

TEST_F(MatchTest, OnLevelTwoTheSnakeHidesAndThePlayersChildFlipsItsPiece) {
    // Level 2 teaches the flip: the player's child (driven by its brain here) finds the hidden
    // snake and kicks its piece over.
    SetLevel(2);
    RunResult r = Exec("--headless --until-result --autoplay --seed 2 --events -" + Data());
    ASSERT_EQ(r.code, 0) << r.err;
    // -1 stands for "not seen", and the "< 0" tests below keep the first occurrence only.
    int hideFrame = -1, flipFrame = -1;
    for (auto& e : r.events()) {
        if (e["type"] != "bus") continue;
        if (e["name"] == "SnakeHide" && e["args"][0] == "Snake" && hideFrame < 0) hideFrame = e["frame"];
        if (e["name"] == "ChargeObject" && flipFrame < 0) flipFrame = e["frame"];
    }
    EXPECT_GT(hideFrame, 0);
    // A hide at frame 120 and a flip at 300 would pass; with no flip at all, -1 is not above 120
    // and the check fails.
    EXPECT_GT(flipFrame, hideFrame);
    EXPECT_EQ(Count(r.events(), "result"), 1);
}

TEST_F(MatchTest, EveryShippedLevelPlaysToAResult) {
    for (int level : {1, 2, 3}) {
        fs::remove_all(m_dir / "data");
        fs::create_directories(m_dir / "data");
        SetLevel(level);
        RunResult r = Exec("--headless --until-result --autoplay --seed 3 --events -" + Data());
        ASSERT_EQ(r.code, 0) << "level " << level << ": " << r.err;
        EXPECT_EQ(Count(r.events(), "result"), 1) << "level " << level;
        for (auto& e : r.events())
            if (e["type"] == "log") {
                // A run can exit with 0 and reach its result while still logging errors, so these
                // are checked separately.
                EXPECT_NE(e["level"], "error") << "level " << level << ": " << e.dump();
            }
    }
}

TEST_F(MatchTest, ASideChosenOnTheCommandLineTimesTheMatchAsTheSameSideTappedOnTheStartScreen) {
    // Level 12 holds seven characters: its countdown starts at the crowded levels' 30 s, and the
    // side chosen sizes it again, whichever way it was chosen.
    struct Case {
        const char* side;
        const char* group;
        double seconds;
    } cases[] = {{"snake", "a_0514", 20}, {"child", "a_0514", 30}, {"snake", "b_0612", 20}, {"child", "b_0612", 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " " + c.group);
        // If no match starts, -1 stays and matches none of the expected durations.
        double started[2] = {-1, -1};
        for (int way = 0; way < 2; ++way) {
            fs::remove_all(m_dir / "data");
            fs::create_directories(m_dir / "data");
            SetLevel(12);
            const std::string button = std::string(c.side) == "snake" ? "m_Btn_snack" : "m_Btn_child";
            // Both ways press Play at frame 40, so how the side was chosen is the only difference
            // between them. The run's 60 frames leave 20 for the start to be logged.
            const std::string how = way == 0 ? Script(R"([{"frame": 20, "tap": "GamePanel/)" + button +
                                                      R"("}, {"frame": 40, "tap": "GamePanel/m_Btn_Play"}])")
                                             : " --side " + std::string(c.side) +
                                                   Script(R"([{"frame": 40, "tap": "GamePanel/m_Btn_Play"}])");
            RunResult r =
                Exec("--headless --frames 60 --events - --remote ab_experiment_group=" + std::string(c.group) + how +
                     Data());
            ASSERT_EQ(r.code, 0) << r.err;
            for (auto& e : r.events())
                if (e["type"] == "match" && e["op"] == "start") started[way] = e["duration"].get<double>();
        }
        // Both ways are held to the table's value, not just to each other, so being wrong in the
        // same way also fails.
        EXPECT_EQ(started[0], c.seconds) << "tapped";
        EXPECT_EQ(started[1], c.seconds) << "on the command line";
    }
}

}  // namespace
