/*
 * Checks the saved-progress keys in two parts: the table that gives each key its type and default,
 * and the accessors that read and write them. The accessor tests install a store in a temporary
 * folder of their own as the global one, so GameData works on it without being told. What was
 * written is then checked through that store or through a second one opened on the same file.
 */
#include "match/GameData.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/prefs/Prefs.h"
#include "match/PrefKeys.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefType;

// ---- the key table ----

struct KeyCase {
    const char* key;
    PrefType type;
    // Kept as text so that one table can hold int and float defaults alike.
    const char* defaultText;
};

// The saved-progress keys with their types and defaults, as the game has always stored them.
const KeyCase kKeys[] = {
    {"Coin", PrefType::Int, "0"},
    {"Level", PrefType::Int, "1"},
    {"RandomLevel", PrefType::Int, "1"},
    {"SkinProgress", PrefType::Float, "0"},
    {"ChildSkin0", PrefType::Int, "0"},
    {"ChildSkin3", PrefType::Int, "0"},
    {"SnackSkin12", PrefType::Int, "0"},
    {"SnackSkin007", PrefType::Int, "0"},
    {"ChoseChildSkinId", PrefType::Int, "0"},
    {"ChoseSnackSkinId", PrefType::Int, "0"},
    {"AdSkinId", PrefType::Int, "1"},
    {"ABGroup", PrefType::Int, "-1"},
    {"Ads", PrefType::Int, "1"},
    {"ShowDebug", PrefType::Int, "0"},
    {"CanShake", PrefType::Int, "1"},
    {"IsDebug", PrefType::Int, "-1"},
    {"MusicVolume", PrefType::Float, "1"},
    {"SoundVolume", PrefType::Float, "1"},
    {"FlipHintSeen", PrefType::Int, "0"},
};

TEST(PrefKeys, EveryKeyHasItsTypeAndDefault) {
    for (const auto& c : kKeys) {
        const PrefKeyInfo* info = FindPrefKey(c.key);
        // Ends the test at an unknown key, because the next lines read through the pointer.
        ASSERT_NE(info, nullptr) << c.key;
        EXPECT_EQ(info->type, c.type) << c.key;
        EXPECT_EQ(info->DefaultText(), c.defaultText) << c.key;
    }
    const PrefKeyInfo* language = FindPrefKey("Localization.language");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->type, PrefType::Text);
    // This default follows the machine's language, so it is compared with the function's result
    // and has no fixed row in the table.
    EXPECT_EQ(language->DefaultText(), InterfaceCultureName());
    // The table above has 19 rows, but the two ChildSkin rows share one entry and so do the two
    // SnackSkin rows: 19 - 2 + 1 for the language = 18.
    EXPECT_EQ(AllPrefKeys().size(), 18u);
}

// Keys match exactly, with case and blanks, and a skin key needs digits and nothing else after its
// prefix. Leading zeros are allowed, as SnackSkin007 in the table shows.
TEST(PrefKeys, UnknownKeysAndMalformedSkinKeysAreNotFound) {
    for (const char* key :
         {"", "coin", "Coin ", "Coins", "ChildSkin", "SnackSkin", "ChildSkin1a", "ChildSkin-1", "ChildSkin+1",
          "ChildSkin 1", "childskin1", "Skin1", "Localization", "Localization.Language", "ChoseChildSkinId1"}) {
        EXPECT_EQ(FindPrefKey(key), nullptr) << '"' << key << '"';
    }
}

TEST(PrefKeys, CultureNameFromLocale) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "en-US"},
        {"de_AT.UTF-8", "de-AT"},
        {"ru_RU", "ru-RU"},
        {"pt_br.utf8", "pt-BR"},
        {"fr", "fr"},
        {"sr_RS@latin", "sr-RS"},
        {"es_419.UTF-8", "es-419"},
        {"ca_ES.UTF-8@valencia", "ca-ES"},
        {"C", "en-US"},
        {"C.UTF-8", "en-US"},
        {"POSIX", "en-US"},
        {"", "en-US"},
        {"_US", "en-US"},
        {"de_", "de"},
        {"../../etc", "en-US"},
    };
    // The encoding after the dot and the part after @ are cut off, the underscore becomes a hyphen
    // and the region is put in upper case: "pt_br.utf8" gives "pt-BR". An empty region is dropped,
    // and a name without a usable language gives "en-US".
    for (const auto& [locale, culture] : cases) EXPECT_EQ(CultureNameFromLocale(locale), culture) << locale;
}

// ---- the accessors ----

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "game-data-test-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs a buffer of our own
        // that can be changed.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        ASSERT_TRUE(m_store.open((m_dir / "prefs.db").string())) << m_store.lastError();
        engine::installPrefs(&m_store);
    }
    void TearDown() override {
        // The order matters: the global pointer is taken back before the store closes, so nothing
        // can reach a closed store, and the file is closed before its folder is deleted.
        engine::installPrefs(nullptr);
        m_store.close();
        std::error_code ec;
        // With the error code, a failed clean-up does not throw out of the tear-down.
        fs::remove_all(m_dir, ec);
    }

    fs::path m_dir;
    engine::PrefStore m_store;
};

