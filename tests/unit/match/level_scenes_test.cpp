/*
 * Checks how a level number becomes an index, a next level, a scene name and a progression text,
 * and how saved values are brought into the playable range. The current level and random level are
 * observables held by Run(), filled from the GameData store when a run is made. Tests of loading
 * therefore write the store first and then call NewRun.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "core/RunState.h"
#include "match/GameData.h"
#include "match/LevelScenes.h"
#include "match/RunContext.h"
#include "support/GameFixture.h"

namespace {

class LevelScenesTest : public GameFixture {};

// Past 37 the index repeats 5 to 37, a cycle of 33 levels: 38 gives 5, 70 gives 37, and 71 and 104
// give 5 again.
TEST_F(LevelScenesTest, LevelIndexFollowsTheNumberThenLoops) {
    const std::pair<int, int> cases[] = {{1, 1},   {10, 10}, {-10, -10}, {37, 37}, {38, 5},
                                         {43, 10}, {70, 37}, {71, 5},    {104, 5}};
    for (auto [level, index] : cases) EXPECT_EQ(LevelScenes::GetLevelIndex(level), index) << level;
}

// The extra level -10 sits between 10 and 11, so stepping on from 10 gives -10 and from there 11,
// not -9.
TEST_F(LevelScenesTest, AddLevelGoesThroughTheExtraLevel) {
    const std::pair<int, int> cases[] = {{9, 10}, {10, -10}, {-10, 11}, {37, 38}, {1, 2}};
    for (auto [from, to] : cases) {
        Run().level().SetValue(from);
        LevelScenes::AddLevel();
        EXPECT_EQ(Run().level().Value(), to) << from;
        EXPECT_EQ(GameData::GetLevel(), to) << "every change is stored";
    }
}

TEST_F(LevelScenesTest, TheLastLevelNumberStaysInsteadOfWrapping) {
    Run().level().SetValue(std::numeric_limits<int>::max());
    // Adding one to the largest int would overflow, which is undefined behaviour for a signed
    // number.
    LevelScenes::AddLevel();
    EXPECT_EQ(Run().level().Value(), std::numeric_limits<int>::max());
    EXPECT_TRUE(Run().IsLoopLevel());
}

// A level below 1 becomes 1 unless it is the extra level -10, and a random level is held within 6
// to 37: 5 becomes 6 and 38 becomes 37. The correction applies to the run's values and is not
// written back by loading.
TEST_F(LevelScenesTest, SavedValuesTheGameCannotPlayPlayTheNearestOneAndStayStored) {
    struct Case {
        int savedLevel, level;
        int savedRandom, random;
    };
    const Case cases[] = {
        {0, 1, 5, 6},  {-5, 1, 38, 37}, {-10, -10, 6, 6}, {INT_MIN, 1, INT_MAX, 37}, {INT_MAX, INT_MAX, -1, 6},
        {3, 3, 37, 37}};
    for (const Case& c : cases) {
        GameData::SetLevel(c.savedLevel);
        GameData::SetRandomLevel(c.savedRandom);
        NewRun();
        EXPECT_EQ(Run().level().Value(), c.level) << c.savedLevel;
        EXPECT_EQ(Run().randomLevel().Value(), c.random) << c.savedRandom;
        EXPECT_EQ(GameData::GetLevel(), c.savedLevel) << "the store keeps its value until the game writes";
        EXPECT_EQ(GameData::GetRandomLevel(), c.savedRandom);
    }
}

TEST_F(LevelScenesTest, SceneNames) {
    struct Case {
        int level, random;
        const char* scene;
    };
    // The random level names the scene once the level is past 37: 38 with 12 gives "level12",
    // while 25 with 12 keeps "level25".
    const Case cases[] = {{-10, 1, "level-10"}, {38, 12, "level12"}, {25, 12, "level25"}, {1, 30, "level1"}};
    for (const auto& c : cases) {
        Run().level().SetValue(c.level);
        Run().randomLevel().SetValue(c.random);
        EXPECT_EQ(Run().CurrentSceneName(), c.scene);
    }
}

TEST_F(LevelScenesTest, ObservablesStartFromTheStore) {
    // 7 and 9 both lie in the playable ranges, so they must arrive unchanged.
    GameData::SetLevel(7);
    GameData::SetRandomLevel(9);
    NewRun();  // observables made anew, from the store
    EXPECT_EQ(Run().level().Value(), 7);
    EXPECT_EQ(Run().randomLevel().Value(), 9);
}

TEST_F(LevelScenesTest, RandomLevelStaysInSixToThirtySeven) {
    bool saw6 = false, saw37 = false;
    // Both ends belong to the range, which leaves 32 values. If they are equally likely, 2000
    // draws miss a given end with a chance of (31/32)^2000, which is practically nil.
    for (int i = 0; i < 2000; ++i) {
        LevelScenes::UpdateRandomLv();
        int r = Run().randomLevel().Value();
        ASSERT_GE(r, 6);
        ASSERT_LE(r, 37);
        saw6 |= r == 6;
        saw37 |= r == 37;
    }
    EXPECT_TRUE(saw6 && saw37);
}

// Digits are padded to three and the minus sign is not counted, so -10 gives "-010" and not "-10".
TEST_F(LevelScenesTest, ProgressionTexts) {
    EXPECT_EQ(LevelScenes::ProgressionLevelText(7), "Level007");
    EXPECT_EQ(LevelScenes::ProgressionLevelText(12), "Level012");
    EXPECT_EQ(LevelScenes::ProgressionLevelText(-10), "Level-010");
    EXPECT_EQ(LevelScenes::ProgressionLevelText(123), "Level123");
}

}  // namespace
