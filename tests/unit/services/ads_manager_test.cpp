// The run's ads over the local advertising kit: who gets paid and when, the extra-time
// pause, the interstitial gate and its timer, the banner, the ad analytics, and the app token.
#include "services/KitAds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/GameRun.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/kits/Kits.h"
#include "engine/kits/LocalAdsKit.h"
#include "engine/kits/LocalAnalyticsKit.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/RunContext.h"
#include "support/GameFixture.h"

namespace {
using engine::Kits;
using engine::RewardedVideoMode;

// Info lines reach standard error only when verbose; the gate's lines are info.
class InfoLines {
public:
    // Starts the capture, and Take() ends it. GoogleTest allows one standard error capture at a
    // time, so a second InfoLines must not be made before the first one's Take().
    InfoLines() {
        engine::log::setVerbose(true);
        ::testing::internal::CaptureStderr();
    }
    // Call it once per object: it closes the capture and turns verbose off again, so lines logged
    // later are not in the text and info lines do not spill into the following steps.
    std::string Take() {
        std::string s = ::testing::internal::GetCapturedStderr();
        engine::log::setVerbose(false);
        return s;
    }
};

// Drives the installed ads through their public calls and judges them by the event log's records.
// The helpers scan the whole log, so a count is the total so far, not what the last step added.
class AdsManagerTest : public GameFixture {
protected:
    // The log is kept in memory before the kit starts, because the helpers below read its records.
    // The ads are created and their reward callbacks set up after the kit is initialized.
    void SetUp() override {
        GameFixture::SetUp();
        engine::EventLog::get().keepInMemory(true);
        Kits::get().ads().initialize();
        // As the launch and the start-up do once the publisher's kit is up.
        Kit().Create();
        Kit().RewardCallBackInit();
    }

    /// The ads the run installed (the screens reach the same through the port).
    static KitAds& Kit() { return dynamic_cast<KitAds&>(MatchPorts::get().Ads()); }

    // Both modes are replaced together: leaving out the second argument puts interstitials back to
    // Ready.
    void Modes(RewardedVideoMode video, engine::InterstitialMode interstitial = engine::InterstitialMode::Ready) {
        engine::AdTestModes m;
        m.rewardedVideo = video;
        m.interstitial = interstitial;
        Kits::get().ads().setTestModes(m);
    }
    /// A reward that counts what it paid.
    std::function<void()> Paying() {
        // The action refers to this fixture's counter, so it must not be run after the test has
        // ended.
        return [this] { ++paid; };
    }
    void Level(int level) { Run().level().SetValue(level); }
    // The run's level is set before the scene of the same number loads: Match(3) loads "level3".
    // The match then gets three frames to come up before it is started.
    GameManager* Match(int level) {
        Level(level);
        LoadMatch("level" + std::to_string(level), {"player-child", "snake"});
        RunFrames(3);
        GameManager::Existing()->GameStart();
        return GameManager::Existing();
    }

    // Records differ in their fields, so the key is checked for before its value is compared.
    // Counts suit a single key; a question about two fields needs its own loop, as below.
    int Count(const char* type, const char* key, const char* value) {
        int n = 0;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == type && r.contains(key) && r[key] == value) ++n;
        return n;
    }
    // The format has to be checked too, since a rewarded video also leaves a kit record whose call
    // is "show".
    int InterstitialsShown() {
        int n = 0;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "kit" && r["call"] == "show" && r["format"] == "interstitial") ++n;
        return n;
    }
    // Compares the whole text, not a part of it, so an expectation must spell out the full
    // message.
    bool Logged(const char* level, const std::string& text) {
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "log" && r["level"] == level && r["text"] == text) return true;
        return false;
    }
    // Null when no ad event was sent. The pointer leads into the log's own records, so read it
    // before more is logged.
    const engine::Json* LastAdEvent() {
        const engine::Json* last = nullptr;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "analytics" && r["event"] == "ad") last = &r;
        return last;
    }

    // Starts at 0 in each test, because GoogleTest builds a new fixture object for each one.
    int paid = 0;
};

// --- rewarded videos -----------------------------------------------------------------------

