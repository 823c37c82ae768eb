// The table of every level's rules: what it refuses, how the loop and the next level follow
// from it, and that the baked table says what the levels are known to do.
#include <gtest/gtest.h>

#include <climits>

#include "core/LevelRules.h"
#include "engine/resources/Json.h"
#include "match/RunContext.h"
#include "support/GameFixture.h"

using engine::Json;

namespace {

// Sets just the number and the loop flag, so the other rules keep the defaults of LevelRule. A
// level is in the loop unless the caller says otherwise.
LevelRule Rule(int level, bool loop = true) {
    LevelRule r;
    r.level = level;
    r.loop = loop;
    return r;
}

// Levels 1 to 5 with 2 to 5 in the loop, 3 followed by the extra level -1, which goes back to 4.
LevelRules SmallTable() {
    // The lines below go by position, not by level number: levels[2] is level 3, levels[3] is
    // level 4 and levels[5] is level -1.
    std::vector<LevelRule> levels{Rule(1, false), Rule(2), Rule(3), Rule(4), Rule(5), Rule(-1, false)};
    levels[2].next = -1;
    levels[5].next = 4;
    levels[3].countdown = 45.0f;
    std::string why;
    auto t = LevelRules::Make(levels, why);
    EXPECT_TRUE(t) << why;
    // A refused table has already failed the test above. The empty one returned here just lets the
    // caller go on without reading an empty optional.
    return t ? *t : LevelRules{};
}

TEST(LevelRulesTest, RefusesATableThatDoesNotHoldTogether) {
    struct Case {
        const char* what;
        std::vector<LevelRule> levels;
        const char* why;
    };
    // Rule() takes no next level, so this one is put together before the table of cases.
    LevelRule toNowhere = Rule(2);
    toNowhere.next = 9;
    const Case cases[] = {
        {"two levels of one number", {Rule(1), Rule(2), Rule(2)}, "level2: two levels of one number"},
        {"a gap in the loop",
         {Rule(1), Rule(2, false), Rule(3)},
         "level3: the loop's levels must follow each other (level2 is not in it)"},
        {"the extra level in the loop",
         {Rule(-10), Rule(1)},
         "level-10: only numbered levels from 1 up can be in the loop"},
        {"a next level that is none", {Rule(1), toNowhere}, "level2: rules.next names level9, which is no level"},
        {"no loop at all", {Rule(1, false)}, "no level is in the loop"},
    };
    // The whole message is compared, because it has to name the level at fault as well as the
    // reason.
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(LevelRules::Make(c.levels, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}

TEST(LevelRulesTest, TheFileIsOuterInputAndEachBadEntryIsNamed) {
    // The cases go from the document's shape to single values: a missing list, a missing or broken
    // level number, a wrong type, a number out of range and an unknown key. 1e300 is a valid JSON
    // number, so it is the range check that has to stop it.
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "needs a 'levels' list"},
        {R"({"levels": [{"countdown": 10}]})", "each level needs its 'level' number"},
        {R"({"levels": [{"level": 1.5}]})", "each level needs its 'level' number"},
        {R"({"levels": [{"level": 1, "countdown": "ten"}]})",
         "level1: rules.countdown must be a number from 1 to 3600"},
        {R"({"levels": [{"level": 1, "countdown": 1e300}]})",
         "level1: rules.countdown must be a number from 1 to 3600"},
        {R"({"levels": [{"level": 1, "next": 2.5}]})",
         "level1: rules.next must be a whole number from -1e+06 to 1e+06"},
        {R"({"levels": [{"level": 1, "loops": true}]})", "level1: rules has no rule 'loops'"},
        // The search's pace and the sides' own countdowns: a pace of nothing would flip at once.
        {R"({"levels": [{"level": 1, "searchPace": 0}]})", "level1: rules.searchPace must be a number from 0.5 to 600"},
        {R"({"levels": [{"level": 1, "snakeCountdownB": 2}]})",
         "level1: rules.snakeCountdownB must be a number from 5 to 600"},
    };
    // Every text is well-formed JSON, so the refusal comes from FromJson and not from the parser.
    for (auto [text, expected] : cases) {
        std::string why;
        EXPECT_FALSE(LevelRules::FromJson(Json::parse(text), why)) << text;
        EXPECT_EQ(why, expected) << text;
    }
}

TEST(LevelRulesTest, ATableReadsBackAsItWasWritten) {
    const LevelRules t = SmallTable();
    std::string why;
    auto back = LevelRules::FromJson(t.ToJson(), why);
    ASSERT_TRUE(back) << why;
    // Comparing the two documents would miss a rule that ToJson leaves out, as it would be absent
    // from both. The countdown and the next level are therefore also read from the table itself.
    EXPECT_EQ(back->ToJson(), t.ToJson());
    EXPECT_EQ(back->Of(4).countdown, 45.0f);
    EXPECT_EQ(back->Next(3), -1);
}

TEST(LevelRulesTest, NextLevelsTheLoopAndItsCountdownCycle) {
    const LevelRules t = SmallTable();
    // The loop starts at the first number after its last scene: 5 is the last, so 6.
    EXPECT_EQ(t.LoopStart(), 6);
    EXPECT_EQ(t.FirstLoopScene(), 2);
    EXPECT_EQ(t.LastLoopScene(), 5);
    // Level 3 goes to -1 and from there to 4, as the table says. The rest go up by one, even -7,
    // which the table lacks, and INT_MAX stays where it is instead of overflowing.
    const std::pair<int, int> next[] = {{1, 2}, {3, -1}, {-1, 4}, {5, 6}, {40, 41}, {INT_MAX, INT_MAX}, {-7, -6}};
    for (auto [from, to] : next) EXPECT_EQ(t.Next(from), to) << from;
    // The cycle runs through the loop's levels and the one before them: 1, 2, 3, 4, 5, 1, ...
    const std::pair<int, int> cycle[] = {{5, 5}, {6, 1}, {9, 4}, {10, 5}, {11, 1}, {14, 4}};
    // Five levels take turns from 6 on. For 14, (14 - 6) % 5 = 3, and 3 on from level 1 is level
    // 4. Level 5 is still in the table and stands for itself.
    for (auto [level, of] : cycle) EXPECT_EQ(t.CountdownLevel(level), of) << level;
    EXPECT_EQ(t.Of(9).countdown, 45.0f) << "a loop level keeps the countdown of the level it cycles through";
    EXPECT_FALSE(t.Has(9)) << "a loop level has no rules of its own";
    EXPECT_TRUE(t.Has(-1));
    EXPECT_FALSE(t.Has(0));
    EXPECT_EQ(t.Of(0).sideChoice, LevelRule{}.sideChoice) << "a number the table lacks plays the common rules";
}

// The levels as the sources have them, through the table the build baked.
class BakedLevelRulesTest : public GameFixture {};

// Reads the rules the running game holds, so a change to the levels' own rules has to be matched
// in this table.
TEST_F(BakedLevelRulesTest, TheLevelsTeachFirstThenPlayTheCommonRules) {
    struct Case {
        int level;
        float countdown;  ///< 0: by the side
        bool sideChoice, skinButton, extraTime, openingView, failCloseUp, fastChildren;
        const char* reward;
    };
    // Level 43 is past the loop's start and gets its countdown by the cycle of levels 5 to 37: (43
    // - 38) % 33 = 5, and 5 on from level 5 is level 10, whose countdown is 30.
    const Case cases[] = {
        {1, 10, false, false, false, false, false, false, ""}, {2, 10, false, false, true, true, false, false, ""},
        {3, 0, true, false, true, true, false, false, ""},     {4, 0, true, true, true, true, false, true, ""},
        {5, 0, true, true, true, true, true, true, ""},        {6, 0, true, true, true, true, true, true, "hammer"},
        {7, 0, true, true, true, true, true, true, "pepper"},  {10, 30, true, true, true, true, true, true, ""},
        {13, 0, false, true, true, true, true, true, ""},      {-10, 0, false, false, false, false, false, false, ""},
        {38, 0, true, true, true, true, true, true, ""},       {43, 30, true, true, true, true, true, true, ""},
    };
    const LevelRules& t = Run().rules;
    for (const Case& c : cases) {
        const LevelRule& r = t.Of(c.level);
        // A level without a countdown of its own reads as 0 here, which is how the rows write it.
        EXPECT_EQ(r.countdown.value_or(0.0f), c.countdown) << c.level;
        EXPECT_EQ(r.sideChoice, c.sideChoice) << c.level;
        EXPECT_EQ(r.skinButton, c.skinButton) << c.level;
        EXPECT_EQ(r.extraTime, c.extraTime) << c.level;
        EXPECT_EQ(r.openingView, c.openingView) << c.level;
        EXPECT_EQ(r.failCloseUp, c.failCloseUp) << c.level;
        EXPECT_EQ(r.fastChildren, c.fastChildren) << c.level;
        EXPECT_EQ(r.reward, c.reward) << c.level;
    }
    // Level 10 leads to the extra level -10, and that one back to 11, so the numbered row goes on
    // without a gap.
    EXPECT_EQ(t.Next(10), -10);
    EXPECT_EQ(t.Next(-10), 11);
    EXPECT_EQ(t.LoopStart(), 38);
    EXPECT_EQ(t.FirstLoopScene(), 6);
    EXPECT_EQ(t.LastLoopScene(), 37);
}

}  // namespace
