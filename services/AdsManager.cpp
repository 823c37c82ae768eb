#include "services/AdsManager.h"

#include <cctype>
#include <exception>
#include <optional>

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "core/RunState.h"
#include "engine/kits/Kits.h"
#include "engine/kits/ShowAdRequest.h"
#include "engine/log/Log.h"
#include "engine/math/FloatText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"

namespace {
RunContext& Run() { return MatchPorts::get().Run(); }
AdsState& State() { return Run().ads; }
using L = ConstDefine::Listener;

engine::AdsKit& Ads() { return engine::Kits::get().ads(); }

// The shortest text that reads back as the same float, as the log lines have always shown it.
std::string FloatText(float v) { return engine::shortestText(v); }

// A ready check that throws counts as not ready: the caller's flow (a replay that reloads the
// level) must go on.
template <class F>
bool KitSays(const char* what, F&& check) {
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
        default: return std::nullopt;
    }
}

// The component of the run, once found or made.
struct Found {
    engine::Ref<AdsManager> instance;
};
}  // namespace

// --- the component -------------------------------------------------------------------------

AdsManager* AdsManager::Instance() {
    engine::Ref<AdsManager>& instance = RunState::get<Found>().instance;
    if (AdsManager* a = instance.get(); a && !a->gameObject().isDestroying()) return a;
    auto& scenes = engine::SceneManager::get();
    AdsManager* found = scenes.findObjectOfType<AdsManager>();
    if (!found || found->gameObject().isDestroying()) {
        engine::GameObject* o = scenes.createObject(kObjectName);
        scenes.markPersistent(o);
        found = o->addComponent<AdsManager>();
    }
    instance = found;
    return found;
}

void AdsManager::awake() {
    // Analytics start-up: where the platform asks the player first, any answer starts it.
    auto& analytics = engine::Kits::get().analytics();
    if (analytics.needsTrackingAuthorization())
        analytics.requestTrackingAuthorization(
            [](engine::TrackingAuthorization) { engine::Kits::get().analytics().initialize(); });
    else
        analytics.initialize();
    Messenger::AddListener(L::ReadDebugMode, this, &AdsManager::OnReadDebugMode);
    m_listening = true;
}

void AdsManager::onDestroy() {
    if (m_listening) Messenger::RemoveListener(L::ReadDebugMode, this, &AdsManager::OnReadDebugMode);
    m_listening = false;
}

void AdsManager::OnReadDebugMode() {
    auto& analytics = engine::Kits::get().analytics();
    analytics.setSubmitErrors(Run().IsDebug);
    analytics.setSubmitFpsAverage(Run().IsDebug);
    analytics.setSubmitFpsCritical(Run().IsDebug);
}

void AdsManager::update() {
    // The timer stops just past the interval and waits there.
    auto& ads = Ads();
    AdsState& state = State();
    if (Run().level().Value() > ads.interstitialStartLevel() && state.timer <= ads.interstitialInterval())
        state.timer += engine::Time::deltaTime();
}

// --- state ---------------------------------------------------------------------------------

bool AdsManager::AdsOn() { return State().showAds.Value(); }
void AdsManager::SetAdsOn(bool on) { State().showAds.SetValue(on); }

void AdsManager::ReStart() { State().timer = 0.0f; }

std::string AdsManager::ABGroupName() { return Run().abConfig.ab_experiment_group; }

// --- interstitials -------------------------------------------------------------------------

void AdsManager::ShowInterstitial() {
    AdsState& state = State();
    if (!state.showAds.Value()) return;
    auto& ads = Ads();
    const int level = Run().level().Value();
    const int startLevel = ads.interstitialStartLevel();
    if (!(level <= 0 || level > startLevel)) {
        engine::log::info("Level Is " + std::to_string(level) + " , Play Level is " + std::to_string(startLevel));
        return;
    }
    const float interval = ads.interstitialInterval();
    const bool ready = KitSays("IsInterstitialReady", [&ads] { return ads.isInterstitialReady(); });
    if (!ready || state.timer < interval) {
        engine::log::info("Interstitial IsNotReady " + FloatText(state.timer) + "_" + FloatText(interval));
        return;
    }
    try {
        engine::log::info("Show ADS Interstitial");
        engine::ShowAdRequest& request = *state.interstitial;
        request.eventParams["experiment_group"] = ABGroupName();
        ads.showInterstitial(request, level);
        SendAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::Interstitial, std::to_string(level));
    } catch (const std::exception& e) {
        engine::log::error(std::string("ShowInterstitial: ") + e.what());
    }
    ReStart();
}

