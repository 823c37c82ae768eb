// The player's settings across launches, as the binary does them: sound, vibration and the
// language switched in the settings panel by a script hold at the next launch; the consent
// dialog of the first launch asks once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "scenario/RunBinary.h"

namespace fs = std::filesystem;

namespace {

using scenario::Exec;
using scenario::Quote;
using scenario::RunResult;

// Most checks here launch the binary twice on one data folder: the first run changes something, by
// scripted taps or by autoplay, and the second shows what was kept. Both are read through their
// event logs, with Count tallying the records that a predicate accepts. A test's launches share
// its folder, so their order matters, and nothing may empty the folder between them.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name does
        // the same for tests within one process.
        m_dir = fs::temp_directory_path() / ("sh-set-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Data() const { return " --data-dir " + Quote((m_dir / "data").string()); }
    std::string Script(const std::string& json) {
        // There is one script file per test folder, so a later call replaces the earlier script.
        fs::path p = m_dir / "script.json";
        std::ofstream(p) << json;
        return " --script " + Quote(p.string());
    }
    // Predicates look at "type" first, so that && stops before reading keys that other kinds of
    // record may not have.
    static int Count(const std::vector<engine::Json>& ev, const std::function<bool(const engine::Json&)>& pred) {
        int n = 0;
        for (const auto& e : ev)
            if (pred(e)) ++n;
        return n;
    }
    static bool IsPref(const engine::Json& e, const char* key) { return e["type"] == "pref" && e["key"] == key; }

    fs::path m_dir;
};

TEST_F(SettingsTest, SoundVibrationAndLanguageSwitchedOffHoldAtTheNextLaunch) {
    // The taps come ten frames apart, in the order a player would make them: open the panel,
    // change three settings, leave. The last 30 frames give the exit time to take effect.
    RunResult first =
        Exec("--headless --frames 90 --events -" + Data() + Script(R"([{"frame": 20, "tap": "GamePanel/m_Btn_Setting"},
                                      {"frame": 30, "tap": "SettingPanel/m_Tog_Sound"},
                                      {"frame": 40, "tap": "SettingPanel/m_Tog_Vibration"},
                                      {"frame": 50, "tap": "SettingPanel/m_Btn_Language"},
                                      {"frame": 60, "tap": "SettingPanel/m_Btn_Exit"}])"));
    ASSERT_EQ(first.code, 0) << first.err;
    auto ev = first.events();
    // Every tap has to be accepted first; otherwise a missing preference below could just mean
    // that its button was never reached.
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "input" && e["ok"] == false; }), 0);
    // Exactly one record each: a single tap must save its setting once, so a second write fails
    // the check as surely as none.
    EXPECT_EQ(Count(ev, [](auto& e) { return IsPref(e, "SoundVolume") && e["value"] == 0.0; }), 1);
    EXPECT_EQ(Count(ev, [](auto& e) { return IsPref(e, "CanShake") && e["value"] == 0; }), 1);
    EXPECT_EQ(Count(ev, [](auto& e) { return IsPref(e, "Localization.language") && e["value"] == "zh-cn"; }), 1);
    // One visit to the panel is expected to leave two records, around its opening and its exit.
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "overlay" && e["name"] == "SettingPanel"; }), 2);

    // The next launch plays level 1 to its end: the bites are silent, nothing vibrates, and
    // the saved language is the one taken (and saved again, as every launch does).
    RunResult second = Exec("--headless --until-result --autoplay --events -" + Data());
    ASSERT_EQ(second.code, 0) << second.err;
    ev = second.events();
    int bites = Count(ev, [](auto& e) { return e["type"] == "audio" && e["op"] == "play"; });
    // Sound off still logs its plays, only at volume 0. Without at least one bite, the comparison
    // below would hold as 0 equal to 0.
    EXPECT_GE(bites, 1);
    EXPECT_EQ(bites, Count(ev, [](auto& e) { return e["type"] == "audio" && e["volume"] == 0.0; }));
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "kit" && e["call"] == "heavy_impact"; }), 0);
    EXPECT_EQ(Count(ev, [](auto& e) { return IsPref(e, "Localization.language") && e["value"] != "zh-cn"; }), 0);
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "log" && e["level"] == "error"; }), 0);
}

