/*
 * Checks how a match's length and pace are settled from the A/B group, the level's rule and remote
 * values. Some tests work on an ABConfig alone; the launch tests go through the kits' start and
 * then read both Run().abConfig and the group kept in GameData. That stored group outlives a
 * relaunch and goes before what the server says later. GetABGroup gives 0 for a, 1 for b and -1
 * while none is stored.
 */
#include <gtest/gtest.h>

#include "core/LevelRules.h"
#include "engine/kits/Kits.h"
#include "engine/log/Log.h"
#include "match/ABConfig.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/RunContext.h"
#include "match/RunStartUp.h"
#include "support/GameFixture.h"

namespace {

class ABConfigTest : public GameFixture {
protected:
    // What a launch does: the kits start, which runs the set-up.
    void Launch() {
        RunStartUp::OnGameStart();
        engine::Kits::get().publisher().initialize();
        engine::Kits::get().ads().initialize();
    }
    // Stands in for a second launch within one process: kits and config go back to their starting
    // state while GameData is left alone, so a group found afterwards comes from storage.
    void Relaunch() {
        engine::Kits::get().reset();
        Run().abConfig = ABConfig{};
        Launch();
    }
};

TEST_F(ABConfigTest, GroupValues) {
    ABConfig c;
    c.SetGroup(ABGroup::b, false);
    EXPECT_EQ(c.childTime, 25);
    EXPECT_EQ(c.snackTime, 20);
    EXPECT_FLOAT_EQ(c.aiSpeed, 0.6f);
    c.SetGroup(static_cast<ABGroup>(5), false);  // any other value gets b's values
    EXPECT_EQ(c.childTime, 25);
    c.ChangeGroup();  // and is left alone by the switch
    // The odd number itself is kept, so a config can hold b's values without its group being equal
    // to ABGroup::b.
    EXPECT_EQ(static_cast<int>(c.abGroup), 5);
    c.SetGroup(ABGroup::a, false);
    c.ChangeGroup();
    EXPECT_EQ(c.abGroup, ABGroup::b);
    EXPECT_EQ(GameData::GetABGroup(), 1);
}

// The order is the length for that side and group, then the level's countdown, then the group's
// value. For Child with a countdown of 12, b has its own 34 and keeps it, while a has none and
// gets 12; without the countdown a falls back to 30.
TEST_F(ABConfigTest, ALevelsOwnLengthForASideAndGroupGoesBeforeItsCountdownAndTheGroups) {
    LevelRule rule;
    // Only b's Child and a's Snack get a length of their own, so each side is tried both with and
    // without one.
    rule.childCountdownB = 34;
    rule.snakeCountdownA = 17;
    struct Case {
        ABGroup group;
        ChildOrSnack side;
        std::optional<float> countdown;
        float want;
    } cases[] = {
        {ABGroup::a, ChildOrSnack::Child, {}, 30}, {ABGroup::b, ChildOrSnack::Child, {}, 34},
        {ABGroup::a, ChildOrSnack::Snack, {}, 17}, {ABGroup::b, ChildOrSnack::Snack, {}, 20},
        {ABGroup::a, ChildOrSnack::Child, 12, 12}, {ABGroup::b, ChildOrSnack::Child, 12, 34},
        {ABGroup::b, ChildOrSnack::None, 12, 12},  // before a side is chosen, the level's own
        {ABGroup::a, ChildOrSnack::None, {}, 20},
    };
    for (const Case& c : cases) {
        ABConfig config;
        config.SetGroup(c.group, false);
        // The rule is shared by all cases, so the countdown is assigned even when empty; otherwise
        // the 12 of one case would carry over into the next.
        rule.countdown = c.countdown;
        EXPECT_FLOAT_EQ(config.MatchLength(rule, c.side, false), c.want)
            << static_cast<int>(c.group) << " " << static_cast<int>(c.side) << " " << c.countdown.value_or(0);
    }
}

TEST_F(ABConfigTest, ParsesTheGroupBeforeTheUnderscore) {
    const std::pair<const char*, int> cases[] = {{"a_0514", 0},  {"b_0612", 1}, {"b", 1}, {"a", 0},
                                                 {"B_0612", -1}, {"c_1", -1},   {"", -1}, {"_b", -1}};
    for (auto [name, want] : cases) {
        // An empty result is turned into -1, which cannot be mistaken for a group, as those are 0
        // and 1. The match is exact: a capital B is refused.
        auto g = ABConfig::ParseGroupName(name);
        EXPECT_EQ(g ? static_cast<int>(*g) : -1, want) << name;
    }
}

TEST_F(ABConfigTest, FirstLaunchStoresTheServersGroupAndTheNextReadsIt) {
    engine::Kits::get().setRemoteVariable("ab_experiment_group", "b_0612");
    engine::Kits::get().setRemoteVariable("childTime", "99");  // the group's values win over it
    Launch();
    EXPECT_EQ(GameData::GetABGroup(), 1);
    EXPECT_EQ(Run().abConfig.ab_experiment_group, "b_0612");
    EXPECT_EQ(Run().abConfig.childTime, 25);
    EXPECT_FLOAT_EQ(Run().abConfig.aiSpeed, 0.6f);

    // The new name points to the other group, so a launch that asked the server again would end up
    // in a and fail the check below.
    engine::Kits::get().setRemoteVariable("ab_experiment_group", "a_9999");  // not asked again
    Relaunch();
    EXPECT_EQ(Run().abConfig.abGroup, ABGroup::b);
    // The server's name is not kept along with the group: after a relaunch it reads a_0514, as in
    // a launch without a server group, even though the group in force is b.
    EXPECT_EQ(Run().abConfig.ab_experiment_group, "a_0514");
}

TEST_F(ABConfigTest, UnknownGroupNameStoresNothing) {
    engine::Kits::get().setRemoteVariable("ab_experiment_group", "x_1");
    engine::Kits::get().setRemoteVariable("snackTime", "15");
    Launch();
    EXPECT_EQ(GameData::GetABGroup(), -1);
    // The field's default and b's value are both 20, so 15 can only be the remote one.
    EXPECT_EQ(Run().abConfig.snackTime, 15);  // what the remote load left stays for this run
    EXPECT_EQ(Run().abConfig.abGroup, ABGroup::a);
}

TEST_F(ABConfigTest, NoServerGroupMeansGroupA) {
    Launch();
    EXPECT_EQ(GameData::GetABGroup(), 0);
    EXPECT_EQ(Run().abConfig.ab_experiment_group, "a_0514");
}

}  // namespace