TEST_F(AdsManagerTest, WithAdsOffEveryRewardIsPaidAtOnceWithoutAVideo) {
    Kit().SetAdsOn(false);
    // No frame runs before the check, so the reward has to be paid inside the call itself.
    Kit().ShowRewardedAd("Revive", Paying());
    EXPECT_EQ(paid, 1);
    Kit().ShowRewardedAd("Skin_Unlock_Skin", Paying());
    EXPECT_EQ(paid, 2) << "one tap per video";
    EXPECT_EQ(Count("kit", "call", "show"), 0);

    // A caller that gave no reward: reported, nothing breaks.
    EXPECT_NO_THROW(Kit().ShowRewardedAd("Revive", nullptr));
    EXPECT_TRUE(Logged("error", "ShowRewardedAd(\"Revive\") with ads off and no RewardAction"));
}

TEST_F(AdsManagerTest, NoVideoReadyPaysNothingAndALaterReadyVideoPaysOnceItHasPlayed) {
    Modes(RewardedVideoMode::NotReady);
    Kit().ShowRewardedAd("Revive", Paying());
    // Longer than the two seconds or so that a ready video needs to pay below, so a late payment
    // would be noticed.
    RunSeconds(3);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(Logged("warning", "Rewarded IsNotReady"));
    EXPECT_EQ(Count("kit", "call", "show"), 0);

    Modes(RewardedVideoMode::Ready);
    Kit().ShowRewardedAd("Revive", Paying());
    // The two checks bracket the payment: nothing at 1.9 seconds, paid by 2.2.
    RunSeconds(1.9f);
    EXPECT_EQ(paid, 0) << "paid when the video has played";
    RunSeconds(0.3f);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsManagerTest, NoRewardModeNeverPaysButTheVideoCloses) {
    Modes(RewardedVideoMode::NoReward);
    Kit().ShowRewardedAd("More_Coin", Paying());
    RunSeconds(5);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Count("kit", "call", "hidden"), 1);
    // The video that closed without paying does not block the next one: the kit reports itself
    // ready again.
    EXPECT_TRUE(Kits::get().ads().isRewardedVideoReady());
}

TEST_F(AdsManagerTest, AFailedDisplayIsLoggedWithItsCodeAndPaysNothing) {
    Modes(RewardedVideoMode::Fail);
    Kit().ShowRewardedAd("Revive", Paying());
    RunSeconds(3);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(Logged("error", "Ads Error:the ad would not open,code:3"));
}

TEST_F(AdsManagerTest, TheRequestCarriesPlacementLevelAndGroupAndIsReportedWithTheNetwork) {
    Level(7);
    Kit().ShowRewardedAd("Get_item", Paying());
    // The request is kept in the run's state and filled in by ShowRewardedAd, so it is read after
    // the call.
    const engine::ShowAdRequest& r = (*Run().ads.rewarded);
    EXPECT_EQ(r.placement, "Get_item");
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.eventParams["experiment_group"], "a_0514");
    // No frame has run since the call, so the event is sent as part of showing the video.
    const engine::Json* ev = LastAdEvent();
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ((*ev)["action"], "show");
    EXPECT_EQ((*ev)["ad_type"], "rewarded_video");
    EXPECT_EQ((*ev)["network"], "localnet") << "lower case";
    EXPECT_EQ((*ev)["placement"], "Get_item");
}

// --- the extra-time pause ------------------------------------------------------------------

struct PauseCase {
    const char* placement;
    RewardedVideoMode mode;
    bool pays;
    // Read one second in, while the video of about two seconds is still playing.
    float speedWhilePlaying;
    // Read at 2.5 seconds, with the video over. The Addtime rows expect 1 and not the earlier 0.5:
    // the match resumes at full speed, not at the speed it had before.
    float speedAfter;
};
class ExtraTimePause : public AdsManagerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(ExtraTimePause, OnlyTheAddTimeVideoFreezesTheMatchAndItResumesPaidOrNot) {
    const PauseCase& c = GetParam();
    GameManager* gm = Match(3);
    // Half speed keeps the three outcomes apart: 0 is frozen, 1 is resumed, and 0.5 means that the
    // video left the match alone.
    gm->SetGameSpeed(0.5f);  // a speed nobody else would set
    Modes(c.mode);
    Kit().ShowRewardedAd(c.placement, Paying());
    RunSeconds(1);
    EXPECT_FLOAT_EQ(gm->GameSpeed(), c.speedWhilePlaying);
    RunSeconds(1.5f);
    EXPECT_FLOAT_EQ(gm->GameSpeed(), c.speedAfter);
    EXPECT_EQ(paid, c.pays ? 1 : 0);
    // The mark for an extra-time video must be down again in every row, paid or not.
    EXPECT_FALSE(Run().ads.rewardForMoreTime);
}

