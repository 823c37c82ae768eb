/*
 * Settles a run's start-up choices from stored preferences, a flag file and kit callbacks, and
 * keeps them in the RunContext. OnGameStart hangs the ads hook-up and the A/B group on the
 * publisher kit, while FirstScene does the rest once a component exists to own its routine and
 * timer. Callbacks fetch the context again through Run() instead of holding a reference, so one
 * must be installed whenever they fire.
 */
#include "match/RunStartUp.h"

#include <charconv>
#include <string>
#include <string_view>

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "core/TimerExtensions.h"
#include "engine/kits/Kits.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/FileRequest.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "match/BundleManager.h"
#include "match/GameData.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"

namespace {
RunContext& Run() { return MatchPorts::get().Run(); }
using L = ConstDefine::Listener;
}  // namespace

void RunStartUp::FirstScene(engine::Component& owner) {
    RunContext& run = Run();
    if (run.hasInit) return;
    // Set before the work starts, so a call made while this one is still running returns at once.
    run.hasInit = true;
    auto& kits = engine::Kits::get();
    kits.social().initialize();
    DebugModeConfig(owner);
    if (RunAds* ads = MatchPorts::get().ads) ads->SetAdsOn(GameData::GetAds() == 1);
    kits.consent().addDialogListeners(&RunStartUp::OnConsentOpened, &RunStartUp::OnConsentClosed);
    // The kit may have asked before this first match existed.
    if (kits.consent().isDialogShowing()) OnConsentOpened();
    kits.publisher().setGameEventHook([](std::string_view name, const engine::KitParams& params) {
        auto& social = engine::Kits::get().social();
        // Events that arrive before the social kit is up are dropped, not queued.
        if (social.isInitialized()) social.logAppEvent(name, params);
    });
    // IsDebug is tested when the timer fires, because ReadDebugFile may set it after this call has
    // returned.
    TimerExtensions::AttachTimer(&owner, 0.2f, [] {
        if (Run().IsDebug) engine::Kits::get().ads().openMediationDebugger();
    });
    run.CanShake = GameData::GetCanShake() == 1;
}

void RunStartUp::OnConsentOpened() {
    // A dialog the kit opened by itself lets the match run when both consents are granted
    // already; one the player opened from the settings panel always holds it.
    RunContext& run = Run();
    const engine::ConsentStatus s = engine::Kits::get().consent().status();
    run.canRunGame = s.adConsent && s.analyticsConsent && !run.isOpenGPDR;
    engine::log::info(run.canRunGame ? "open gdpr but run game" : "open gdpr & stop game");
}

void RunStartUp::OnConsentClosed() {
    // Releases the game whatever was answered; the consents are not looked at again here.
    Run().canRunGame = true;
    engine::log::info("close gdpr");
}

void RunStartUp::DebugModeConfig(engine::Component& owner) {
    int stored = engine::prefs().getInt(ConstDefine::IsDebug, -1);
    // -1 stands for nothing stored. A stored 0 counts as settled: the file is not read and debug
    // stays off.
    if (stored == -1) {
        // On this path the broadcast comes later, from ReadDebugFile, and not at all when the file
        // yields no number.
        engine::Routines::get().start(&owner, ReadDebugFile());
        return;
    }
    Run().IsDebug = stored == 1;
    Messenger::Broadcast(L::ReadDebugMode);
}

engine::Routine RunStartUp::ReadDebugFile() {
    engine::FileRequest request = engine::FileRequest::get(BundleManager::StreamingAssetPath(false) + "/DebugMode.txt",
                                                           engine::filekind::DebugFlag);
    co_await engine::WaitFor{request.op()};
    // A missing or unreadable file settles nothing: it is read again next launch. One that is
    // there but refused (a device, a folder, too large) is worth a line.
    if (request.isError()) {
        if (!request.missing()) engine::log::error(request.error() + "; debug mode stays off");
        co_return;
    }
    std::string_view text = request.text();
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so one leading plus is dropped: " +1" with a
    // line break after it gives 1.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be one int: "1x" stops short of the end, and an empty or overflowing
    // text is refused too, leaving IsDebug and the preference as they were.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) co_return;
    Run().IsDebug = v == 1;
    // The number is stored as read, though only 1 turns debug on: a 7 is saved and means off, now
    // and at the next launch.
    engine::prefs().setInt(ConstDefine::IsDebug, v);
    Messenger::Broadcast(L::ReadDebugMode);
}

void RunStartUp::OnGameStart() {
    engine::Kits::get().publisher().onInitialized([] {
        if (RunAds* ads = MatchPorts::get().ads) ads->OnPublisherReady();
        ABTestInit();
    });
}

void RunStartUp::ABTestInit() {
    RunContext& run = Run();
    run.abConfig = ABConfig{};
    int stored = GameData::GetABGroup();
    if (stored != -1) {
        run.abConfig.SetGroup(static_cast<ABGroup>(stored), false);
        return;
    }
    // With no stored group the choice waits for the ads kit; until then the configuration keeps
    // the defaults set above.
    engine::Kits::get().ads().onInitialized([] {
        auto& ads = engine::Kits::get().ads();
        ABConfig& config = Run().abConfig;
        config.LoadRemote([&ads](std::string_view name) { return ads.remoteVariable(name); });
        engine::log::warning("ab_experiment_group: " + config.ab_experiment_group);
        auto group = ABConfig::ParseGroupName(config.ab_experiment_group);
        // An unknown group name settles nothing: the next launch asks again.
        if (!group) return;
        config.SetGroup(*group, true);
    });
}
