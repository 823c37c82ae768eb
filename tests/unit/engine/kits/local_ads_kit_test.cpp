// The local advertising kit: timed videos headless, the overlay in a window, the testers'
// modes, and the order of the callbacks the game relies on.
#include "engine/kits/LocalAdsKit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/kits/Kits.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace {
using engine::AdFormat;
using engine::Kits;
using engine::RewardedVideoMode;

// Runs the ads kit that Kits hands out, without a window, and moves time only by running frames of
// m_app. What happens to a request is gathered in calls, and what the kit logs is read back from
// the event log.
class LocalAdsKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::resetEngineState();
        Kits::get().reset();
        Kits::get().setWindowed(false);
        engine::EventLog::get().clearRecords();
        engine::EventLog::get().keepInMemory(true);
        engine::log::setQuiet(true);
        // Comes last, when the kits are fresh and the log is recording. A test that compares the
        // exact kit records therefore clears them before it shows an ad.
        kit().initialize();
    }
    void TearDown() override {
        engine::Application::resetEngineState();
        Kits::get().setWindowed(false);
        Kits::get().reset();
        engine::EventLog::get().keepInMemory(false);
        engine::EventLog::get().clearRecords();
        engine::log::setQuiet(false);
    }

    engine::AdsKit& kit() { return Kits::get().ads(); }
    // Casting to a reference throws std::bad_cast if the kit is of another kind, so the test fails
    // at once instead of using a null pointer.
    engine::LocalAdsKit& local() { return dynamic_cast<engine::LocalAdsKit&>(kit()); }
    // Sets the complete set of modes, so an interstitial mode left out goes back to Ready and the
    // banner mode to its default.
    void Modes(RewardedVideoMode video, engine::InterstitialMode interstitial = engine::InterstitialMode::Ready) {
        engine::AdTestModes m;
        m.rewardedVideo = video;
        m.interstitial = interstitial;
        kit().setTestModes(m);
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) m_app.runFrame(1.0 / 60.0);
    }
    // Adding 0.5 rounds to the nearest frame. Without it, a product such as 1.9 * 60 landing just
    // below 114 would be cut to 113.
    void RunSeconds(double s) { RunFrames(static_cast<int>(s * 60.0 + 0.5)); }

    // A request that writes what happens to it into `calls`.
    engine::ShowAdRequest Request() {
        // The callbacks capture the fixture and append to its list, so the order of the entries is
        // the order in which the kit called them.
        engine::ShowAdRequest r;
        r.placement = "Revive";
        r.onClicked = [this](std::string_view) { calls.push_back("clicked"); };
        r.onDisplayed = [this](std::string_view unit) { calls.push_back("displayed " + std::string(unit)); };
        r.onHidden = [this](std::string_view) { calls.push_back("hidden"); };
        r.onFailedToDisplay = [this](std::string_view, int code) { calls.push_back("failed " + std::to_string(code)); };
        r.onRewardReceived = [this](std::string_view, const engine::AdReward&) { calls.push_back("reward"); };
        return r;
    }
    // Keeps only the ads kit's own records, in the order they were logged; ordinary log lines and
    // other kits are left out.
    std::vector<std::string> KitCalls() {
        std::vector<std::string> out;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "kit" && r["kit"] == "ads") out.push_back(r["call"].get<std::string>());
        return out;
    }

    // Declared before m_app and so destroyed after it: the callbacks still have a list to write to
    // while the application goes away.
    std::vector<std::string> calls;
    engine::Application m_app;
};

using Calls = std::vector<std::string>;

