/*
 * Plays out pretend ads and reports their course through the request's callbacks, the
 * rewarded-video listeners and the event log. A show call either fails on the spot or stores the
 * ad in m_showing, and later ticks move it along: the first opens it, the following ones play it,
 * and finish() reports its end. At most one full-screen ad exists at a time. In a window the
 * overlay's taps take part in the ad's course; headless, elapsed time decides when an opened ad
 * ends.
 */
#include "engine/kits/LocalAdsKit.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/kits/KitRecord.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// A callback of the game must not stop the ad: what it throws is logged, the ad goes on.
template <class F, class... A>
void guarded(const char* what, const F& callback, const A&... args) {
    // Requests may leave callbacks unset; calling an empty std::function would throw
    // std::bad_function_call.
    if (!callback) return;
    try {
        callback(args...);
    } catch (const std::exception& e) {
        log::error(std::string("ads kit: the ") + what + " callback threw: " + e.what());
    }
}

void recordFormat(const char* call, AdFormat format) {
    if (kitRecordsOn()) kitRecord("ads", call, Json{{"format", adFormatName(format)}});
}
}  // namespace

void LocalAdsKit::initialize() {
    if (m_init.done()) return;
    kitRecord("ads", "initialize");
    m_init.open();
}

std::optional<std::string> LocalAdsKit::remoteVariable(std::string_view name) const {
    // The map's transparent comparator (std::less<>) lets a string_view be looked up without
    // building a string.
    auto it = m_env.remote.find(name);
    if (it == m_env.remote.end()) return std::nullopt;
    return it->second;
}

void LocalAdsKit::openMediationDebugger() { kitRecord("ads", "mediation_debugger"); }

// --- banner --------------------------------------------------------------------------------

// The stand-in has its ads at hand from the start: nothing waits for its start-up, as a
// real kit's loading would.
bool LocalAdsKit::isBannerLoaded() const {
    return m_modes.banner == BannerMode::Loaded && !m_env.settings.bannerAdUnit.empty();
}

void LocalAdsKit::showBanner() {
    bool loaded = isBannerLoaded();
    if (kitRecordsOn()) kitRecord("ads", "show_banner", Json{{"loaded", loaded}});
    // A request without a loaded banner is recorded but not remembered: the game has to ask again
    // once one is loaded.
    if (loaded) m_bannerShowing = true;
}

void LocalAdsKit::hideBanner() {
    kitRecord("ads", "hide_banner");
    m_bannerShowing = false;
}

// --- full-screen ads -----------------------------------------------------------------------

bool LocalAdsKit::fullScreenReady(AdFormat format) const {
    if (m_showing || m_env.settings.adUnit(format).empty()) return false;
    return format == AdFormat::RewardedVideo ? m_modes.rewardedVideo != RewardedVideoMode::NotReady
                                             : m_modes.interstitial != InterstitialMode::NotReady;
}

bool LocalAdsKit::isInterstitialReady() const { return fullScreenReady(AdFormat::Interstitial); }
bool LocalAdsKit::isRewardedVideoReady() const { return fullScreenReady(AdFormat::RewardedVideo); }

void LocalAdsKit::showInterstitial(const ShowAdRequest& request, int level) {
    showFullScreen(AdFormat::Interstitial, request, level);
}
void LocalAdsKit::showRewardedVideo(const ShowAdRequest& request, int level) {
    showFullScreen(AdFormat::RewardedVideo, request, level);
}

