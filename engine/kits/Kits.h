#pragma once
// The outside kits the game only calls: the publisher's integration kit, the advertising kit
// (remote variables, banner, interstitials, rewarded videos), analytics, attribution, the
// social kit, haptics and the consent dialog. Each is an interface with a local stand-in that
// behaves plausibly and writes every call to the event log ("kit" records; analytics events as
// "analytics" records). Tests and the command line can swap or steer them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kits/AdTypes.h"
#include "engine/kits/AnalyticsTypes.h"
#include "engine/kits/AttributionConfig.h"
#include "engine/kits/KitSettings.h"
#include "engine/resources/JsonFwd.h"

namespace engine {

/// Named parameters of a kit event, in insertion order.
using KitParams = Json;

class PublisherKit {
public:
    virtual ~PublisherKit() = default;
    virtual bool isInitialized() const = 0;
    /// Runs `callback` when the kit reports it has initialised (at once if it already has).
    virtual void onInitialized(std::function<void()> callback) = 0;
    virtual void initialize() = 0;
    /// "level started", "level complete", "level failed", "level restart" with named parameters.
    virtual void levelEvent(std::string_view kind, const KitParams& params) = 0;
    /// Every game event the kit logs is also handed to this hook (name, parameters).
    virtual void setGameEventHook(std::function<void(std::string_view, const KitParams&)> hook) = 0;
};

/// The advertising mediation kit. Main thread only; callbacks arrive from `tick`, on the main
/// thread, never from inside a call except a show that fails outright.
class AdsKit {
public:
    virtual ~AdsKit() = default;
    virtual bool isInitialized() const = 0;
    virtual void onInitialized(std::function<void()> callback) = 0;
    virtual void initialize() = 0;
    /// The server's remote variable, or nothing when it supplies none.
    virtual std::optional<std::string> remoteVariable(std::string_view name) const = 0;
    virtual void openMediationDebugger() = 0;

    // --- banner ---
    virtual bool isBannerLoaded() const = 0;
    virtual bool isBannerShowing() const = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;

    // --- full-screen ads: the request is copied; its callbacks report what happens ---
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial(const ShowAdRequest& request, int level) = 0;
    virtual bool isRewardedVideoReady() const = 0;
    virtual void showRewardedVideo(const ShowAdRequest& request, int level) = 0;
    /// Every rewarded video's display and close, whoever asked for it (listeners stay for the
    /// kit's life).
    virtual void addRewardedDisplayedListener(std::function<void(const AdInfo&)> listener) = 0;
    virtual void addRewardedHiddenListener(std::function<void(const AdInfo&)> listener) = 0;

    // --- configuration ---
    /// The ad unit of a format; empty when the format has none.
    virtual std::string_view adUnitId(AdFormat format) const = 0;
    /// What the kit knows of a unit's loaded ad; nothing when none is loaded.
    virtual std::optional<AdInfo> adInfo(std::string_view adUnitId) const = 0;
    /// Interstitials run above this level (and at 0 and below).
    virtual int interstitialStartLevel() const = 0;
    /// Scaled seconds of eligible play between interstitials.
    virtual float interstitialInterval() const = 0;

    /// Once a frame with the unscaled frame time (ads play on while the game is paused).
    virtual void tick(float unscaledSeconds) { (void)unscaledSeconds; }
    /// Testers' controls of a stand-in; a real kit ignores them.
    virtual void setTestModes(const AdTestModes& modes) { (void)modes; }
    virtual AdTestModes testModes() const { return {}; }
    /// A full-screen ad (interstitial or video) covers the game: nothing behind it can be tapped.
    virtual bool isShowingFullScreen() const { return false; }
};

class AnalyticsKit {
public:
    virtual ~AnalyticsKit() = default;
    virtual bool isInitialized() const = 0;
    virtual void initialize() = 0;
    /// status: "start", "complete" or "fail"; two progression texts.
    virtual void progressionEvent(std::string_view status, std::string_view p1, std::string_view p2) = 0;
    virtual void adEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                         std::string_view placement) = 0;
    /// Whether the platform asks the player before tracking (an iPhone does).
    virtual bool needsTrackingAuthorization() const = 0;
    /// Asks; `answer` runs once with the player's answer, on the main thread.
    virtual void requestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) = 0;
    // The three diagnostic switches.
    virtual void setSubmitErrors(bool on) = 0;
    virtual void setSubmitFpsAverage(bool on) = 0;
    virtual void setSubmitFpsCritical(bool on) = 0;
};

class AttributionKit {
public:
    virtual ~AttributionKit() = default;
    virtual bool isStarted() const = 0;
    /// Starts the kit, once. Refused (false, with a log line that never shows the token) when
    /// it has started already or the token is malformed.
    virtual bool start(const AttributionConfig& config) = 0;
};

