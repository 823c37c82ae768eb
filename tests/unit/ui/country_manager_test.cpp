// The flags and names of the duel's labels: the player is always "You" under the same flag, the
// others draw names that do not repeat while the pool lasts and flags that leave the pool once
// drawn twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "support/GameFixture.h"
#include "ui/CountryManager.h"

namespace {

class CountryManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Eight flags, only their names matter here.
        const auto folder = m_dir / "res" / "UI" / "CountryIcon";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 8; ++i) std::ofstream(folder / ("F" + std::to_string(i) + ".png")) << "png";
        engine::Resources::setRoot((m_dir / "res").string());
        engine::Json objects = engine::Json::array();
        for (int i = 0; i < 40; ++i)
            objects.push_back(
                {{"id", i + 1}, {"name", "C" + std::to_string(i)}, {"components", {{{"type", "TestChild"}}}}});
        LoadScene("level13", objects);
    }
    void TearDown() override {
        engine::Resources::setRoot(SH_SOURCE_DIR "/content/resources");
        GameFixture::TearDown();
    }
    BaseControl* Character(int i) {
        return engine::SceneManager::get().findByName("C" + std::to_string(i))->getComponent<BaseControl>();
    }
    CountryManager& Countries() { return *CountryManager::Instance(); }
};

TEST_F(CountryManagerTest, ThePlayerIsYouUnderTheSeventhFlagOnEveryLevel) {
    // A podium level after another: each one's player is a new character.
    for (int level = 0; level < 4; ++level) {
        const auto& you = Countries().GetInfo(Character(level), CountryManager::kPlayerCountry);
        EXPECT_EQ(you.name, "You");
        EXPECT_EQ(you.countryIcon, "UI/CountryIcon/F6") << "level " << level;
        // Rivals in between draw from the pools.
        for (int r = 0; r < 3; ++r) Countries().GetInfo(Character(10 + level * 3 + r), -1);
    }
}

TEST_F(CountryManagerTest, ACharacterKeepsWhatItWasGiven) {
    const auto& first = Countries().GetInfo(Character(0), -1);
    const std::string name = first.name, flag = first.countryIcon;
    const auto& again = Countries().GetInfo(Character(0), CountryManager::kPlayerCountry);
    EXPECT_EQ(again.name, name) << "asked again, even as the player, it is the same record";
    EXPECT_EQ(again.countryIcon, flag);
}

TEST_F(CountryManagerTest, NamesDoNotRepeatUntilThePoolIsSpentThenItStartsAgain) {
    const auto& all = CountryManager::AllchildNameStrs();
    ASSERT_EQ(all.size(), 11u);
    std::set<std::string> given;
    for (int i = 0; i < 11; ++i) {
        const std::string n = Countries().GetInfo(Character(i), -1).name;
        EXPECT_NE(std::find(all.begin(), all.end(), n), all.end()) << n;
        EXPECT_TRUE(given.insert(n).second) << n << " twice";
    }
    EXPECT_EQ(Countries().remainingNames(), 0u);
    const std::string next = Countries().GetInfo(Character(11), -1).name;
    EXPECT_NE(std::find(all.begin(), all.end(), next), all.end()) << "a fresh pool after the last name";
    EXPECT_EQ(Countries().remainingNames(), 10u);
}

TEST_F(CountryManagerTest, AFlagLeavesThePoolOnceDrawnTwice) {
    std::map<std::string, int> draws;
    for (int i = 0; i < 16; ++i) {
        ++draws[Countries().GetInfo(Character(i), -1).countryIcon];
        for (const auto& [flag, n] : draws) EXPECT_LE(n, 2) << flag;
    }
    EXPECT_EQ(draws.size(), 8u);
    EXPECT_EQ(Countries().remainingFlags(), 0u) << "every flag twice empties the pool";
}

}  // namespace