TEST_F(SettingsTest, WithSoundOnEveryEatPlaysOneOfTheTwoBitesInItsFrameAndVibrates) {
    RunResult r = Exec("--headless --until-result --autoplay --events -" + Data());
    ASSERT_EQ(r.code, 0) << r.err;
    auto ev = r.events();
    // The output opens before anything plays: headless on the dummy driver, unless the
    // environment names another.
    auto open = std::find_if(ev.begin(), ev.end(), [](auto& e) { return e["type"] == "audio"; });
    // The iterator is dereferenced next, so a log with no audio record has to end the test here.
    ASSERT_NE(open, ev.end());
    EXPECT_EQ((*open)["op"], "open");
    EXPECT_EQ((*open)["frame"], 0);
    const char* env = std::getenv("SDL_AUDIODRIVER");
    // An unset or empty variable counts as no choice. The null test must come first, since a
    // std::string cannot be built from a null pointer.
    if (!env || !*env || std::string(env) == "dummy") {
        EXPECT_EQ((*open)["driver"], "dummy");
    }
    // Each "EatSnake" follows a bite started in the same frame, at full volume.
    int eats = 0;
    for (size_t i = 0; i < ev.size(); ++i) {
        if (ev[i]["type"] != "bus" || ev[i]["name"] != "EatSnake") continue;
        ++eats;
        bool heard = false;
        // The whole log is scanned and matched by frame number, so the bite may stand before or
        // after the eat. Any audio record in that frame has to pass both checks, so a different
        // sound played alongside would fail.
        for (size_t j = 0; j < ev.size(); ++j)
            if (ev[j]["type"] == "audio" && ev[j]["frame"] == ev[i]["frame"]) {
                heard = true;
                EXPECT_TRUE(ev[j]["clip"] == "Audios/eat1" || ev[j]["clip"] == "Audios/eat2") << ev[j].dump();
                EXPECT_EQ(ev[j]["volume"], 1.0);
            }
        EXPECT_TRUE(heard) << ev[i].dump();
    }
    // Without an eat the loop above would have checked nothing.
    EXPECT_GE(eats, 1);
    // A flip shakes the hand as an eat does.
    const int flips = Count(ev, [](auto& e) { return e["type"] == "bus" && e["name"] == "ChargeObject"; });
    // The sum is exact: three eats and two flips need five impacts, so a vibration from anything
    // else fails too.
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "kit" && e["call"] == "heavy_impact"; }), eats + flips);
}

TEST_F(SettingsTest, TheConsentDialogOfTheFirstLaunchAsksOnceWhereTheRulesApply) {
    RunResult first = Exec("--headless --until-result --autoplay --consent-rules apply --events -" + Data());
    ASSERT_EQ(first.code, 0) << first.err;
    auto ev = first.events();
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "kit" && e["kit"] == "consent" && e["call"] == "show"; }), 1);
    // Autoplay answers the dialog itself, and the answer logged must allow ads.
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "kit" && e["call"] == "answer" && e["ads"] == true; }), 1);
    // The match still reaches its result, so the dialog does not hold up the run.
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "result"; }), 1);
    // The arguments and the folder are the same as before, so only what the first launch saved can
    // keep the dialog away.
    RunResult second = Exec("--headless --until-result --autoplay --consent-rules apply --events -" + Data());
    ASSERT_EQ(second.code, 0) << second.err;
    ev = second.events();
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "kit" && e["kit"] == "consent" && e["call"] == "show"; }), 0);
}

TEST_F(SettingsTest, ClearingTheDataInTheDebugCanvasLeavesAStoreTheNextLaunchOpensAsNew) {
    // These values differ from those of a new store, so anything that survives the clearing shows
    // up: level 7, for instance, would load another scene than level1.
    ASSERT_EQ(Exec("prefs set IsDebug 1" + Data()).code, 0);
    ASSERT_EQ(Exec("prefs set Level 7" + Data()).code, 0);
    ASSERT_EQ(Exec("prefs set Coin 400" + Data()).code, 0);
    RunResult first = Exec("--headless --frames 60 --events -" + Data() +
                           Script(R"([{"frame": 20, "tap": "GamePanel/m_Btn_CoinImage"},
                                      {"frame": 30, "tap": "SettingCanvas/m_Btn_Clear"}])"));
    ASSERT_EQ(first.code, 0) << first.err;
    auto ev = first.events();
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "overlay" && e["name"] == "SettingCanvas"; }), 1);
    RunResult list = Exec("prefs list" + Data());
    ASSERT_EQ(list.code, 0) << list.err;
    // The run goes on for 30 frames after the tap on Clear, so an empty list also shows that
    // neither those frames nor the exit wrote anything back.
    EXPECT_EQ(list.out, "");
    // A first launch: level 1, no coins, the debug mode read from the data folder's file again.
    RunResult second = Exec("--headless --frames 30 --events -" + Data());
    ASSERT_EQ(second.code, 0) << second.err;
    ev = second.events();
    EXPECT_EQ(Count(ev, [](auto& e) { return e["type"] == "scene" && e["name"] == "level1"; }), 1);
    // The planted 1 must be gone: a launch that still found it would not save 0 here.
    EXPECT_EQ(Count(ev, [](auto& e) { return IsPref(e, "IsDebug") && e["value"] == 0; }), 1);
    EXPECT_EQ(Count(ev, [](auto& e) { return IsPref(e, "ChildSkin0") && e["value"] == 1; }), 1);
}

}  // namespace