namespace {
// The remote load keeps a match length or a pace that no match could have: it would become a
// negative countdown, or one past what the clock can hold.
TEST(ABConfigRemote, LengthsAndPaceOutsideTheirRangeKeepTheField) {
    struct Case {
        const char* name;
        const char* value;
        float childTime, snackTime, aiSpeed;  // after the load
    };
    // Both ends of the range are tried: lengths of 1 and 3600 are taken, while 0 and 3601 leave
    // the defaults of 30 and 20.
    const Case cases[] = {
        {"childTime", "25", 25, 20, 0.7f},     {"childTime", "-5", 30, 20, 0.7f},
        {"childTime", "0", 30, 20, 0.7f},      {"childTime", "2147483647", 30, 20, 0.7f},
        {"childTime", "3600", 3600, 20, 0.7f}, {"snackTime", "3601", 30, 20, 0.7f},
        {"snackTime", "1", 30, 1, 0.7f},       {"aiSpeed", "nan", 30, 20, 0.7f},
        {"aiSpeed", "-1", 30, 20, 0.7f},       {"aiSpeed", "1e30", 30, 20, 0.7f},
        {"aiSpeed", "0.5", 30, 20, 0.5f},
    };
    engine::log::setQuiet(true);
    for (const Case& c : cases) {
        ABConfig config;
        // Just the case's own variable gets an answer, so the other two fields must come out at
        // their defaults.
        config.LoadRemote([&](std::string_view name) -> std::optional<std::string> {
            if (name == c.name) return std::string(c.value);
            return std::nullopt;
        });
        EXPECT_EQ(config.childTime, c.childTime) << c.name << "=" << c.value;
        EXPECT_EQ(config.snackTime, c.snackTime) << c.name << "=" << c.value;
        EXPECT_FLOAT_EQ(config.aiSpeed, c.aiSpeed) << c.name << "=" << c.value;
    }
    // The quiet setting outlives the test, so it is undone here; the EXPECT checks above do not
    // return early, so a failed case still gets this far.
    engine::log::setQuiet(false);
}
}  // namespace