class SocialKit {
public:
    virtual ~SocialKit() = default;
    virtual bool isInitialized() const = 0;
    virtual void initialize() = 0;
    virtual void logAppEvent(std::string_view name, const KitParams& params) = 0;
    /// A user is logged in to the social network (the local stand-in never has one).
    virtual bool isLoggedIn() const { return false; }
};

class HapticsKit {
public:
    virtual ~HapticsKit() = default;
    /// Starts the haptics (once a run is enough; again does no harm).
    virtual void setup() = 0;
    virtual void heavyImpact() = 0;
    virtual void lightImpact() = 0;
    /// Gives the haptics up until the next setup().
    virtual void release() = 0;
};

/// What the consent kit knows of this user.
struct ConsentStatus {
    bool rulesApply = false;  ///< consent rules (such as the GDPR) apply to this user
    bool adConsent = false;
    bool analyticsConsent = false;
};

/// The publisher's consent dialog. Main thread only; its notifications arrive on the main
/// thread, from a show call or from the kit's clock.
class ConsentKit {
public:
    virtual ~ConsentKit() = default;
    virtual ConsentStatus status() const = 0;
    /// Shows the dialog (nothing while it is showing).
    virtual void showDialog() = 0;
    virtual bool isDialogShowing() const = 0;
    /// The dialog opened, closed (listeners stay for the kit's life).
    virtual void addDialogListeners(std::function<void()> opened, std::function<void()> closed) = 0;
    /// The kit's own start-up: where the rules apply and the user has not answered yet, it asks,
    /// a moment later.
    virtual void startUp() = 0;
    /// Once a frame with the unscaled frame time.
    virtual void tick(float unscaledSeconds) { (void)unscaledSeconds; }
};

/// What the local stand-ins read from the run: the remote variables, the settings file,
/// whether a window shows the ads and whether consent rules apply to this user.
struct KitEnvironment {
    std::map<std::string, std::string, std::less<>> remote;
    KitSettings settings;
    bool windowed = false;
    bool consentRulesApply = false;
};

/// The kits of this run (an engine registry). Created with the local stand-ins.
class Kits {
public:
    static Kits& get();

    PublisherKit& publisher() { return *m_publisher; }
    AdsKit& ads() { return *m_ads; }
    AnalyticsKit& analytics() { return *m_analytics; }
    AttributionKit& attribution() { return *m_attribution; }
    SocialKit& social() { return *m_social; }
    HapticsKit& haptics() { return *m_haptics; }
    ConsentKit& consent() { return *m_consent; }

    /// Remote variables the local advertising kit will serve (--remote KEY=VALUE, tests).
    void setRemoteVariable(std::string name, std::string value);
    void clearRemoteVariables();

    const KitSettings& settings() const { return m_env.settings; }
    void setSettings(KitSettings settings) { m_env.settings = std::move(settings); }
    /// Reads the settings file (KitSettings::load); problems are logged.
    void loadSettings(const std::string& path) { m_env.settings = KitSettings::load(path); }

    /// A window shows full-screen ads as an overlay; headless they run on a timer. Kept across
    /// reset(): it is the driver's, not the run's.
    void setWindowed(bool windowed) { m_env.windowed = windowed; }
    bool windowed() const { return m_env.windowed; }
    /// Marks the kits windowed for its lifetime (the windowed driver's run).
    class WindowedScope {
    public:
        WindowedScope() { Kits::get().setWindowed(true); }
        ~WindowedScope() { Kits::get().setWindowed(false); }
        WindowedScope(const WindowedScope&) = delete;
        WindowedScope& operator=(const WindowedScope&) = delete;
    };

    /// Whether consent rules apply to this user (the local consent kit; --consent-rules). Kept
    /// across reset(), like the remote variables; read when the kits are made.
    void setConsentRulesApply(bool apply);
    bool consentRulesApply() const { return m_env.consentRulesApply; }

    /// The kits' own clocks, once a frame (the frame loop), unscaled seconds. What a kit
    /// callback throws is logged; the frame goes on.
    void tick(float unscaledSeconds);

    /// Back to fresh local stand-ins and default settings (tests, a new run). Remote variables
    /// and the windowed flag stay.
    void reset();
    /// Swaps in another kit (tests); null puts the local stand-in back.
    void setAds(std::unique_ptr<AdsKit> kit);
    void setAnalytics(std::unique_ptr<AnalyticsKit> kit);
    void setAttribution(std::unique_ptr<AttributionKit> kit);
    void setConsent(std::unique_ptr<ConsentKit> kit);

private:
    Kits();
    KitEnvironment m_env;
    std::unique_ptr<PublisherKit> m_publisher;
    std::unique_ptr<AdsKit> m_ads;
    std::unique_ptr<AnalyticsKit> m_analytics;
    std::unique_ptr<AttributionKit> m_attribution;
    std::unique_ptr<SocialKit> m_social;
    std::unique_ptr<HapticsKit> m_haptics;
    std::unique_ptr<ConsentKit> m_consent;
};

}  // namespace engine
