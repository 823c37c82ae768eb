#pragma once
// The game's facade over the advertising kit: banner, interstitials and rewarded videos, the
// pending reward action, the extra-time pause and the ad analytics. Every screen calls these
// static operations; none talks to the kit directly.
#include <functional>
#include <string>
#include <string_view>

#include "core/BindableProperty.h"

class AdsManager {
public:
    /// Ads on; settled from the preference "Ads" by the first match controller of a run.
    static BindableProperty<bool>& ShowAds();
    /// Shows an interstitial when the level gate, readiness and the interval allow.
    static void ShowInterstitial();
    /// Shows a rewarded video for the placement; the reward runs RewardAction (at once with ads
    /// off; never when no video is ready, and the action then stays pending).
    static void ShowRewardedAd(std::string_view placement);
    static void ShowBanner();
    static void HideBanner();
    /// Interstitial timer back to 0.
    static void ReStart();
    /// What the next rewarded video pays; set by the caller just before ShowRewardedAd.
    static inline std::function<void()> RewardAction;
    static void ResetForTests();
};
