#pragma once
// The ads manager's part in the launch and the match, as the match's folder asks for it.
#include "match/MatchPorts.h"

class MatchAdsCalls final : public MatchAds {
public:
    void Create() override;
    void OnPublisherReady() override;
    void SetAdsOn(bool on) override;
    void ShowBanner() override;
};
