// The balance report's arithmetic and files: what a designer reads off them must be right.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "BalanceStats.h"
#include "Levers.h"
#include "MatchRunner.h"
#include "Tune.h"

namespace {

using balance::Match;

// parseLevels() returns the levels in play order, or nothing for a text it refuses. The range 9-12
// gives five levels, as -10 is played between 10 and 11. Refused are a range from 0, a backward
// range, -10 by itself, and text without numbers.
TEST(Balance, LevelRangesFollowThePlayOrder) {
    struct Case {
        const char* text;
        std::vector<int> levels;  // empty: refused
    };
    const Case cases[] = {
        {"3", {3}},   {"1-3", {1, 2, 3}}, {"9-12", {9, 10, -10, 11, 12}},
        {"10", {10}},  // the extra level follows 10 only when the range goes on
        {"0-3", {}},  {"5-2", {}},        {"-10", {}},
        {"a-b", {}},  {"", {}},
    };
    for (const Case& c : cases) {
        auto got = balance::parseLevels(c.text);
        if (c.levels.empty()) {
            EXPECT_FALSE(got) << c.text;
        } else {
            // Asserted, not just expected, because the next line dereferences the result.
            ASSERT_TRUE(got) << c.text;
            EXPECT_EQ(*got, c.levels) << c.text;
        }
    }
}

TEST(Balance, AMatchIsReadFromItsEventLog) {
    const std::string log =
        "{\"frame\":1,\"t\":0.0,\"type\":\"scene\",\"name\":\"level4\"}\n"
        "{\"frame\":31,\"t\":0.5,\"type\":\"match\",\"op\":\"start\",\"duration\":30.0}\n"
        "{\"frame\":900,\"t\":14.5,\"type\":\"result\",\"outcome\":\"fail\",\"level\":4,\"side\":\"snake\"}\n"
        "{\"frame\":990,\"t\":16.0,\"type\":\"result\",\"outcome\":\"win\",\"level\":4,\"side\":\"snake\"}\n";
    auto m = balance::matchFromLog(log, "b");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->level, 4);
    EXPECT_EQ(m->side, "snake");
    EXPECT_EQ(m->group, "b");
    EXPECT_FALSE(m->win) << "the first result is the match's";
    // Counted from the match's start to its first result: 14.5 - 0.5 = 14. Neither the scene
    // record at 0 nor the second result at 16 has a say.
    EXPECT_DOUBLE_EQ(m->seconds, 14.0);
    // A log without a start or a result gives no match, and a line that is not JSON must not
    // throw.
    EXPECT_FALSE(balance::matchFromLog("{\"type\":\"scene\"}\nnot json\n", "a"));
}

TEST(Balance, CellsCountWinsAndLengthsPerLevelSideAndGroup) {
    const std::vector<Match> matches = {
        {3, "child", "a", true, 10}, {3, "child", "a", false, 30}, {3, "child", "a", true, 20},
        {3, "child", "a", true, 40}, {3, "snake", "b", false, 5},  {1, "child", "a", true, 3},
    };
    const auto cells = balance::gather(matches, {1, 2, 3});
    ASSERT_EQ(cells.size(), 3u) << "no cell for what was not played";
    EXPECT_EQ(cells[1].model, "brain");
    EXPECT_EQ(cells[0].level, 1) << "in play order";
    const balance::Cell& c = cells[1];
    EXPECT_EQ(c.side, "child");
    EXPECT_EQ(c.runs, 4);
    EXPECT_EQ(c.wins, 3);
    EXPECT_DOUBLE_EQ(c.winRate(), 0.75);
    EXPECT_DOUBLE_EQ(c.meanSeconds, 25.0);
    EXPECT_DOUBLE_EQ(c.medianSeconds, 25.0);
    EXPECT_EQ(cells[2].side, "snake");
    EXPECT_DOUBLE_EQ(cells[2].medianSeconds, 5.0);

    std::ostringstream csv;
    balance::writeCsv(cells, csv);
    std::istringstream lines(csv.str());
    std::string head, first, second;
    std::getline(lines, head);
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(head,
              "model,level,side,group,runs,wins,win_rate,win_rate_se,band_low,band_high,in_band,mean_seconds,median_"
              "seconds,seed");
    // The standard error of 3 wins in 4: sqrt(0.75 * 0.25 / 4) = 0.2165.
    EXPECT_EQ(second, "brain,3,child,a,4,3,0.750,0.217,0.45,0.75,yes,25.00,25.00,1") << "the band's edge is in it";
    EXPECT_EQ(first, "brain,1,child,a,1,1,1.000,0.000,0.75,0.95,no,3.00,3.00,1") << "a tutorial's own band";

    for (auto write : {&balance::writeWinRateSvg, &balance::writeLengthSvg}) {
        std::ostringstream svg;
        write(cells, {1, 2, 3}, svg, 1);
        const std::string s = svg.str();
        EXPECT_EQ(s.rfind("<svg ", 0), 0u);
        EXPECT_NE(s.find("</svg>\n"), std::string::npos);
        // One line per side and group that was played: child a, snake b.
        size_t paths = 0;
        for (size_t at = 0; (at = s.find("<path ", at)) != std::string::npos; ++at) ++paths;
        EXPECT_EQ(paths, 2u);
        EXPECT_EQ(s.find("nan"), std::string::npos);
    }
}

