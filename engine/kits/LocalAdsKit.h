#pragma once
// The local advertising stand-in. Start-up completes at once, and its ads are loaded from the
// start (the testers' modes take them away). Headless, a rewarded video
// "plays" for the testers' number of unscaled seconds, then pays and closes; an interstitial
// displays and closes after a second. In a window both are a full-screen overlay (AdOverlay);
// a rewarded video closes, and pays, only by its close button once its countdown has ended.
// The testers' modes make videos unavailable, failing or unpaid. Every call and callback is a
// "kit" record.
#include <optional>
#include <vector>

#include "engine/kits/AdOverlay.h"
#include "engine/kits/Kits.h"
#include "engine/kits/LocalKits.h"
#include "engine/kits/ShowAdRequest.h"

namespace engine {

class LocalAdsKit final : public AdsKit {
public:
    /// How long an interstitial stays up, unscaled seconds.
    static constexpr float kInterstitialSeconds = 1.0f;
    static constexpr const char* kNetworkName = "LocalNet";

    /// `env` (the remote variables, the settings, the windowed flag) must outlive the kit.
    explicit LocalAdsKit(const KitEnvironment& env) : m_env(env) {}

    bool isInitialized() const override { return m_init.done(); }
    void onInitialized(std::function<void()> callback) override { m_init.onDone(std::move(callback)); }
    void initialize() override;
    std::optional<std::string> remoteVariable(std::string_view name) const override;
    void openMediationDebugger() override;

    bool isBannerLoaded() const override;
    bool isBannerShowing() const override { return m_bannerShowing; }
    void showBanner() override;
    void hideBanner() override;

    bool isInterstitialReady() const override;
    void showInterstitial(const ShowAdRequest& request, int level) override;
    bool isRewardedVideoReady() const override;
    void showRewardedVideo(const ShowAdRequest& request, int level) override;
    void addRewardedDisplayedListener(std::function<void(const AdInfo&)> listener) override;
    void addRewardedHiddenListener(std::function<void(const AdInfo&)> listener) override;

    std::string_view adUnitId(AdFormat format) const override;
    std::optional<AdInfo> adInfo(std::string_view adUnitId) const override;
    int interstitialStartLevel() const override { return m_env.settings.interstitialStartLevel; }
    float interstitialInterval() const override { return m_env.settings.interstitialInterval; }

    void tick(float unscaledSeconds) override;
    void setTestModes(const AdTestModes& modes) override;
    AdTestModes testModes() const override { return m_modes; }

    /// A full-screen ad is asked for, on screen or closing.
    bool isShowingFullScreen() const override { return m_showing.has_value(); }
    /// The window's overlay (tests look at it).
    const AdOverlay& overlay() const { return m_overlay; }

private:
    enum class Stage { Opening, Playing };
    struct Showing {
        AdFormat format;
        ShowAdRequest request;
        Stage stage = Stage::Opening;
        float elapsed = 0;
        float length = 0;
        bool fails = false;
        bool pays = false;
        bool windowed = false;
    };

    bool fullScreenReady(AdFormat format) const;
    void showFullScreen(AdFormat format, const ShowAdRequest& request, int level);
    void open(Showing& s);
    void play(Showing& s, float seconds);
    /// Takes the ad off the screen: pays first when `paid`, then the hidden callbacks.
    void finish(bool paid);
    AdInfo infoOf(AdFormat format) const;

    const KitEnvironment& m_env;
    InitGate m_init;
    AdTestModes m_modes;
    bool m_bannerShowing = false;
    std::optional<Showing> m_showing;
    AdOverlay m_overlay;
    std::vector<std::function<void(const AdInfo&)>> m_rewardedDisplayed;
    std::vector<std::function<void(const AdInfo&)>> m_rewardedHidden;
};

}  // namespace engine