// Each placement kind appears with a paying and a non-paying video, so neither the freeze nor the
// resume can depend on the reward.
INSTANTIATE_TEST_SUITE_P(Table, ExtraTimePause,
                         ::testing::Values(PauseCase{"Addtime", RewardedVideoMode::Ready, true, 0.0f, 1.0f},
                                           PauseCase{"Addtime", RewardedVideoMode::NoReward, false, 0.0f, 1.0f},
                                           PauseCase{"Revive", RewardedVideoMode::Ready, true, 0.5f, 0.5f},
                                           PauseCase{"More_Coin", RewardedVideoMode::NoReward, false, 0.5f, 0.5f}));

TEST_F(AdsManagerTest, AnAddTimeVideoInAWindowHoldsTheMatchUntilThePlayerClosesIt) {
    // Lives to the end of the test, so the match, the video and its closing all happen in windowed
    // mode.
    Kits::WindowedScope window;
    GameManager* gm = Match(3);
    Kit().ShowRewardedAd("Addtime", Paying());
    RunSeconds(6);  // long past the countdown: the video waits for its close button
    EXPECT_FLOAT_EQ(gm->GameSpeed(), 0.0f);
    EXPECT_EQ(paid, 0);
    engine::GameObject* close = engine::GameObject::find("Close");
    ASSERT_NE(close, nullptr);
    // A refused click stops the test here, so the checks after it can rely on the button having
    // been pressed.
    ASSERT_TRUE(close->getComponent<engine::Button>()->click());
    RunFrames(1);
    EXPECT_EQ(paid, 1);
    EXPECT_FLOAT_EQ(gm->GameSpeed(), 1.0f);
}

TEST_F(AdsManagerTest, ARewardActionThatThrowsStillResumesTheMatchAndRestartsTheTimer) {
    GameManager* gm = Match(3);
    Kit().ShowRewardedAd("Addtime", [] { throw std::runtime_error("no panel"); });
    RunSeconds(2.5f);
    EXPECT_FLOAT_EQ(gm->GameSpeed(), 1.0f);
    // The video ends about two seconds in, so a timer restarted then reads roughly 0.5 here. Had
    // the exception skipped that restart, it would have run on since the video was displayed and
    // would read over 1.
    EXPECT_LT(Run().ads.timer, 1.0f);
    EXPECT_TRUE(Logged("error", "reward action: no panel"));
}

// --- interstitials -------------------------------------------------------------------------

struct GateCase {
    int level;
    int startLevel;
    // Kept apart from the next field because the two rules differ: on level 0 the timer stands
    // still, yet the gate lets an interstitial through.
    bool counts;  // the timer runs on this level
    bool passes;  // the level gate lets it through
};
class InterstitialLevelGate : public AdsManagerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(InterstitialLevelGate, CountsAndShowsOnlyAboveTheStartLevel) {
    const GateCase& c = GetParam();
    engine::KitSettings s;
    s.interstitialStartLevel = c.startLevel;
    Kits::get().setSettings(s);
    Level(c.level);
    RunSeconds(2);
    // The limit lies a little under the two seconds run, leaving room for frame rounding.
    EXPECT_EQ(Run().ads.timer > 1.9f, c.counts) << "timer " << Run().ads.timer;

    // Set by hand, so that the level alone decides, even in rows where the timer does not run.
    Run().ads.timer = 40;  // long enough
    InfoLines info;
    Kit().ShowInterstitial();
    std::string lines = info.Take();
    EXPECT_EQ(InterstitialsShown(), c.passes ? 1 : 0);
    std::string refusal = "Level Is " + std::to_string(c.level) + " , Play Level is " + std::to_string(c.startLevel);
    // Compares two truth values, which covers both directions: the line must be there when the
    // level is refused and absent when it passes.
    EXPECT_EQ(lines.find(refusal) != std::string::npos, !c.passes) << lines;
    // A refusal leaves the waited time in place, while showing starts the wait again from 0.
    EXPECT_FLOAT_EQ(Run().ads.timer, c.passes ? 0.0f : 40.0f);
}

