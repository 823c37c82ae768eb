#pragma once
// Every preference key the game keeps between launches, with its type and its default. The
// store itself knows no keys; this table is what the `prefs` command and the tests check
// against, and the names below are what game code writes instead of spelling keys again.
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/PrefStore.h"

struct PrefKeys {
    static constexpr std::string_view Coin = "Coin";
    static constexpr std::string_view Level = "Level";
    static constexpr std::string_view RandomLevel = "RandomLevel";
    static constexpr std::string_view SkinProgress = "SkinProgress";
    /// Followed by a skin ID in decimal digits ("ChildSkin3").
    static constexpr std::string_view ChildSkin = "ChildSkin";
    /// Followed by a skin ID in decimal digits ("SnackSkin3").
    static constexpr std::string_view SnackSkin = "SnackSkin";
    static constexpr std::string_view ChoseChildSkinId = "ChoseChildSkinId";
    static constexpr std::string_view ChoseSnackSkinId = "ChoseSnackSkinId";
    static constexpr std::string_view AdSkinId = "AdSkinId";
    static constexpr std::string_view ABGroup = "ABGroup";
    static constexpr std::string_view Ads = "Ads";
    static constexpr std::string_view ShowDebug = "ShowDebug";
    static constexpr std::string_view CanShake = "CanShake";
    static constexpr std::string_view IsDebug = "IsDebug";
    static constexpr std::string_view MusicVolume = "MusicVolume";
    static constexpr std::string_view SoundVolume = "SoundVolume";
    static constexpr std::string_view LocalizationLanguage = "Localization.language";
    /// 1 once the HUD has shown how to flip furniture (a first-time player's hint).
    static constexpr std::string_view FlipHintSeen = "FlipHintSeen";
};

struct PrefKeyInfo {
    /// The whole key, or for a skin family the prefix before the ID.
    std::string_view key;
    engine::PrefType type = engine::PrefType::Int;
    int defaultInt = 0;
    float defaultFloat = 0.0f;
    std::string_view defaultText;
    /// The key is `key` followed by one or more decimal digits.
    bool takesSkinId = false;

    /// The default written as the store would list it ("1", "0.5", "en-US").
    std::string DefaultText() const;
};

/// The table entry for `key` ("ChildSkin12" finds the ChildSkin family); null for a key the game
/// does not use.
const PrefKeyInfo* FindPrefKey(std::string_view key);
/// The whole table, in the order above.
std::span<const PrefKeyInfo> AllPrefKeys();

/// The device's interface culture ("en-US"), read once from LC_ALL, LC_MESSAGES or LANG.
std::string InterfaceCultureName();
/// A POSIX locale name as a culture name: "de_AT.UTF-8" -> "de-AT", "fr" -> "fr"; "C", "POSIX",
/// an empty or malformed name -> "en-US".
std::string CultureNameFromLocale(std::string_view locale);