TEST_F(GameDataTest, AFreshStoreReadsTheDefaults) {
    EXPECT_EQ(GameData::GetCoin(), 0);
    EXPECT_EQ(GameData::GetLevel(), 1);
    EXPECT_EQ(GameData::GetRandomLevel(), 1);
    EXPECT_EQ(GameData::GetSkinProgress(), 0.0f);
    EXPECT_EQ(GameData::GetHasSkinId(ChildOrSnack::Child, 0), 0);
    EXPECT_EQ(GameData::GetHasSkinId(ChildOrSnack::Snack, 5), 0);
    EXPECT_EQ(GameData::GetChoseSkinId(ChildOrSnack::Child), 0);
    EXPECT_EQ(GameData::GetChoseSkinId(ChildOrSnack::Snack), 0);
    EXPECT_EQ(GameData::GetAdSkinId(), 1);
    EXPECT_EQ(GameData::GetABGroup(), -1);
    EXPECT_EQ(GameData::GetAds(), 1);
    EXPECT_EQ(GameData::GetShowDebug(), 0);
    EXPECT_EQ(GameData::GetCanShake(), 1);
    EXPECT_EQ(m_store.size(), 0u) << "reading writes nothing";
}

TEST_F(GameDataTest, EachAccessorWritesItsOwnKeyWithItsType) {
    GameData::SetCoin(250);
    GameData::SetLevel(12);
    GameData::SetRandomLevel(4);
    GameData::SetSkinProgress(0.35f);
    GameData::SetHasSkinId(ChildOrSnack::Child, 3, 1);
    GameData::SetHasSkinId(ChildOrSnack::Snack, 3, 1);
    // Skin 3 is set on both sides and skin 10 on one only, so mixing up the two key prefixes would
    // show below.
    GameData::SetHasSkinId(ChildOrSnack::Snack, 10, 1);
    GameData::SetChoseSkinId(ChildOrSnack::Child, 3);
    GameData::SetChoseSkinId(ChildOrSnack::Snack, 10);
    GameData::SetAdSkinId(2);
    GameData::SetABGroup(1);
    GameData::SetAds(0);
    GameData::SetShowDebug(1);
    GameData::SetCanShake(0);

    // Read back through a second store on the same file: the keys are what is on disk.
    engine::PrefStore disk;
    // The first store is still open, so this also shows that the values reach the file without
    // waiting for a close.
    ASSERT_TRUE(disk.open((m_dir / "prefs.db").string()));
    const std::pair<const char*, int> ints[] = {
        {"Coin", 250},      {"Level", 12},           {"RandomLevel", 4},       {"ChildSkin3", 1}, {"SnackSkin3", 1},
        {"SnackSkin10", 1}, {"ChoseChildSkinId", 3}, {"ChoseSnackSkinId", 10}, {"AdSkinId", 2},   {"ABGroup", 1},
        {"Ads", 0},         {"ShowDebug", 1},        {"CanShake", 0},
    };
    for (const auto& [key, value] : ints) {
        ASSERT_NE(disk.find(key), nullptr) << key;
        EXPECT_EQ(disk.find(key)->type, PrefType::Int) << key;
        // No key holds -99, so a failed read cannot pass for a stored value.
        EXPECT_EQ(disk.getInt(key, -99), value) << key;
    }
    EXPECT_EQ(disk.getFloat("SkinProgress", -1.0f), 0.35f);
    // 13 ints and the one float: no setter wrote a key beyond its own.
    EXPECT_EQ(disk.size(), std::size(ints) + 1);

    EXPECT_EQ(GameData::GetHasSkinId(ChildOrSnack::Child, 3), 1);
    EXPECT_EQ(GameData::GetHasSkinId(ChildOrSnack::Child, 10), 0) << "the sides do not share skins";
    EXPECT_EQ(GameData::GetChoseSkinId(ChildOrSnack::Snack), 10);
    EXPECT_EQ(GameData::GetSkinProgress(), 0.35f);
}

TEST_F(GameDataTest, AKeyOfAnotherTypeReadsTheDefault) {
    m_store.setString("Level", "7");
    // Even an int is not converted for a float key: the result is the default 0, not 1.
    m_store.setInt("SkinProgress", 1);
    EXPECT_EQ(GameData::GetLevel(), 1);
    EXPECT_EQ(GameData::GetSkinProgress(), 0.0f);
}

TEST_F(GameDataTest, NoSideIsAProgrammingError) {
    EXPECT_THROW(GameData::GetHasSkinId(ChildOrSnack::None, 1), std::invalid_argument);
    EXPECT_THROW(GameData::SetHasSkinId(ChildOrSnack::None, 1, 1), std::invalid_argument);
    EXPECT_THROW(GameData::GetChoseSkinId(ChildOrSnack::None), std::invalid_argument);
    EXPECT_THROW(GameData::SetChoseSkinId(ChildOrSnack::None, 1), std::invalid_argument);
    // The refused setters threw before anything was written.
    EXPECT_EQ(m_store.size(), 0u);
}

}  // namespace
