/*
 * Translates the ad enums to text and, for the testers' modes, back again. Each mode enum has one
 * table that two templates search in opposite directions, so a name that is written out can also
 * be read in. Ad formats are only ever written, so a switch is enough for them.
 */
#include "engine/kits/AdTypes.h"

#include <array>
#include <utility>

namespace engine {
namespace {
// The match is exact and case-sensitive: "fail" is found, while "Fail" and an empty name give
// nullopt, leaving the caller to choose the fallback.
template <class E, size_t N>
std::optional<E> fromName(const std::array<std::pair<E, const char*>, N>& table, std::string_view name) {
    for (const auto& [value, text] : table)
        if (name == text) return value;
    return std::nullopt;
}
template <class E, size_t N>
const char* nameOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& [v, text] : table)
        if (v == value) return text;
    // Reached by a value with no row in the table. "?" is in no table, so it does not read back as
    // a mode.
    return "?";
}

// The array size must match the rows. A spare slot would hold a null text, which the comparison in
// fromName cannot take.
constexpr std::array<std::pair<RewardedVideoMode, const char*>, 4> kRewarded{{
    {RewardedVideoMode::Ready, "ready"},
    {RewardedVideoMode::NotReady, "not-ready"},
    {RewardedVideoMode::Fail, "fail"},
    {RewardedVideoMode::NoReward, "no-reward"},
}};
constexpr std::array<std::pair<InterstitialMode, const char*>, 3> kInterstitial{{
    {InterstitialMode::Ready, "ready"},
    {InterstitialMode::NotReady, "not-ready"},
    {InterstitialMode::Fail, "fail"},
}};
constexpr std::array<std::pair<BannerMode, const char*>, 2> kBanner{{
    {BannerMode::Loaded, "loaded"},
    {BannerMode::NotLoaded, "not-loaded"},
}};
}  // namespace

const char* adFormatName(AdFormat format) {
    // Leaving out a default lets compilers warn when a new format has no case; the return below
    // covers values outside the enum.
    switch (format) {
        case AdFormat::RewardedVideo: return "rewarded_video";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Banner: return "banner";
    }
    return "?";
}

std::optional<RewardedVideoMode> rewardedVideoModeFromName(std::string_view name) { return fromName(kRewarded, name); }
const char* rewardedVideoModeName(RewardedVideoMode mode) { return nameOf(kRewarded, mode); }
std::optional<InterstitialMode> interstitialModeFromName(std::string_view name) {
    return fromName(kInterstitial, name);
}
const char* interstitialModeName(InterstitialMode mode) { return nameOf(kInterstitial, mode); }
std::optional<BannerMode> bannerModeFromName(std::string_view name) { return fromName(kBanner, name); }
const char* bannerModeName(BannerMode mode) { return nameOf(kBanner, mode); }

}  // namespace engine
