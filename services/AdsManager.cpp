#include "services/AdsManager.h"

#include <memory>

#include "engine/kits/Kits.h"

namespace {
std::unique_ptr<BindableProperty<bool>>& showAds() {
    static std::unique_ptr<BindableProperty<bool>> p;
    return p;
}
}  // namespace

BindableProperty<bool>& AdsManager::ShowAds() {
    auto& p = showAds();
    if (!p) p = std::make_unique<BindableProperty<bool>>(true);
    return *p;
}

void AdsManager::ShowBanner() {
    if (ShowAds().Value()) engine::Kits::get().ads().showBanner();
}

void AdsManager::HideBanner() {}
void AdsManager::ShowInterstitial() {}
void AdsManager::ReStart() {}

void AdsManager::ShowRewardedAd(std::string_view placement) {
    (void)placement;
    if (RewardAction) RewardAction();
}

void AdsManager::ResetForTests() {
    showAds().reset();
    RewardAction = nullptr;
}