// Levels from 1 up to and including the start level are held back. With start level 2, level 2 is
// refused and 3 passes; 0 and -10 pass the gate without the timer counting on them.
INSTANTIATE_TEST_SUITE_P(Table, InterstitialLevelGate,
                         ::testing::Values(GateCase{1, 2, false, false}, GateCase{2, 2, false, false},
                                           GateCase{3, 2, true, true}, GateCase{0, 2, false, true},
                                           GateCase{-10, 2, false, true}, GateCase{4, 5, false, false},
                                           GateCase{6, 5, true, true}));

TEST_F(AdsManagerTest, TheFirstInterstitialWaitsForTheFullIntervalOfPlay) {
    Level(3);
    // Half a second short of the 30-second interval. The refused call must not restart the timer,
    // or the 0.6 seconds that follow would not be enough to reach 30.1.
    RunSeconds(29.5f);
    Kit().ShowInterstitial();
    EXPECT_EQ(InterstitialsShown(), 0);
    RunSeconds(0.6f);
    {
        InfoLines info;
        Kit().ShowInterstitial();
        EXPECT_NE(info.Take().find("Show ADS Interstitial"), std::string::npos);
    }
    EXPECT_EQ(InterstitialsShown(), 1);
    EXPECT_EQ((*Run().ads.interstitial).eventParams["experiment_group"], "a_0514");
    const engine::Json* ev = LastAdEvent();
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ((*ev)["ad_type"], "interstitial");
    EXPECT_EQ((*ev)["placement"], "3") << "the level number as text";

    // Left alone, the timer stops just past the interval and waits there.
    RunSeconds(60);
    EXPECT_GT(Run().ads.timer, 30.0f);
    // Counting stops at the first frame beyond the interval, so the excess is at most one frame of
    // 1/60 second, about 30.017, plus a small rounding allowance.
    EXPECT_LE(Run().ads.timer, 30.0f + 1.0f / 60.0f + 1e-3f);
}

TEST_F(AdsManagerTest, AnyAdActivityRestartsTheWait) {
    Level(3);
    RunSeconds(20);
    Kit().ShowRewardedAd("Revive", Paying());
    RunSeconds(2.2f);  // displayed, paid and closed: each restarts the wait
    ASSERT_EQ(paid, 1);
    // About 42 seconds of play by now, which would pass the interval had the video not restarted
    // the wait. Counted from its closing it is only about 20.
    RunSeconds(20);
    {
        InfoLines info;
        Kit().ShowInterstitial();
        EXPECT_NE(info.Take().find("Interstitial IsNotReady "), std::string::npos);
    }
    EXPECT_EQ(InterstitialsShown(), 0);
    // Brings the time since the video closed to a little over 30 seconds.
    RunSeconds(10.2f);
    Kit().ShowInterstitial();
    EXPECT_EQ(InterstitialsShown(), 1);
}

TEST_F(AdsManagerTest, EveryRequestCallbackButAFailureResetsTheTimer) {
    // The callbacks are fired directly on the run's own request objects, so no ad has to play and
    // each one's effect is seen alone.
    engine::ShowAdRequest& interstitial = *Run().ads.interstitial;
    engine::ShowAdRequest& rewarded = *Run().ads.rewarded;
    struct Case {
        const char* what;
        std::function<void()> fire;
        bool resets;
    } cases[] = {
        {"interstitial clicked", [&] { interstitial.onClicked("u"); }, true},
        {"interstitial displayed", [&] { interstitial.onDisplayed("u"); }, true},
        {"interstitial hidden", [&] { interstitial.onHidden("u"); }, true},
        {"rewarded clicked", [&] { rewarded.onClicked("u"); }, true},
        {"rewarded displayed", [&] { rewarded.onDisplayed("u"); }, true},
        {"rewarded hidden", [&] { rewarded.onHidden("u"); }, true},
        {"rewarded paid",
         [&] {
             // No ShowRewardedAd came before, so this callback runs with no reward action given by
             // the test and must still reset the timer.
             rewarded.onRewardReceived("u", {"reward", 1});
         },
         true},
        {"interstitial failed", [&] { interstitial.onFailedToDisplay("no fill", 7); }, false},
    };
    for (auto& c : cases) {
        // Set afresh for each case, so that a reset by one callback cannot pass for a reset by the
        // next. No frame runs in between, so the values compare exactly.
        Run().ads.timer = 12;
        c.fire();
        EXPECT_FLOAT_EQ(Run().ads.timer, c.resets ? 0.0f : 12.0f) << c.what;
    }
    EXPECT_TRUE(Logged("error", "Ads Error:no fill,code:7"));
}