TEST_F(LocalAdsKitTest, RewardedVideoPlaysOnUnscaledTimeThenPaysAndCloses) {
    Calls notified;
    kit().addRewardedDisplayedListener([&](const engine::AdInfo&) { notified.push_back("displayed"); });
    kit().addRewardedHiddenListener([&](const engine::AdInfo&) { notified.push_back("hidden"); });
    engine::Time::setTimeScale(0);  // the settings panel pauses the game; the video plays on
    ASSERT_TRUE(kit().isRewardedVideoReady());
    // Drops the records made during set-up, so that the first record below is the show call and
    // KitCalls lists this ad alone.
    engine::EventLog::get().clearRecords();
    kit().showRewardedVideo(Request(), 3);
    EXPECT_TRUE(calls.empty()) << "nothing happens inside the show call";
    EXPECT_FALSE(kit().isRewardedVideoReady()) << "one full-screen ad at a time";
    RunFrames(1);
    EXPECT_EQ(calls, (Calls{"displayed local-rewarded-video"}));
    EXPECT_EQ(notified, (Calls{"displayed"}));
    // The two runs lie on either side of the two-second mark: 1 + 114 frames are about 1.92 s, and
    // 12 more make about 2.12 s.
    RunSeconds(1.9);
    EXPECT_EQ(calls.size(), 1u) << "still playing";
    RunSeconds(0.2);
    EXPECT_EQ(calls, (Calls{"displayed local-rewarded-video", "reward", "hidden"})) << "paid before it closes";
    EXPECT_EQ(notified, (Calls{"displayed", "hidden"}));
    EXPECT_TRUE(kit().isRewardedVideoReady());
    EXPECT_EQ(KitCalls(), (Calls{"show", "displayed", "reward", "hidden"}));
    const auto& show = engine::EventLog::get().records().front();
    EXPECT_EQ(show["placement"], "Revive");
    EXPECT_EQ(show["level"], 3);
}

// One testers' mode with the readiness it reports and the callbacks it leads to, split by when
// they arrive.
struct ModeCase {
    RewardedVideoMode mode;
    bool ready;
    Calls atOnce;  // inside the show call
    Calls after;   // after three seconds
};
// Uses WithParamInterface because LocalAdsKitTest already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class RewardedModes : public LocalAdsKitTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RewardedModes, DecideReadinessDisplayAndPayout) {
    const ModeCase& c = GetParam();
    Modes(c.mode);
    EXPECT_EQ(kit().isRewardedVideoReady(), c.ready);
    kit().showRewardedVideo(Request(), 1);
    EXPECT_EQ(calls, c.atOnce);
    RunSeconds(3);
    EXPECT_EQ(calls, c.after);
    EXPECT_FALSE(local().isShowingFullScreen());
}

// Fail claims to be ready and then fails with code 3 on a later frame, so the game sees a failure
// it could not foresee. NotReady fails with code 1 inside the show call, and its second list is
// the same as its first because the failure must not be reported again.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardedModes,
    ::testing::Values(
        ModeCase{RewardedVideoMode::Ready, true, {}, {"displayed local-rewarded-video", "reward", "hidden"}},
        ModeCase{RewardedVideoMode::NoReward, true, {}, {"displayed local-rewarded-video", "hidden"}},
        ModeCase{RewardedVideoMode::Fail, true, {}, {"failed 3"}},
        ModeCase{RewardedVideoMode::NotReady, false, {"failed 1"}, {"failed 1"}}));

TEST_F(LocalAdsKitTest, InterstitialClosesAfterAMomentAndNeverPays) {
    kit().showInterstitial(Request(), 4);
    RunFrames(1);
    EXPECT_EQ(calls, (Calls{"displayed local-interstitial"}));
    // The extra 0.05 s is three frames, enough to carry the run past the closing time.
    RunSeconds(engine::LocalAdsKit::kInterstitialSeconds + 0.05);
    EXPECT_EQ(calls, (Calls{"displayed local-interstitial", "hidden"}));
    EXPECT_TRUE(kit().isInterstitialReady());
}

