#pragma once
// The game's facade over the advertising kit: banner, interstitials and rewarded videos, the
// pending reward action, the extra-time pause and the ad analytics. Every screen calls these
// static operations; none talks to the kit directly. It also starts the analytics kit (when
// the component is created) and the attribution kit, and follows the debug mode with the
// analytics kit's diagnostics.
//
// The state is the run's (AdsState, in the run's context; a new run starts it afresh); the
// component lives once, on the persistent object "AdsManager", for its per-frame step (the
// interstitial timer) and its bus listener. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/kits/AdTypes.h"
#include "engine/kits/AnalyticsTypes.h"
#include "engine/scene/Component.h"

class AdsManager final : public engine::Component {
public:
    static constexpr const char* kObjectName = "AdsManager";
    /// The rewarded placement whose video pauses the match.
    static constexpr std::string_view kAddTimePlacement = "Addtime";

    /// The component; created on first use on a new persistent object "AdsManager".
    static AdsManager* Instance();

    /// Ads on; settled from the preference "Ads" by the first match controller of a run.
    /// Switching it off hides the banner at once.
    static bool AdsOn();
    static void SetAdsOn(bool on);
    /// Shows an interstitial when the level gate, readiness and the interval allow.
    static void ShowInterstitial();
    /// Shows a rewarded video for the placement; the video's reward runs `reward` (at once with
    /// ads off; never when no video is ready, and the reward then stays pending for the next
    /// video that pays).
    static void ShowRewardedAd(std::string_view placement, std::function<void()> reward);
    static void ShowBanner();
    static void HideBanner();
    /// Interstitial timer back to 0.
    static void ReStart();

    /// The A/B experiment group name the ads report ("experiment_group").
    static std::string ABGroupName();
    /// Reports a shown ad to the analytics kit with the serving network's name.
    static void SendAdEvent(engine::AnalyticsAdAction action, engine::AnalyticsAdType type, std::string_view placement);
    /// Starts the attribution kit with the build's app token (the kit settings); without a
    /// well-formed token it says so and does not start.
    static void InitAttribution();
    /// Hooks the kit's rewarded-video displayed and hidden notifications (the extra-time pause).
    void RewardCallBackInit();

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void OnReadDebugMode();
    static void OnRewardedDisplayed(const engine::AdInfo& info);
    static void OnRewardedHidden(const engine::AdInfo& info);

    bool m_listening = false;
};
