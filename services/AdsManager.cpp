/*
 * Feeds the interstitial wait that KitAds checks and resets: update adds frame time to the timer
 * in the run's AdsState. From awake to onDestroy it also listens for ReadDebugMode and copies the
 * run's IsDebug into the analytics diagnostics switches.
 */
#include "services/AdsManager.h"

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/kits/Kits.h"
#include "engine/time/Time.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"

namespace {
RunContext& Run() { return MatchPorts::get().Run(); }
AdsState& State() { return Run().ads; }
using L = ConstDefine::Listener;

engine::AdsKit& Ads() { return engine::Kits::get().ads(); }

}  // namespace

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
    // The flag is set only after AddListener has run, so a component that never went through awake
    // removes nothing.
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
    // The `<=` lets the timer pass the interval by one step: at 30 s, 29.99 plus a 0.02 s frame
    // gives 30.01 and counting ends. KitAds accepts any value from 30 up.
    if (Run().level().Value() > ads.interstitialStartLevel() && state.timer <= ads.interstitialInterval())
        state.timer += engine::Time::deltaTime();
}