TEST_F(LocalAdsKitTest, ASecondAdWhileOneShowsFailsAtOnceAndTheFirstGoesOn) {
    kit().showRewardedVideo(Request(), 1);
    RunFrames(1);
    Calls second;
    engine::ShowAdRequest other;
    other.onFailedToDisplay = [&](std::string_view, int code) { second.push_back("failed " + std::to_string(code)); };
    kit().showInterstitial(other, 1);
    // No frame runs between the second show call and this check, so the refusal with code 2 has to
    // come from inside the call.
    EXPECT_EQ(second, (Calls{"failed 2"}));
    RunSeconds(2.1);
    EXPECT_EQ(calls.back(), "hidden");
}

TEST_F(LocalAdsKitTest, ACallbackThatThrowsStillLetsTheVideoClose) {
    Calls notified;
    kit().addRewardedHiddenListener([&](const engine::AdInfo&) { notified.push_back("hidden"); });
    engine::ShowAdRequest r = Request();
    // The exception leaves the game's callback in the middle of the closing sequence. The kit has
    // to catch it, log its text, and still call the request's onHidden and the hidden listeners;
    // otherwise no further video would become ready.
    r.onRewardReceived = [](std::string_view, const engine::AdReward&) { throw std::runtime_error("reward broke"); };
    kit().showRewardedVideo(r, 1);
    RunSeconds(2.2);
    EXPECT_EQ(calls.back(), "hidden");
    EXPECT_EQ(notified, (Calls{"hidden"}));
    EXPECT_TRUE(kit().isRewardedVideoReady());
    bool logged = false;
    for (auto& e : engine::EventLog::get().records())
        if (e["type"] == "log" && e["text"].get<std::string>().find("reward broke") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
}

TEST_F(LocalAdsKitTest, BannerShowsOnlyWhenLoaded) {
    EXPECT_TRUE(kit().isBannerLoaded());
    kit().showBanner();
    EXPECT_TRUE(kit().isBannerShowing());
    kit().hideBanner();
    EXPECT_FALSE(kit().isBannerShowing());
    engine::AdTestModes m;
    m.banner = engine::BannerMode::NotLoaded;
    kit().setTestModes(m);
    kit().showBanner();
    EXPECT_FALSE(kit().isBannerShowing());

    engine::KitSettings noBanner;  // a format without an ad unit has nothing to show
    noBanner.bannerAdUnit = "";
    Kits::get().setSettings(noBanner);
    // Puts the banner mode back to its default, so that the missing ad unit alone accounts for the
    // banner not being loaded.
    kit().setTestModes({});
    EXPECT_FALSE(kit().isBannerLoaded());
}

TEST_F(LocalAdsKitTest, AdInfoNamesTheNetworkOfAConfiguredUnitOnly) {
    auto info = kit().adInfo(kit().adUnitId(AdFormat::Interstitial));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->networkName, engine::LocalAdsKit::kNetworkName);
    EXPECT_FALSE(kit().adInfo("someone-elses-unit").has_value());
    // The empty id is asked for as well, because an empty string is how a format without an ad
    // unit is written.
    EXPECT_FALSE(kit().adInfo("").has_value());
}

// --- in a window ---------------------------------------------------------------------------

class LocalAdsKitWindowTest : public LocalAdsKitTest {
protected:
    void SetUp() override {
        // Has to run first, since the base set-up turns the windowed flag off again.
        LocalAdsKitTest::SetUp();
        Kits::get().setWindowed(true);
        engine::UiRenderer::get().setScreenSize(1080, 1920);
    }
    // Looked up by name on each call, so it gives null once the overlay is gone. Pointers to its
    // parts should not be kept across frames that may close the ad.
    engine::GameObject* Overlay() { return engine::GameObject::find(engine::AdOverlay::kObjectName); }
    // Walks the overlay's tree with a stack and returns the first object of that name, or null if
    // there is none. The overlay itself must exist, because it is dereferenced at the start; tests
    // assert that first where it could be absent.
    engine::GameObject* Part(const char* name) {
        std::vector<engine::Transform*> todo{&Overlay()->transform()};
        while (!todo.empty()) {
            engine::Transform* t = todo.back();
            todo.pop_back();
            if (t->gameObject().name() == name) return &t->gameObject();
            for (engine::Transform* c : t->children()) todo.push_back(c);
        }
        return nullptr;
    }
    std::string TextOf(const char* name) { return Part(name)->getComponent<engine::Text>()->text(); }
    engine::Button* Close() { return Part("Close")->getComponent<engine::Button>(); }
    // A finger on the middle of the object, as the window's input would put it.
    void Tap(engine::GameObject* o) {
        // The size must be the one given to setScreenSize in SetUp, or the point would miss the
        // object. Tests run at least one frame after a tap before they look at its effect.
        engine::Rect r = engine::UiRenderer::screenRect(*o, 1080, 1920);
        engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
        auto& ui = engine::UiRenderer::get();
        ui.pointerDown(p);
        ui.pointerUp(p);
    }
};

