#pragma once
// What the game and the advertising kit pass each other: the three ad formats, a show request
// with its callbacks, the ad information and the reward record, and the testers' modes of the
// local stand-in.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/Json.h"

namespace engine {

/// The formats the advertising kit serves.
enum class AdFormat { RewardedVideo, Interstitial, Banner };
/// "rewarded_video", "interstitial", "banner" (event-log records).
const char* adFormatName(AdFormat format);

/// What the kit knows of a loaded ad unit.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;  ///< as the serving network spells it
};

/// What a rewarded video pays, as the kit describes it.
struct AdReward {
    std::string label;
    int amount = 0;
};

/// Display failures the local kit reports (a real kit has its own codes; callers only log them).
namespace AdErrorCode {
constexpr int NotReady = 1;        ///< shown while no ad of the format is loaded
constexpr int AlreadyShowing = 2;  ///< another full-screen ad is on screen
constexpr int DisplayFailed = 3;   ///< loaded, but it would not open (the testers' fail mode)
}  // namespace AdErrorCode

/// A show request: the caller's callbacks and what the kit reports with the ad. The kit copies
/// it when asked to show, so the caller may change or reuse it at once. The text argument of
/// clicked, displayed and hidden is the ad unit; of a failure, the kit's message. Every callback
/// runs on the main thread, never inside the show call itself except a failure to show at all.
struct ShowAdRequest {
    std::function<void(std::string_view adUnit)> onClicked;
    std::function<void(std::string_view adUnit)> onDisplayed;
    std::function<void(std::string_view adUnit)> onHidden;
    std::function<void(std::string_view message, int code)> onFailedToDisplay;
    /// Rewarded videos only.
    std::function<void(std::string_view adUnit, const AdReward& reward)> onRewardReceived;
    std::string placement;
    int level = 0;
    /// Named parameters the kit reports with the ad ("experiment_group").
    Json eventParams = Json::object();
};

// --- the local stand-in's testers' modes (a real kit ignores them) ---

enum class RewardedVideoMode {
    Ready,     ///< loaded; plays, pays, closes
    NotReady,  ///< never loaded
    Fail,      ///< loaded, but fails to display
    NoReward,  ///< plays and closes without paying
};
enum class InterstitialMode { Ready, NotReady, Fail };
enum class BannerMode { Loaded, NotLoaded };

struct AdTestModes {
    RewardedVideoMode rewardedVideo = RewardedVideoMode::Ready;
    /// How long a rewarded video plays, unscaled seconds [Limit: >= 0]. In a window the close
    /// button is enabled after it.
    float rewardedVideoSeconds = 2.0f;
    InterstitialMode interstitial = InterstitialMode::Ready;
    BannerMode banner = BannerMode::Loaded;
};

/// Command-line and debug-panel names: "ready", "not-ready", "fail", "no-reward".
std::optional<RewardedVideoMode> rewardedVideoModeFromName(std::string_view name);
const char* rewardedVideoModeName(RewardedVideoMode mode);
/// "ready", "not-ready", "fail".
std::optional<InterstitialMode> interstitialModeFromName(std::string_view name);
const char* interstitialModeName(InterstitialMode mode);
/// "loaded", "not-loaded".
std::optional<BannerMode> bannerModeFromName(std::string_view name);
const char* bannerModeName(BannerMode mode);

}  // namespace engine
