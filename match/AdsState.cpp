#include "match/AdsState.h"

#include <exception>
#include <string>
#include <string_view>

#include "engine/kits/Kits.h"
#include "engine/kits/ShowAdRequest.h"
#include "engine/log/Log.h"

namespace {
// Clicked, displayed and hidden of either request restart the interstitial wait.
void AttachCommonCallbacks(engine::ShowAdRequest& r, float& timer) {
    r.onClicked = [&timer](std::string_view) { timer = 0.0f; };
    r.onDisplayed = [&timer](std::string_view) { timer = 0.0f; };
    r.onHidden = [&timer](std::string_view) { timer = 0.0f; };
    r.onFailedToDisplay = [](std::string_view message, int code) {
        engine::log::error("Ads Error:" + std::string(message) + ",code:" + std::to_string(code));
    };
}
}  // namespace

AdsState::AdsState()
    : interstitial(std::make_unique<engine::ShowAdRequest>()), rewarded(std::make_unique<engine::ShowAdRequest>()) {
    showAds.OnChange += [this] {
        if (showAds.Value()) return;
        // Straight to the kit: hiding through the ads manager does nothing once ads are off.
        try {
            engine::Kits::get().ads().hideBanner();
        } catch (const std::exception& e) {
            engine::log::error(std::string("HideBanner: ") + e.what());
        }
    };
    AttachCommonCallbacks(*interstitial, timer);
    AttachCommonCallbacks(*rewarded, timer);
    rewarded->onRewardReceived = [this](std::string_view, const engine::AdReward&) {
        // The timer restarts even when the reward's own code fails.
        try {
            if (rewardAction) rewardAction();
        } catch (const std::exception& e) {
            engine::log::error(std::string("reward action: ") + e.what());
        }
        timer = 0.0f;
    };
}

AdsState::~AdsState() = default;