// --- rewarded videos -----------------------------------------------------------------------

void AdsManager::ShowRewardedAd(std::string_view placement, std::function<void()> reward) {
    AdsState& state = State();
    state.rewardAction = std::move(reward);
    if (!state.showAds.Value()) {
        // With ads off every reward is free. A caller without an action is a bug of the caller,
        // reported rather than thrown: a window's taps reach here outside the frame loop's guard.
        if (!state.rewardAction) {
            engine::log::error("ShowRewardedAd(\"" + std::string(placement) + "\") with ads off and no RewardAction");
            return;
        }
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
    if (!placement.empty()) {
        request.placement = std::string(placement);
        request.level = level;
        request.eventParams["experiment_group"] = ABGroupName();
        state.rewardForMoreTime = placement == kAddTimePlacement;
    }
    try {
        ads.showRewardedVideo(request, level);
        SendAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::RewardedVideo, placement);
    } catch (const std::exception& e) {
        engine::log::error(std::string("ShowRewardedAd: ") + e.what());
    }
}

void AdsManager::RewardCallBackInit() {
    auto& ads = Ads();
    ads.addRewardedDisplayedListener(&AdsManager::OnRewardedDisplayed);
    ads.addRewardedHiddenListener(&AdsManager::OnRewardedHidden);
}

void AdsManager::OnRewardedDisplayed(const engine::AdInfo&) {
    if (!State().rewardForMoreTime) return;
    if (GameManager* gm = GameManager::Existing()) gm->SetGameSpeed(0.0f);
}

void AdsManager::OnRewardedHidden(const engine::AdInfo&) {
    // Paid or not, the match goes on once the extra-time video is closed.
    AdsState& state = State();
    if (!state.rewardForMoreTime) return;
    state.rewardForMoreTime = false;
    if (GameManager* gm = GameManager::Existing()) gm->SetGameSpeed(1.0f);
}

// --- banner --------------------------------------------------------------------------------

void AdsManager::ShowBanner() {
    if (!AdsOn()) return;
    try {
        auto& ads = Ads();
        if (!ads.isBannerLoaded() || ads.isBannerShowing()) return;
        ads.showBanner();
        SendAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::Banner, "");
    } catch (const std::exception& e) {
        engine::log::error(std::string("ShowBanner: ") + e.what());
    }
}

void AdsManager::HideBanner() {
    if (!AdsOn()) return;
    try {
        Ads().hideBanner();
    } catch (const std::exception& e) {
        engine::log::error(std::string("HideBanner: ") + e.what());
    }
}

// --- analytics and attribution -------------------------------------------------------------

void AdsManager::SendAdEvent(engine::AnalyticsAdAction action, engine::AnalyticsAdType type,
                             std::string_view placement) {
    auto& ads = Ads();
    std::optional<engine::AdFormat> format = FormatOf(type);
    std::string_view unit = format ? ads.adUnitId(*format) : std::string_view{};
    if (unit.empty()) {
        engine::log::warning(std::string("SendAdEvent: no ad unit for the ad type ") +
                             engine::analyticsAdTypeName(type));
        return;
    }
    std::string network;
    if (std::optional<engine::AdInfo> info = ads.adInfo(unit)) {
        network = info->networkName;
        for (char& c : network) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    engine::Kits::get().analytics().adEvent(action, type, network, placement);
}

void AdsManager::InitAttribution() {
    auto& kits = engine::Kits::get();
    const std::string& token = kits.settings().attributionAppToken;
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
