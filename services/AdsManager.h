#pragma once
// The game's facade over the advertising kit. For now: the ads switch and the banner.
#include <functional>
#include <string_view>

#include "core/BindableProperty.h"

class AdsManager {
public:
    /// Ads on; settled from the preference "Ads" by the first match controller of a run.
    static BindableProperty<bool>& ShowAds();
    /// Shows the banner when ads are on.
    static void ShowBanner();
    /// What a rewarded video pays; run when the video pays out (at once with ads off).
    static inline std::function<void()> RewardAction;
    /// Asks for a rewarded video at a placement. The video kit's stand-in has no videos yet, so
    /// the reward is paid at once.
    static void ShowRewardedAd(std::string_view placement);
    static void ResetForTests();
};