TEST_F(AdsManagerTest, ARefusalSaysWhyWithTheTimerAndTheInterval) {
    Level(3);
    Run().ads.timer = 12.5f;
    InfoLines info;
    Kit().ShowInterstitial();
    Modes(RewardedVideoMode::Ready, engine::InterstitialMode::NotReady);
    // The interval is met now, so this refusal comes from the kit having no ad. Both reasons share
    // one wording, and the numbers tell them apart: 12.5_30 is too early, 31_30 is late enough but
    // not ready.
    Run().ads.timer = 31;
    Kit().ShowInterstitial();
    Kit().SetAdsOn(false);
    Kit().ShowInterstitial();  // ads off: not even a line
    std::string lines = info.Take();
    EXPECT_NE(lines.find("Interstitial IsNotReady 12.5_30\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Interstitial IsNotReady 31_30\n"), std::string::npos) << lines;
    // Searches on from the second refusal: a third one would mean that the call with ads off had
    // logged something.
    EXPECT_EQ(lines.find("Interstitial IsNotReady", lines.find("31_30") + 1), std::string::npos) << lines;
    EXPECT_EQ(InterstitialsShown(), 0);
}

// A kit that falls over when asked to show; switched, it also cannot tell whether it could, or
// knows nothing of its ads.
class ThrowingAdsKit final : public engine::AdsKit {
public:
    // The inner kit is initialized here, because this class's own initialize() does nothing.
    ThrowingAdsKit() : m_inner(m_env) { m_inner.initialize(); }
    bool throwOnReady = false;
    bool noAdInfo = false;

    bool isInitialized() const override { return true; }
    // Forwarded to the inner kit, unlike the two rewarded listeners further down, which are
    // dropped.
    void onInitialized(std::function<void()> cb) override { m_inner.onInitialized(std::move(cb)); }
    void initialize() override {}
    std::optional<std::string> remoteVariable(std::string_view) const override { return std::nullopt; }
    void openMediationDebugger() override {}
    bool isBannerLoaded() const override { return m_inner.isBannerLoaded(); }
    bool isBannerShowing() const override { return m_inner.isBannerShowing(); }
    void showBanner() override { throw std::runtime_error("kit fell over"); }
    void hideBanner() override { throw std::runtime_error("kit fell over"); }
    bool isInterstitialReady() const override { return Ready(); }
    void showInterstitial(const engine::ShowAdRequest&, int) override { throw std::runtime_error("kit fell over"); }
    bool isRewardedVideoReady() const override { return Ready(); }
    void showRewardedVideo(const engine::ShowAdRequest&, int) override { throw std::runtime_error("kit fell over"); }
    void addRewardedDisplayedListener(std::function<void(const engine::AdInfo&)>) override {}
    void addRewardedHiddenListener(std::function<void(const engine::AdInfo&)>) override {}
    // Real ad units come from the inner kit, so an ad event can find one even when adInfo has
    // nothing to give.
    std::string_view adUnitId(engine::AdFormat f) const override { return m_inner.adUnitId(f); }
    std::optional<engine::AdInfo> adInfo(std::string_view u) const override {
        return noAdInfo ? std::nullopt : m_inner.adInfo(u);
    }
    // With these values level 3 and a timer of 31 pass both the level gate and the interval, so
    // the calls get as far as the kit.
    int interstitialStartLevel() const override { return 2; }
    float interstitialInterval() const override { return 30; }

private:
    // Shared by both ready checks, so one switch makes interstitials and rewarded videos fail
    // alike.
    bool Ready() const {
        if (throwOnReady) throw std::runtime_error("kit cannot tell");
        return true;
    }
    // Must stay declared before the inner kit, which is constructed from it: members are
    // initialized in the order of their declaration.
    engine::KitEnvironment m_env;
    engine::LocalAdsKit m_inner;
};

