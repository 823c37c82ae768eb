/*
 * Gates ad calls on the run's showAds switch and the kit's readiness, then shows the ad and
 * reports it to analytics. Interstitials also depend on the level and on the timer that AdsManager
 * counts up in the shared AdsState. A rewarded call stores its action there and, for the
 * extra-time placement, a flag that the displayed and hidden listeners read to stop and resume the
 * match. OnPublisherReady has to run first for that pause to work, because it registers those
 * listeners.
 */
#include "services/KitAds.h"

#include <cctype>
#include <exception>
#include <optional>

#include "engine/kits/Kits.h"
#include "engine/kits/ShowAdRequest.h"
#include "engine/log/Log.h"
#include "engine/math/FloatText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "match/GameManager.h"
#include "match/RunContext.h"
#include "services/AdsManager.h"

namespace {
RunContext& Run() { return MatchPorts::get().Run(); }
// Fetched anew on each call rather than kept, so the static listeners also work on whichever run
// is current when they fire.
AdsState& State() { return Run().ads; }

engine::AdsKit& Ads() { return engine::Kits::get().ads(); }

// The shortest text that reads back as the same float, as the log lines have always shown it.
std::string FloatText(float v) { return engine::shortestText(v); }

// A ready check that throws counts as not ready: the caller's flow (a replay that reloads the
// level) must go on.
template <class F>
bool KitSays(const char* what, F&& check) {
    // Only exceptions derived from std::exception become false; anything else thrown passes on to
    // the caller.
    try {
        return check();
    } catch (const std::exception& e) {
        engine::log::error(std::string(what) + ": " + e.what());
        return false;
    }
}

std::optional<engine::AdFormat> FormatOf(engine::AnalyticsAdType type) {
    switch (type) {
        case engine::AnalyticsAdType::RewardedVideo: return engine::AdFormat::RewardedVideo;
        case engine::AnalyticsAdType::Interstitial: return engine::AdFormat::Interstitial;
        case engine::AnalyticsAdType::Banner: return engine::AdFormat::Banner;
        // Types without an ad format end up in SendAdEvent as an empty ad unit, which logs a
        // warning and sends no event.
        default: return std::nullopt;
    }
}
}  // namespace

// --- the per-frame part --------------------------------------------------------------------

void KitAds::Create() {
    auto& scenes = engine::SceneManager::get();
    // A component whose object is already being destroyed does not count as found, since the timer
    // would stop with it. Otherwise a repeated call changes nothing, so the wait is not counted
    // twice per frame.
    if (AdsManager* found = scenes.findObjectOfType<AdsManager>(); found && !found->gameObject().isDestroying()) return;
    engine::GameObject* o = scenes.createObject(AdsManager::kObjectName);
    scenes.markPersistent(o);
    o->addComponent<AdsManager>();
}

void KitAds::OnPublisherReady() {
    InitAttribution();
    RewardCallBackInit();
}

// --- state ---------------------------------------------------------------------------------

bool KitAds::AdsOn() const { return State().showAds.Value(); }
void KitAds::SetAdsOn(bool on) { State().showAds.SetValue(on); }

void KitAds::ReStart() { State().timer = 0.0f; }

std::string KitAds::ABGroupName() const { return Run().abConfig.ab_experiment_group; }

// --- interstitials -------------------------------------------------------------------------

void KitAds::ShowInterstitial() {
    AdsState& state = State();
    if (!state.showAds.Value()) return;
    auto& ads = Ads();
    const int level = Run().level().Value();
    const int startLevel = ads.interstitialStartLevel();
    // Levels of 0 and below skip the start-level rule. With a start level of 3, levels 1 to 3 are
    // refused, while 4 and -10 go on to the readiness and timer check.
    if (!(level <= 0 || level > startLevel)) {
        engine::log::info("Level Is " + std::to_string(level) + " , Play Level is " + std::to_string(startLevel));
        return;
    }
    const float interval = ads.interstitialInterval();
    const bool ready = KitSays("IsInterstitialReady", [&ads] { return ads.isInterstitialReady(); });
    // With an interval of 30, a timer of 29.9 is refused and 30.0 passes. A refusal leaves the
    // timer alone, so a later call can succeed as soon as the ad is ready.
    if (!ready || state.timer < interval) {
        engine::log::info("Interstitial IsNotReady " + FloatText(state.timer) + "_" + FloatText(interval));
        return;
    }
    try {
        engine::log::info("Show ADS Interstitial");
        engine::ShowAdRequest& request = *state.interstitial;
        request.eventParams["experiment_group"] = ABGroupName();
        ads.showInterstitial(request, level);
        // Comes after the show inside the same try, so a show that throws is not reported. The
        // level travels as the placement: level 7 is sent as "7".
        SendAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::Interstitial, std::to_string(level));
    } catch (const std::exception& e) {
        engine::log::error(std::string("ShowInterstitial: ") + e.what());
    }
    // Reached after a failed show too, so an attempt that threw costs a full new wait.
    ReStart();
}

// --- rewarded videos -----------------------------------------------------------------------

