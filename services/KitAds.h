#pragma once
// The run's ads over the advertising kit: banner, interstitials and rewarded videos, the pending
// reward, the extra-time pause and the ad analytics. app/ installs one for the run as its ads
// port; the screens reach it through the port and none talks to the kit directly. What it keeps
// is the run's (AdsState, in the run's context), so a new run starts it afresh; the per-frame
// part is the AdsManager component it creates. Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "engine/kits/AdTypes.h"
#include "engine/kits/AnalyticsTypes.h"
#include "match/MatchPorts.h"

class KitAds final : public RunAds {
public:
    /// The rewarded placement whose video pauses the match.
    static constexpr std::string_view kAddTimePlacement = "Addtime";

    /// Finds or makes the AdsManager component on a new persistent object "AdsManager".
    void Create() override;
    void OnPublisherReady() override;
    bool AdsOn() const override;
    void SetAdsOn(bool on) override;
    void ShowInterstitial() override;
    void ShowRewardedAd(std::string_view placement, std::function<void()> reward) override;
    void ShowBanner() override;
    void HideBanner() override;

    /// Interstitial wait back to 0.
    void ReStart();
    /// The A/B experiment group name the ads report ("experiment_group").
    std::string ABGroupName() const;
    /// Reports a shown ad to the analytics kit with the serving network's name.
    void SendAdEvent(engine::AnalyticsAdAction action, engine::AnalyticsAdType type, std::string_view placement);
    /// Starts the attribution kit with the build's app token (the kit settings); without a
    /// well-formed token it says so and does not start.
    void InitAttribution();
    /// Hooks the kit's rewarded-video displayed and hidden notifications (the extra-time pause).
    void RewardCallBackInit();

private:
    static void OnRewardedDisplayed(const engine::AdInfo& info);
    static void OnRewardedHidden(const engine::AdInfo& info);
};