TEST_F(AdsManagerTest, AKitThatThrowsIsLoggedAndStillResetsTheTimer) {
    auto owned = std::make_unique<ThrowingAdsKit>();
    // Ownership moves to Kits on the next line; this pointer is kept to flip the switches later,
    // and is good for as long as that kit stays installed.
    ThrowingAdsKit* kit = owned.get();
    // The ads were created with the earlier kit, so they have to look the kit up when they use it
    // for the calls below to reach this one.
    Kits::get().setAds(std::move(owned));
    Level(3);
    Run().ads.timer = 31;
    Kit().ShowInterstitial();
    EXPECT_TRUE(Logged("error", "ShowInterstitial: kit fell over"));
    // The wait restarts even though showing failed, so the next attempt comes a full interval
    // later instead of at once.
    EXPECT_FLOAT_EQ(Run().ads.timer, 0.0f);
    EXPECT_EQ(LastAdEvent(), nullptr) << "nothing was shown, nothing reported";

    Kit().ShowRewardedAd("Revive", Paying());
    EXPECT_TRUE(Logged("error", "ShowRewardedAd: kit fell over"));
    EXPECT_EQ(paid, 0);

    Kit().ShowBanner();
    Kit().SetAdsOn(false);  // hides through the kit, which throws: logged, not raised
    EXPECT_TRUE(Logged("error", "ShowBanner: kit fell over"));
    EXPECT_TRUE(Logged("error", "HideBanner: kit fell over"));

    // A ready check that throws counts as not ready; the caller's flow goes on.
    Kit().SetAdsOn(true);
    kit->throwOnReady = true;
    // Past the interval again, so that the ready check is reached rather than the call ending at
    // the timer.
    Run().ads.timer = 31;
    EXPECT_NO_THROW(Kit().ShowInterstitial());
    EXPECT_NO_THROW(Kit().ShowRewardedAd("Revive", Paying()));
    EXPECT_TRUE(Logged("error", "IsInterstitialReady: kit cannot tell"));
    EXPECT_TRUE(Logged("warning", "Rewarded IsNotReady"));
}

// --- banner --------------------------------------------------------------------------------

TEST_F(AdsManagerTest, BannerShowsOnceAndSwitchingAdsOffHidesIt) {
    auto& kit = Kits::get().ads();
    Kit().ShowBanner();
    Kit().ShowBanner();  // already showing: not again
    EXPECT_TRUE(kit.isBannerShowing());
    // Two calls, one record: the second stops before the kit, and the next line shows that it
    // sends no analytics event either.
    EXPECT_EQ(Count("kit", "call", "show_banner"), 1);
    EXPECT_EQ(Count("analytics", "ad_type", "banner"), 1);

    Kit().SetAdsOn(false);
    EXPECT_FALSE(kit.isBannerShowing()) << "hidden at once";
    Kit().ShowBanner();
    EXPECT_FALSE(kit.isBannerShowing()) << "ads are off";

    Kit().SetAdsOn(true);
    Kit().ShowBanner();
    EXPECT_TRUE(kit.isBannerShowing());
    Kit().HideBanner();
    EXPECT_FALSE(kit.isBannerShowing());
}

// --- analytics -----------------------------------------------------------------------------

TEST_F(AdsManagerTest, AdEventsNeedAnAdUnitOfTheirType) {
    engine::KitSettings s;
    s.bannerAdUnit = "";
    Kits::get().setSettings(s);
    Kit().SendAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::Playable, "x");
    Kit().SendAdEvent(engine::AnalyticsAdAction::Show, engine::AnalyticsAdType::Banner, "");
    // Both events are dropped with a warning that names the ad type; nothing half filled is sent.
    EXPECT_EQ(LastAdEvent(), nullptr);
    EXPECT_TRUE(Logged("warning", "SendAdEvent: no ad unit for the ad type playable"));
    EXPECT_TRUE(Logged("warning", "SendAdEvent: no ad unit for the ad type banner"));

    auto kit = std::make_unique<ThrowingAdsKit>();  // a kit with no information on its ad
    kit->noAdInfo = true;
    Kits::get().setAds(std::move(kit));
    Kit().SendAdEvent(engine::AnalyticsAdAction::Clicked, engine::AnalyticsAdType::Interstitial, "5");
    const engine::Json* ev = LastAdEvent();
    // Missing ad information does not drop the event, unlike a missing ad unit.
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ((*ev)["action"], "clicked");
    EXPECT_EQ((*ev)["network"], "");
}

