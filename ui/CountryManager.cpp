#include "ui/CountryManager.h"

#include <algorithm>

#include "characters/BaseControl.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"

const std::vector<std::string>& CountryManager::AllchildNameStrs() {
    static const std::vector<std::string> names{"Cheems", "Tony",    "Andy",     "Frank", "Wang", "Li",
                                                "Smith",  "Johnson", "Williams", "James", "Linda"};
    return names;
}

const std::vector<std::string>& CountryManager::AllCountrySp() {
    if (!m_flagsLoaded) {
        m_allCountrySp = engine::Resources::list(kFlagFolder, ".png");
        m_flagsLoaded = true;
    }
    return m_allCountrySp;
}

void CountryManager::Init() {
    remainCountry = AllCountrySp();
    remainChildNameStrs = AllchildNameStrs();
    countrySpDict.clear();
    PlayerInfoDict.clear();
    isInit = true;
}

std::string CountryManager::DrawFlag() {
    // A run with more labelled characters than flags starts the pool again.
    if (remainCountry.empty()) remainCountry = AllCountrySp();
    if (remainCountry.empty()) return {};
    const int k = engine::Random::range(0, static_cast<int>(remainCountry.size()));
    std::string flag = remainCountry[static_cast<size_t>(k)];
    // A flag leaves the pool once it has been drawn twice.
    if (++countrySpDict[flag] > 1) remainCountry.erase(remainCountry.begin() + k);
    return flag;
}

std::string CountryManager::DrawName() {
    if (remainChildNameStrs.empty()) remainChildNameStrs = AllchildNameStrs();
    const int k = engine::Random::range(0, static_cast<int>(remainChildNameStrs.size()));
    std::string name = remainChildNameStrs[static_cast<size_t>(k)];
    remainChildNameStrs.erase(remainChildNameStrs.begin() + k);
    return name;
}

const CountryManager::PlayerInfo& CountryManager::GetInfo(const BaseControl* control, int defaultCountry) {
    // 1.
    if (!isInit) Init();
    if (!control) return m_nobody;
    // 2.
    auto found = PlayerInfoDict.find(control->id());
    if (found != PlayerInfoDict.end()) return found->second;
    PlayerInfo info;
    const bool player = defaultCountry >= 0 && defaultCountry <= kPlayerCountry;
    // 3. The player's flag is the one at its place in the folder, whatever the pool has lost, so
    //    that the player wears the same flag on every podium level of the run.
    if (player) {
        const std::vector<std::string>& all = AllCountrySp();
        if (!all.empty()) info.countryIcon = all[std::min(static_cast<size_t>(defaultCountry), all.size() - 1)];
    } else {
        info.countryIcon = DrawFlag();
    }
    // 4, 5. The player takes a name from the pool too, and is called "You".
    std::string drawn = DrawName();
    info.name = player ? kPlayerName : std::move(drawn);
    return PlayerInfoDict.emplace(control->id(), std::move(info)).first->second;
}