TEST_F(LocalAdsKitWindowTest, RewardedVideoClosesAndPaysOnlyByTheCloseButtonAfterTheCountdown) {
    kit().showRewardedVideo(Request(), 2);
    RunFrames(1);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(TextOf("Title"), "Video");
    EXPECT_EQ(TextOf("Countdown"), "2");
    EXPECT_FALSE(Close()->canClick()) << "closing early is not possible";
    // A tap during the countdown must do nothing: the check of calls below finds no reward, no
    // closing, and no click on the ad either.
    Tap(Part("Close"));
    RunSeconds(1.1);
    // About 1.12 s have passed and 0.88 s remain, shown as 1. The label therefore fits the
    // remaining time rounded up, and it turns empty when the countdown ends.
    EXPECT_EQ(TextOf("Countdown"), "1");
    EXPECT_EQ(calls, (Calls{"displayed local-rewarded-video"}));

    RunSeconds(5);  // the countdown is over; the video waits for the player
    EXPECT_EQ(TextOf("Countdown"), "");
    EXPECT_TRUE(Close()->canClick());
    EXPECT_EQ(calls.size(), 1u) << "not paid until closed";

    // The same tap as before now counts, and a single frame is enough for both the reward and the
    // closing.
    Tap(Part("Close"));
    RunFrames(1);
    EXPECT_EQ(calls, (Calls{"displayed local-rewarded-video", "reward", "hidden"}));
    EXPECT_EQ(Overlay(), nullptr) << "gone at the end of the frame";
}

TEST_F(LocalAdsKitWindowTest, TheOverlayLiesOverEverythingAndATapOnItIsAClick) {
    kit().showRewardedVideo(Request(), 2);
    RunFrames(1);
    ASSERT_NE(Overlay(), nullptr);
    // A point away from the middle, where only the full-screen part can answer.
    EXPECT_EQ(engine::UiRenderer::get().hitTest({100, 1700}), Part("Screen")) << "nothing below takes the tap";
    Tap(Part("Screen"));
    RunFrames(1);
    // The click is reported once and does not close or pay the video.
    EXPECT_EQ(calls, (Calls{"displayed local-rewarded-video", "clicked"}));
}

TEST_F(LocalAdsKitWindowTest, NoRewardModeClosesUnpaidAndInterstitialsCloseThemselves) {
    Modes(RewardedVideoMode::NoReward);
    kit().showRewardedVideo(Request(), 2);
    // Runs past the two-second countdown, since the close button does not work before that.
    RunSeconds(2.5);
    Tap(Part("Close"));
    RunFrames(1);
    EXPECT_EQ(calls, (Calls{"displayed local-rewarded-video", "hidden"}));

    // Empties the list so that the next comparison sees the interstitial's callbacks alone.
    calls.clear();
    kit().showInterstitial(Request(), 3);
    RunFrames(1);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Part("Close"), nullptr) << "an interstitial has no close button of ours";
    RunSeconds(engine::LocalAdsKit::kInterstitialSeconds + 0.05);
    EXPECT_EQ(calls, (Calls{"displayed local-interstitial", "hidden"}));
    EXPECT_EQ(Overlay(), nullptr);
}

}  // namespace