TEST_F(AdsManagerTest, TheDiagnosticSwitchesFollowTheDebugMode) {
    auto* analytics = dynamic_cast<engine::LocalAnalyticsKit*>(&Kits::get().analytics());
    ASSERT_NE(analytics, nullptr);
    EXPECT_TRUE(analytics->isInitialized()) << "started with the component";
    // On first and then off, so that a switch that can only be turned on would fail.
    for (bool debug : {true, false}) {
        Run().IsDebug = debug;
        // Sent after the flag is set, so that whoever reads the flag on this message finds the new
        // value.
        Messenger::Broadcast(ConstDefine::Listener::ReadDebugMode);
        EXPECT_EQ(analytics->submitErrors(), debug);
        EXPECT_EQ(analytics->submitFpsAverage(), debug);
        EXPECT_EQ(analytics->submitFpsCritical(), debug);
    }
}

TEST_F(AdsManagerTest, WhereThePlayerIsAskedFirstEveryAnswerStartsAnalytics) {
    for (auto answer : {engine::TrackingAuthorization::NotDetermined, engine::TrackingAuthorization::Restricted,
                        engine::TrackingAuthorization::Denied, engine::TrackingAuthorization::Authorized}) {
        // Undoes the setup done so far, so that each answer meets a fresh game. The last round's
        // setup is undone by GoogleTest's own TearDown.
        TearDown();
        // The base class's setup and not this fixture's, which would already call Create() before
        // the kit with the chosen answer is installed.
        GameFixture::SetUp();
        auto kit = std::make_unique<engine::LocalAnalyticsKit>();
        kit->setTrackingAnswer(answer);
        // Taken before the kit is moved away, to ask it afterwards whether it was started.
        engine::LocalAnalyticsKit* analytics = kit.get();
        Kits::get().setAnalytics(std::move(kit));
        Kit().Create();
        EXPECT_TRUE(analytics->isInitialized()) << engine::trackingAuthorizationName(answer);
    }
}

// --- the app token, end to end -------------------------------------------------------------

TEST(AdsManagerRun, TheAppTokenStartsAttributionAndNeverReachesAnyLog) {
    namespace fs = std::filesystem;
    // The process number keeps test processes running side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("sh-ads-token-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char* token;
        bool starts;
    } cases[] = {{"sh7k2m9q4x1p", true}, {"SH7K2M9Q4X1P", false}, {"sh7k2m9q4x1p0", false}};
    // Twelve lower-case letters and digits start attribution; the same in capitals, or with a
    // thirteenth character, does not.
    for (const Case& c : cases) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // written out and closed before the game reads it.
        std::ofstream(dir / "KitSettings.json") << R"({"attribution_app_token": ")" << c.token << R"("})";
        std::string error;
        // Verbose logging and events sent to the output stream make the run say as much as it can,
        // so the search for the token covers info lines too.
        auto cl = CommandLine::parse(
            {"--headless", "--frames", "5", "--verbose", "--events", "-", "--data-dir", (dir / "data").string(),
             "--kit-settings", (dir / "KitSettings.json").string(), "--ad-video", "no-reward"},
            error);
        ASSERT_TRUE(cl) << error;
        std::ostringstream out, err;
        ::testing::internal::CaptureStderr();
        RunSummary s = RunGame(*cl, SH_BIN_DIR, out, err);
        // Capture, game state and verbosity are all put back before the exit code is asserted: a
        // failed ASSERT leaves the test at once and would carry them into the next one.
        std::string stderrText = ::testing::internal::GetCapturedStderr();
        ResetGameState();
        engine::log::setVerbose(false);
        ASSERT_EQ(s.exitCode, 0) << err.str();
        const std::string events = out.str();
        EXPECT_EQ(events.find(R"("kit":"attribution","call":"start")") != std::string::npos, c.starts) << c.token;
        EXPECT_NE(events.find("\"rewarded_video\":\"no-reward\""), std::string::npos) << "the testers' mode is set";
        // Looks for the first eleven characters in every text, so a token printed without its end
        // is found as well, also when the run rejected it.
        for (const std::string& text : {events, err.str(), stderrText})
            EXPECT_EQ(text.find(std::string(c.token).substr(0, 11)), std::string::npos) << c.token << " in:\n" << text;
    }
    fs::remove_all(dir);
}

}  // namespace