TEST(Balance, EachModelHasItsOwnCellsAndItsOwnPanel) {
    const std::vector<Match> matches = {
        {4, "snake", "a", true, 20, "hider"},   {4, "snake", "a", false, 9, "hider"},
        {4, "snake", "a", true, 20, "brain"},   {4, "child", "a", true, 12, "brain"},
        {4, "child", "b", false, 30, "person"},
    };
    const auto cells = balance::gather(matches, {4}, {"brain", "hider", "person"});
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].model, "brain") << "models in the order asked";
    EXPECT_EQ(cells[2].model, "hider");
    EXPECT_EQ(cells[2].runs, 2);
    EXPECT_DOUBLE_EQ(cells[2].winRate(), 0.5);
    EXPECT_EQ(cells[3].model, "person");
    std::ostringstream svg;
    balance::writeWinRateSvg(cells, {4}, svg, 77);
    const std::string s = svg.str();
    for (const char* m : {"brain", "hider", "person"})
        EXPECT_NE(s.find(std::string("played by ") + m + " (seed 77"), std::string::npos) << m;
    EXPECT_NE(s.find("height=\"1260\""), std::string::npos) << "three panels";
}

TEST(Balance, ModelsAreReadAsAListAndPlayOnlyTheirSide) {
    struct Case {
        const char* text;
        std::vector<std::string> models;  // empty: refused
    };
    const Case cases[] = {{"brain", {"brain"}}, {"hider,person", {"hider", "person"}},
                          {"brain,brain", {}},  {"brain,", {}},
                          {"robot", {}},        {"", {}}};
    for (const Case& c : cases) {
        auto got = balance::parseModels(c.text);
        if (c.models.empty()) {
            EXPECT_FALSE(got) << c.text;
        } else {
            ASSERT_TRUE(got) << c.text;
            EXPECT_EQ(*got, c.models) << c.text;
        }
    }
    // Levels 1, 2 and the extra level offer no side: one set of runs each, on whichever side
    // the level gives (a model's matches on the other side are dropped once played); from 3 on
    // both sides, a model of one side only its own, in both groups.
    auto count = [](const std::vector<balance::Job>& jobs, const char* model, int level, const char* side) {
        int n = 0;
        for (const auto& j : jobs)
            if (j.model == model && j.level == level && (j.side == side || (j.side.empty() && *side == '-'))) ++n;
        return n;
    };
    const auto jobs = balance::jobsFor({1, 2, 3, -10}, {"brain", "hider", "person"}, 2);
    EXPECT_EQ(count(jobs, "brain", 1, "-"), 4);
    EXPECT_EQ(count(jobs, "brain", 3, "child") + count(jobs, "brain", 3, "snake"), 8);
    EXPECT_EQ(count(jobs, "hider", 1, "-"), 4);
    EXPECT_EQ(count(jobs, "hider", 2, "-"), 4);
    EXPECT_EQ(count(jobs, "hider", -10, "-"), 4);
    EXPECT_EQ(count(jobs, "hider", 3, "child"), 0);
    EXPECT_EQ(count(jobs, "person", 3, "child"), 4);
    EXPECT_EQ(count(jobs, "person", -10, "-"), 4);
    // A model plays the same matches as another: the seed depends on level, group and run only.
    balance::Job a{5, "child", "b", 3, "brain"}, b{5, "snake", "b", 3, "person"};
    EXPECT_EQ(balance::seedOf(a, 1), balance::seedOf(b, 1));
    EXPECT_NE(balance::seedOf(a, 1), balance::seedOf(a, 2));
}