void LocalAdsKit::showFullScreen(AdFormat format, const ShowAdRequest& request, int level) {
    if (kitRecordsOn())
        kitRecord("ads", "show",
                  Json{{"format", adFormatName(format)},
                       {"placement", request.placement},
                       {"level", level},
                       {"params", request.eventParams}});
    // Asked for without a loaded ad: it fails at once, as a real kit does.
    if (m_showing || !fullScreenReady(format)) {
        // Readiness is also false while an ad is on screen, so m_showing is tested again here to
        // tell the two failures apart.
        int code = m_showing ? AdErrorCode::AlreadyShowing : AdErrorCode::NotReady;
        const char* message = m_showing ? "another ad is on screen" : "no ad loaded";
        if (kitRecordsOn()) kitRecord("ads", "failed", Json{{"format", adFormatName(format)}, {"code", code}});
        guarded("failed-to-display", request.onFailedToDisplay, std::string_view(message), code);
        return;
    }
    Showing s{format, request};
    const bool rewarded = format == AdFormat::RewardedVideo;
    // Length and outcome are taken from the modes now, so setTestModes() cannot change an ad
    // already requested: a 5-second video stays at 5 even if the mode is set to 10 meanwhile.
    s.length = rewarded ? m_modes.rewardedVideoSeconds : kInterstitialSeconds;
    s.fails =
        rewarded ? m_modes.rewardedVideo == RewardedVideoMode::Fail : m_modes.interstitial == InterstitialMode::Fail;
    s.pays = rewarded && m_modes.rewardedVideo != RewardedVideoMode::NoReward;
    s.windowed = m_env.windowed;
    m_showing = std::move(s);
}

void LocalAdsKit::addRewardedDisplayedListener(std::function<void(const AdInfo&)> listener) {
    if (listener) m_rewardedDisplayed.push_back(std::move(listener));
}
void LocalAdsKit::addRewardedHiddenListener(std::function<void(const AdInfo&)> listener) {
    if (listener) m_rewardedHidden.push_back(std::move(listener));
}

void LocalAdsKit::tick(float unscaledSeconds) {
    if (!m_showing) return;
    // The ad opens on the frame after the request, as it would once loaded on screen.
    if (m_showing->stage == Stage::Opening)
        open(*m_showing);
    else
        play(*m_showing, unscaledSeconds);
}

void LocalAdsKit::open(Showing& s) {
    const AdFormat format = s.format;
    if (s.fails) {
        // `s` lives inside m_showing, so the request is moved out before the reset destroys it.
        // With m_showing empty, the failure callback may ask for another ad straight away.
        ShowAdRequest request = std::move(s.request);
        m_showing.reset();
        if (kitRecordsOn())
            kitRecord("ads", "failed", Json{{"format", adFormatName(format)}, {"code", AdErrorCode::DisplayFailed}});
        guarded("failed-to-display", request.onFailedToDisplay, std::string_view("the ad would not open"),
                AdErrorCode::DisplayFailed);
        return;
    }
    s.stage = Stage::Playing;
    if (s.windowed) {
        m_overlay.open(format == AdFormat::RewardedVideo ? "Video" : "Ad", format == AdFormat::RewardedVideo);
        m_overlay.setSecondsLeft(s.length);
    }
    recordFormat("displayed", format);
    // Callbacks may ask the kit for more; they see this ad on screen.
    const AdInfo info = infoOf(format);
    // Copied, so the callable does not depend on m_showing while it runs; `s` is not touched after
    // this call.
    const auto onDisplayed = s.request.onDisplayed;
    guarded("displayed", onDisplayed, std::string_view(info.adUnitId));
    // The count is taken before the loop: a listener added by one of these calls first hears of
    // the next video.
    if (format == AdFormat::RewardedVideo)
        for (size_t i = 0, n = m_rewardedDisplayed.size(); i < n; ++i)
            guarded("rewarded-displayed", m_rewardedDisplayed[i], info);
}

