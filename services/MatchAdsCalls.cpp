/*
 * Forwards the match's ad requests to AdsManager and keeps no state; attribution is set up before
 * the rewarded callbacks.
 */
#include "services/MatchAdsCalls.h"

#include "services/AdsManager.h"

void MatchAdsCalls::Create() { AdsManager::Instance(); }

void MatchAdsCalls::OnPublisherReady() {
    AdsManager::InitAttribution();
    AdsManager::Instance()->RewardCallBackInit();
}

void MatchAdsCalls::SetAdsOn(bool on) { AdsManager::SetAdsOn(on); }

void MatchAdsCalls::ShowBanner() { AdsManager::ShowBanner(); }
