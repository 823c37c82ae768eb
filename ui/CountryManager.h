#pragma once
// Who the labelled characters are: each character with a floating flag label or name tag is
// given a country flag (from the sprites of the resource folder "UI/CountryIcon", in their
// sorted order) and a name, drawn from pools that last the whole run so that a name is not given
// twice while the pool lasts. The player is always "You" under the flag at its given position.
// One per run, on its own persistent object; main thread only.
#include <map>
#include <string>
#include <vector>

#include "core/Singleton.h"

class BaseControl;

class CountryManager : public Singleton<CountryManager> {
public:
    static constexpr const char* kSingletonName = "CountryManager";
    static constexpr const char* kFlagFolder = "UI/CountryIcon";
    static constexpr int kPlayerCountry = 6;
    static constexpr const char* kPlayerName = "You";

    struct PlayerInfo {
        std::string countryIcon;  ///< the flag's sprite path; empty when the folder has none
        std::string name;
    };

    /// What `control` has been given, giving it a flag and a name the first time. With
    /// `defaultCountry` from 0 to 6 the character is the player's: the flag at that position of
    /// the folder and the name "You"; otherwise a flag and a name drawn from the pools.
    const PlayerInfo& GetInfo(const BaseControl* control, int defaultCountry);

    /// Every flag, in load order.
    const std::vector<std::string>& AllCountrySp();
    static const std::vector<std::string>& AllchildNameStrs();
    size_t remainingNames() const { return remainChildNameStrs.size(); }
    size_t remainingFlags() const { return remainCountry.size(); }

private:
    void Init();
    std::string DrawFlag();
    std::string DrawName();

    std::vector<std::string> m_allCountrySp;
    bool m_flagsLoaded = false;
    std::map<engine::ObjectId, PlayerInfo, bool (*)(const engine::ObjectId&, const engine::ObjectId&)> PlayerInfoDict{
        [](const engine::ObjectId& a, const engine::ObjectId& b) {
            return a.index != b.index ? a.index < b.index : a.generation < b.generation;
        }};
    std::vector<std::string> remainChildNameStrs;
    std::vector<std::string> remainCountry;
    std::map<std::string, int> countrySpDict;
    bool isInit = false;
    PlayerInfo m_nobody;
};
