#pragma once
// The ads' per-frame part: the interstitial wait, counted on the levels above the kit's start
// level. It also starts the analytics kit (when the component is created) and follows the debug
// mode with the analytics kit's diagnostics. The run's ads (KitAds) create it once, on the
// persistent object "AdsManager"; what it counts is the run's (AdsState). Main thread only.
#include "engine/scene/Component.h"

class AdsManager final : public engine::Component {
public:
    static constexpr const char* kObjectName = "AdsManager";

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void OnReadDebugMode();

    bool m_listening = false;
};
