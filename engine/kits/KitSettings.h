#pragma once
// The outside kits' settings of a build, read from the file "KitSettings.json" of the
// read-only data folder: the attribution app token, the interstitial gate and the ad units.
//
//   {"attribution_app_token": "abcdef123456", "interstitial_start_level": 2,
//    "interstitial_interval": 30,
//    "ad_units": {"rewarded_video": "...", "interstitial": "...", "banner": "..."}}
//
// The file is outside input: every problem is reported naming the file, and a bad or missing
// value keeps its default. The token is a setting, never logged: no report quotes it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/kits/AdTypes.h"
#include "engine/log/Log.h"

namespace engine {

struct KitSettings {
    static constexpr const char* kFileName = "KitSettings.json";
    /// Larger files are refused whole: the real one is a few lines.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    /// Empty when the file gives no valid one: attribution then does not start.
    std::string attributionAppToken;
    /// Interstitials run on levels above this one (and on levels 0 and below).
    int interstitialStartLevel = 2;
    /// Scaled seconds of play on eligible levels between two interstitials [Limit: >= 0].
    float interstitialInterval = 30.0f;
    /// Ad units per format; an empty one means the format has none.
    std::string rewardedVideoAdUnit = "local-rewarded-video";
    std::string interstitialAdUnit = "local-interstitial";
    std::string bannerAdUnit = "local-banner";

    const std::string& adUnit(AdFormat format) const;

    struct Problem {
        LogLevel level;
        std::string text;
    };
    /// The file's text over the defaults; each problem is one line naming `fileName`.
    static KitSettings parse(std::string_view text, std::string_view fileName, std::vector<Problem>& problems);
    /// Reads the file at `path` and logs its problems (a missing file is a warning).
    static KitSettings load(const std::string& path);
};

}  // namespace engine
