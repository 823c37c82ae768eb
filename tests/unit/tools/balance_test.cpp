// The balance report's arithmetic and files: what a designer reads off them must be right.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "BalanceStats.h"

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
    // Level 2 is asked for but was never played, so it gets no cell.
    const auto cells = balance::gather(matches, {1, 2, 3});
    ASSERT_EQ(cells.size(), 3u) << "no cell for what was not played";
    EXPECT_EQ(cells[0].level, 1) << "in play order";
    const balance::Cell& c = cells[1];
    EXPECT_EQ(c.side, "child");
    EXPECT_EQ(c.runs, 4);
    EXPECT_EQ(c.wins, 3);
    EXPECT_DOUBLE_EQ(c.winRate(), 0.75);
    EXPECT_DOUBLE_EQ(c.meanSeconds, 25.0);
    // The lengths are 10, 20, 30 and 40, the lost match included. With an even count the median is
    // the mean of the middle two, (20 + 30) / 2 = 25, here equal to the mean.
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
    EXPECT_EQ(head, "level,side,group,runs,wins,win_rate,band_low,band_high,in_band,mean_seconds,median_seconds");
    // The row after level 1's. Its win rate, 3 / 4 = 0.750, equals band_high and still counts as
    // inside.
    EXPECT_EQ(second, "3,child,a,4,3,0.750,0.45,0.75,yes,25.00,25.00") << "the band's edge is in it";

    // Both charts have the same signature and must pass the same checks.
    for (auto write : {&balance::writeWinRateSvg, &balance::writeLengthSvg}) {
        std::ostringstream svg;
        write(cells, {1, 2, 3}, svg);
        const std::string s = svg.str();
        EXPECT_EQ(s.rfind("<svg ", 0), 0u);
        EXPECT_NE(s.find("</svg>\n"), std::string::npos);
        // One line per side and group that was played: child a, snake b.
        size_t paths = 0;
        // The step of one moves past the match just found, or the search would find it forever.
        for (size_t at = 0; (at = s.find("<path ", at)) != std::string::npos; ++at) ++paths;
        EXPECT_EQ(paths, 2u);
        EXPECT_EQ(s.find("nan"), std::string::npos);
    }
}

}  // namespace