TEST(Balance, ALeverIsWrittenIntoItsOwnLineOfTheSourceAndTheRestStaysAsWritten) {
    const std::string text =
        "{\n"
        "  \"room\": {\"size\": [10, 9]},\n"
        "  \"tunables\": {\"snakeSpeed\": 3.1, \"childSpeed\": 3.5, \"childAISpeed\": 0.5},\n"
        "  \"player\": \"Child\"\n"
        "}\n";
    const engine::Json source = engine::Json::parse(text);
    const balance::Lever* speed = balance::leverNamed("childSpeed");
    ASSERT_NE(speed, nullptr);
    // Faster children on the snake side, the helpers' factor down by the same ratio.
    engine::Json edited = balance::withValue(source, *speed, 4.0);
    EXPECT_DOUBLE_EQ(balance::valueIn(edited, *speed), 4.0);
    EXPECT_DOUBLE_EQ(edited["tunables"]["childAISpeed"].get<double>(), 0.44);
    EXPECT_DOUBLE_EQ(balance::valueIn(balance::withValue(source, *speed, 99), *speed), speed->high) << "bounded";
    const balance::Lever* pace = balance::leverNamed("searchPace");
    ASSERT_NE(pace, nullptr);
    EXPECT_DOUBLE_EQ(balance::valueIn(source, *pace), pace->fallback) << "left out: the game's value";
    edited = balance::withValue(edited, *pace, 4.256);
    EXPECT_EQ(balance::rewriteSections(text, edited, {"rules", "tunables"}),
              "{\n"
              "  \"room\": {\"size\": [10, 9]},\n"
              "  \"tunables\": {\"snakeSpeed\": 3.1, \"childSpeed\": 4.0, \"childAISpeed\": 0.44},\n"
              "  \"player\": \"Child\",\n"
              "  \"rules\": {\"searchPace\": 4.26}\n"
              "}\n");
    // A level of one countdown has it for each side and group until one is set.
    const engine::Json timed = engine::Json::parse(R"({"rules": {"countdown": 30}})");
    EXPECT_DOUBLE_EQ(balance::valueIn(timed, *balance::leverNamed("snakeCountdownB")), 30);
}

TEST(Balance, TheLeverToMoveIsTheFirstOfItsSideAndGroupThatHasRoomTheWayTheCellNeeds) {
    const engine::Json source = engine::Json::parse(R"({"rules": {"searchPace": 15}})");
    // Snakes win too often: the search faster first.
    const balance::Lever* l = balance::leverFor(source, "snake", "a", false);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->key, "searchPace");
    EXPECT_GT(l->sign, 0) << "more seconds a piece help the snake: the report says lower it";
    // Snakes win too seldom: the pace is at its bound, the start comes next.
    l = balance::leverFor(source, "snake", "a", true);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->key, "searchStart");
    // A lever of one group only moves that group's cells.
    for (const balance::Lever& lever : balance::levers()) {
        if (lever.key == "childCountdownB") {
            EXPECT_EQ(lever.group, "b");
        }
    }
    // Only group b's children win too seldom: b's own countdown first; a level without the side
    // choice plays one countdown whatever the side, so a side's own does nothing there.
    const engine::Json plain = engine::Json::parse(R"({"tunables": {"snakeSpeed": 3}})");
    EXPECT_EQ(balance::leverFor(plain, "child", "b", true, true)->key, "childCountdownB");
    EXPECT_EQ(balance::leverFor(plain, "child", "b", true, false)->key, "snakeSpeed");
    const engine::Json tutorial = engine::Json::parse(R"({"rules": {"sideChoice": false}})");
    EXPECT_FALSE(balance::applies(tutorial, *balance::leverNamed("childCountdownB")));
    EXPECT_EQ(balance::leverFor(tutorial, "child", "b", true, true)->key, "snakeSpeed");
    const engine::Json ownLength = engine::Json::parse(R"({"rules": {"countdown": 30}})");
    EXPECT_FALSE(balance::applies(ownLength, *balance::leverNamed("snakeCountdownA")));
    const engine::Json maxed = engine::Json::parse(
        R"({"tunables": {"snakeSpeed": 1.5, "childAISpeed": 2.0}, "rules": {"childCountdownA": 60}})");
    EXPECT_EQ(balance::leverFor(maxed, "child", "a", true), nullptr) << "nothing left to move";
    ASSERT_NE(balance::leverFor(maxed, "child", "b", true), nullptr);
    EXPECT_EQ(balance::leverFor(maxed, "child", "b", true)->key, "childCountdownB");
}

TEST(Balance, ATuningMeasuresHowFarTheCellsAreFromTheirBands) {
    std::vector<balance::Cell> cells(3);
    cells[0] = {"brain", 5, "child", "a", 10, 6};   // 60 %: in
    cells[1] = {"brain", 5, "snake", "a", 10, 9};   // 90 %: 25 points over 65
    cells[2] = {"person", 1, "child", "b", 10, 5};  // 50 %: 25 under the tutorial's 75
    EXPECT_NEAR(balance::distanceFromBands(cells), 2 * 0.25 * 0.25, 1e-9);
    cells.resize(1);
    EXPECT_EQ(balance::distanceFromBands(cells), 0);
}

}  // namespace
