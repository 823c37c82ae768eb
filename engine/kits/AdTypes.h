#pragma once
// What the game and the advertising kit pass each other: the three ad formats, the ad
// information and the reward record, and the testers' modes of the local stand-in. The show
// request with its callbacks is in ShowAdRequest.h.
#include <optional>
#include <string>
#include <string_view>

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

/// A show request (engine/kits/ShowAdRequest.h, which brings the JSON library with it).
struct ShowAdRequest;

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