void KitAds::ShowRewardedAd(std::string_view placement, std::function<void()> reward) {
    AdsState& state = State();
    // Stored before any check, so it replaces the previous action even when the video then turns
    // out not to be ready.
    state.rewardAction = std::move(reward);
    if (!state.showAds.Value()) {
        // With ads off every reward is free. A caller without an action is a bug of the caller,
        // reported rather than thrown: a window's taps reach here outside the frame loop's guard.
        if (!state.rewardAction) {
            engine::log::error("ShowRewardedAd(\"" + std::string(placement) + "\") with ads off and no RewardAction");
            return;
        }
        // Runs before this call returns, so the caller must be able to take its reward at once.
        state.rewardAction();
        return;
    }
    auto& ads = Ads();
    if (!KitSays("IsRewardedVideoReady", [&ads] { return ads.isRewardedVideoReady(); })) {
        engine::log::warning("Rewarded IsNotReady");
        return;
    }
    const int level = Run().level().Value();
    engine::ShowAdRequest& request = *state.rewarded;
    // The request object is kept in the run's state and reused; an empty placement leaves its
    // fields as the last named call set them.
    if (!placement.empty()) {
        request.placement = std::string(placement);
        request.level = level;
        request.eventParams["experiment_group"] = ABGroupName();
        // Has to be set before the show, because OnRewardedDisplayed reads it. Any other named
        // placement clears it, so that video leaves the game speed alone.
        state.rewardForMoreTime = placement == kAddTimePlacement;
    }
    try {
        ads.showRewardedVideo(request, level);
        SendAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::RewardedVideo, placement);
    } catch (const std::exception& e) {
        engine::log::error(std::string("ShowRewardedAd: ") + e.what());
    }
}

void KitAds::RewardCallBackInit() {
    auto& ads = Ads();
    // The handlers are static functions, so the kit is handed no pointer to this object.
    ads.addRewardedDisplayedListener(&KitAds::OnRewardedDisplayed);
    ads.addRewardedHiddenListener(&KitAds::OnRewardedHidden);
}

void KitAds::OnRewardedDisplayed(const engine::AdInfo&) {
    if (!State().rewardForMoreTime) return;
    if (GameManager* gm = GameManager::Existing()) gm->SetGameSpeed(0.0f);
}

void KitAds::OnRewardedHidden(const engine::AdInfo&) {
    // Paid or not, the match goes on once the extra-time video is closed.
    AdsState& state = State();
    if (!state.rewardForMoreTime) return;
    // Cleared before looking for the GameManager, so the flag does not outlive the video even when
    // there is no match left. The speed then becomes 1, whatever it was before the pause.
    state.rewardForMoreTime = false;
    if (GameManager* gm = GameManager::Existing()) gm->SetGameSpeed(1.0f);
}

// --- banner --------------------------------------------------------------------------------

void KitAds::ShowBanner() {
    if (!AdsOn()) return;
    try {
        auto& ads = Ads();
        // A banner already showing ends the call here, so repeated calls do not report it again.
        // Both checks sit inside the try, so one that throws is logged and shows nothing.
        if (!ads.isBannerLoaded() || ads.isBannerShowing()) return;
        ads.showBanner();
        SendAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::Banner, "");
    } catch (const std::exception& e) {
        engine::log::error(std::string("ShowBanner: ") + e.what());
    }
}

void KitAds::HideBanner() {
    // Does nothing once ads are off, so a showing banner has to be hidden before SetAdsOn(false).
    if (!AdsOn()) return;
    try {
        Ads().hideBanner();
    } catch (const std::exception& e) {
        engine::log::error(std::string("HideBanner: ") + e.what());
    }
}

// --- analytics and attribution -------------------------------------------------------------

void KitAds::SendAdEvent(engine::AnalyticsAdAction action, engine::AnalyticsAdType type, std::string_view placement) {
    auto& ads = Ads();
    std::optional<engine::AdFormat> format = FormatOf(type);
    std::string_view unit = format ? ads.adUnitId(*format) : std::string_view{};
    if (unit.empty()) {
        engine::log::warning(std::string("SendAdEvent: no ad unit for the ad type ") +
                             engine::analyticsAdTypeName(type));
        return;
    }
    std::string network;
    // Without info for the unit the event is still sent, with an empty network name.
    if (std::optional<engine::AdInfo> info = ads.adInfo(unit)) {
        network = info->networkName;
        // std::tolower is undefined for negative values other than EOF, and a byte above 127 is
        // negative where char is signed, hence the cast to unsigned char.
        for (char& c : network) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    engine::Kits::get().analytics().adEvent(action, type, network, placement);
}

void KitAds::InitAttribution() {
    auto& kits = engine::Kits::get();
    const std::string& token = kits.settings().attributionAppToken;
    // Only attribution is given up here: OnPublisherReady goes on to hook the rewarded listeners,
    // so the extra-time pause does not depend on the token.
    if (!engine::isValidAppToken(token)) {
        // The settings file's own report said what was wrong with it.
        engine::log::warning("Attribution not started: the kit settings hold no valid app token");
        return;
    }
    engine::AttributionConfig config;
    config.appToken = token;
    config.environment = engine::AttributionEnvironment::Production;
    config.allowSuppressLogLevel = true;
    config.logLevel = engine::AttributionLogLevel::Info;
    config.sendInBackground = true;
    if (kits.attribution().start(config)) engine::log::info("Attribution started");
}
