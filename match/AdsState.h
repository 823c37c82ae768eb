#pragma once
// What the ads keep for the run: the ads switch, the two show requests it reuses, the
// reward a video pays and the interstitial wait. The run's context holds it, so a new run starts
// it afresh; the run's ads (services/KitAds) and their per-frame part (AdsManager) work on it.
#include <functional>
#include <memory>

#include "core/BindableProperty.h"

namespace engine {
struct ShowAdRequest;
}

struct AdsState {
    AdsState();
    ~AdsState();
    AdsState(const AdsState&) = delete;
    AdsState& operator=(const AdsState&) = delete;

    /// Ads on; settled from the preference "Ads" by the first match controller of a run.
    /// Switching it off hides the banner at once.
    BindableProperty<bool> showAds{true};
    /// The requests, reused for every ad of their kind. A click, a display or a close of either
    /// restarts the interstitial wait; a failure to show is logged; a paid video runs
    /// `rewardAction` first (what it throws is logged) and restarts the wait too.
    std::unique_ptr<engine::ShowAdRequest> interstitial;
    std::unique_ptr<engine::ShowAdRequest> rewarded;
    /// What the next rewarded video pays.
    std::function<void()> rewardAction;
    /// Seconds since the last ad activity, counted only on levels above the start level and
    /// only up to just past the interval.
    float timer = 0.0f;
    /// The rewarded video now asked for is the extra-time one.
    bool rewardForMoreTime = false;
};
