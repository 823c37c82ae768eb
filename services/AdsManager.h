#pragma once
// The game's facade over the advertising kit. For now: the ads switch and the banner.
#include "core/BindableProperty.h"

class AdsManager {
public:
    /// Ads on; settled from the preference "Ads" by the first match controller of a run.
    static BindableProperty<bool>& ShowAds();
    /// Shows the banner when ads are on.
    static void ShowBanner();
    static void ResetForTests();
};