void LocalAdsKit::play(Showing& s, float seconds) {
    // A NaN step would leave `elapsed` NaN and the ad would never end; an infinite one would end
    // it at once. With length 5 and elapsed 4.9, a step of 0.2 gives 5.1 and the ad has ended.
    if (std::isfinite(seconds) && seconds > 0) s.elapsed += seconds;
    const bool ended = s.elapsed >= s.length;
    if (!s.windowed) {
        // Headless there is no close button, so a video closes by itself when its time is up, and
        // pays unless its mode says otherwise.
        if (ended) finish(s.pays);
        return;
    }
    if (!m_overlay.isOpen()) {
        // Taken away from under the ad (the scene was reset): closed, unpaid.
        finish(false);
        return;
    }
    // The difference can fall below zero, since a video stays up after its countdown until it is
    // closed: length 5 and elapsed 6 pass -1.
    m_overlay.setSecondsLeft(s.length - s.elapsed);
    if (m_overlay.takeAdTap()) {
        recordFormat("clicked", s.format);
        const auto onClicked = s.request.onClicked;
        const AdInfo info = infoOf(s.format);
        guarded("clicked", onClicked, std::string_view(info.adUnitId));
        if (!m_showing) return;
    }
    // Looked up afresh because the click callback ran in between; `s` is not used past that point.
    Showing& now = *m_showing;
    // The tap is asked for before the time is compared, so it is read on each of these frames: one
    // made at second 3 of 5 is dealt with then and does not close the video.
    if (now.format == AdFormat::RewardedVideo) {
        // The close button takes taps only after the countdown.
        if (m_overlay.takeCloseTap() && now.elapsed >= now.length) finish(now.pays);
    } else if (ended) {
        finish(false);
    }
}

// Needs an ad in m_showing. The ad is moved out and m_showing emptied before any callback runs, so
// a reward or hidden callback finds the kit free and can request the next ad. The reward is
// reported before the close, so a game that carries on from "hidden" already has it.
void LocalAdsKit::finish(bool paid) {
    Showing s = std::move(*m_showing);
    m_showing.reset();
    m_overlay.close();
    const AdInfo info = infoOf(s.format);
    if (paid) {
        const AdReward reward{"reward", 1};
        if (kitRecordsOn())
            kitRecord("ads", "reward", Json{{"format", adFormatName(s.format)}, {"amount", reward.amount}});
        guarded("reward", s.request.onRewardReceived, std::string_view(info.adUnitId), reward);
    }
    recordFormat("hidden", s.format);
    guarded("hidden", s.request.onHidden, std::string_view(info.adUnitId));
    if (s.format == AdFormat::RewardedVideo)
        for (size_t i = 0, n = m_rewardedHidden.size(); i < n; ++i)
            guarded("rewarded-hidden", m_rewardedHidden[i], info);
}

// --- configuration -------------------------------------------------------------------------

std::string_view LocalAdsKit::adUnitId(AdFormat format) const { return m_env.settings.adUnit(format); }

AdInfo LocalAdsKit::infoOf(AdFormat format) const { return AdInfo{m_env.settings.adUnit(format), kNetworkName}; }

std::optional<AdInfo> LocalAdsKit::adInfo(std::string_view adUnitId) const {
    // A format without an ad unit holds an empty text, which an empty id would otherwise match.
    if (adUnitId.empty()) return std::nullopt;
    // If two formats share a unit the first match serves for both, as the info is made of the unit
    // and the network name.
    for (AdFormat f : {AdFormat::RewardedVideo, AdFormat::Interstitial, AdFormat::Banner})
        if (m_env.settings.adUnit(f) == adUnitId) return infoOf(f);
    return std::nullopt;
}

void LocalAdsKit::setTestModes(const AdTestModes& modes) {
    m_modes = modes;
    // Written as a negated >= so that NaN is caught too; infinity needs the second test. A value
    // of -3 becomes 0, and such a video can be closed on its first playing tick.
    if (!(m_modes.rewardedVideoSeconds >= 0) || !std::isfinite(m_modes.rewardedVideoSeconds))
        m_modes.rewardedVideoSeconds = 0;
    // Switching back to Loaded does not bring the banner back; that takes another showBanner().
    if (m_modes.banner == BannerMode::NotLoaded) m_bannerShowing = false;
    if (kitRecordsOn())
        kitRecord("ads", "test_modes",
                  Json{{"rewarded_video", rewardedVideoModeName(m_modes.rewardedVideo)},
                       {"rewarded_video_seconds", m_modes.rewardedVideoSeconds},
                       {"interstitial", interstitialModeName(m_modes.interstitial)},
                       {"banner", bannerModeName(m_modes.banner)}});
}

}  // namespace engine
