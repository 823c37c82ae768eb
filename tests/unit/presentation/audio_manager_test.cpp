// The audio manager: its pool of sources and their limit, the saved volumes, the eat sounds a
// character starts and the haptic pulses the match sends.
#include <gtest/gtest.h>

#include <set>

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/kits/Kits.h"
#include "engine/log/EventLog.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "engine/scene/SceneManager.h"
#include "match/GameManager.h"
#include "match/RunContext.h"
#include "presentation/AudioManager.h"
#include "support/GameFixture.h"
#include "support/WavBytes.h"

namespace {

// Gives each test three generated clips of known length, 0.25, 0.35 and 2 seconds, on which the
// waiting times below are built. The manager's effects are checked on its own source lists and on
// the records kept in the event log.
class AudioManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        AddClip("Audios/eat1", 0.25);
        AddClip("Audios/eat2", 0.35);
        AddClip("Audios/music", 2.0);
        engine::EventLog::get().keepInMemory(true);
    }
    static void AddClip(const std::string& path, double seconds) {
        std::string why;
        engine::AudioClips::get().add(engine::AudioClip::fromBytes(path, testwav::Make(22050, 1, 16, seconds), why));
    }
    static AudioManager& Audio() { return *AudioManager::Instance(); }
    /// The effect sources on the manager's object (the music source left out).
    static int EffectSources() {
        int n = 0;
        for (auto& c : Audio().gameObject().components())
            if (auto* s = dynamic_cast<engine::AudioSource*>(c.get()); s && s != Audio().musicAudioSource) ++n;
        return n;
    }
    // An empty kit matches records of any kit. The value() lookup falls back to "" for a record
    // without that field, and the matches are returned as copies, so a list taken earlier does not
    // grow with the log.
    static std::vector<engine::Json> Records(std::string_view type, std::string_view kit = {}) {
        std::vector<engine::Json> out;
        for (const auto& r : engine::EventLog::get().records())
            if (r["type"] == type && (kit.empty() || r.value("kit", "") == kit)) out.push_back(r);
        return out;
    }
    static int Pulses() {
        int n = 0;
        for (const auto& r : Records("kit", "haptics"))
            if (r["call"] == "heavy_impact") ++n;
        return n;
    }
};

TEST_F(AudioManagerTest, FourSoundsAtOnceUseFourSourcesAndThreeStayIdleAfterwards) {
    // The identifiers alternate 1, 2, 1, 2, so the same clip plays twice at the same time and
    // needs a source for each playing.
    for (int i = 0; i < 4; ++i) Audio().PlaySound(1 + i % 2);
    EXPECT_EQ(Audio().usedSoundAudioSourceList.size(), 4u);
    EXPECT_EQ(EffectSources(), 4);
    // Half a second outlasts both bites, so all four sources have come free; three are kept idle
    // and the fourth is removed from the object.
    RunSeconds(0.5f);
    EXPECT_TRUE(Audio().usedSoundAudioSourceList.empty());
    EXPECT_EQ(Audio().unusedSoundAudioSourceList.size(), 3u);
    EXPECT_EQ(EffectSources(), 3);
    // The next sounds take idle sources before any new one is made.
    Audio().PlaySound(1);
    Audio().PlaySound(2);
    EXPECT_EQ(EffectSources(), 3);
    // Two of the three idle sources were taken, which leaves one.
    EXPECT_EQ(Audio().unusedSoundAudioSourceList.size(), 1u);
}

TEST_F(AudioManagerTest, EverySoundIsARecordAndItsCallbackRunsOnceItHasFinished) {
    int done = 0;
    Audio().PlaySound(2, [&done] { ++done; });
    auto plays = Records("audio");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["clip"], "Audios/eat2");
    // The second bite lasts 0.35 seconds: at 0.3 the callback must still wait, at 0.4 it has run,
    // and a further second must not run it again.
    RunSeconds(0.3f);
    EXPECT_EQ(done, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(done, 1);
    RunSeconds(1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(AudioManagerTest, SoundOffStoresZeroAndEatSoundsStillTakeTheirTurnSilently) {
    Audio().PlaySound(1);
    // The new volume has to reach the sound that is already playing as well as later ones, which
    // is why the first source is inspected next.
    Audio().ChangeSoundVolume(0.0f);
    EXPECT_FLOAT_EQ(engine::prefs().getFloat("SoundVolume", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Audio().usedSoundAudioSourceList[0]->volume(), 0.0f);
    Audio().PlaySound(2);
    auto plays = Records("audio");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[1]["volume"].get<float>(), 0.0f);
    // A silent sound still takes a source and leaves a record; turning the sound off does not skip
    // playing.
    EXPECT_EQ(Audio().usedSoundAudioSourceList.size(), 2u);
}

TEST_F(AudioManagerTest, TheSavedVolumeHoldsFromTheFirstSoundOfTheNextLaunch) {
    // Both preferences are written before this test first calls Audio(), so the saved values have
    // to be in force without any call to a Change method.
    engine::prefs().setFloat("SoundVolume", 0.0f);
    engine::prefs().setFloat("MusicVolume", 0.5f);
    Audio().PlaySound(1);
    auto plays = Records("audio");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0]["volume"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(Audio().musicVolume, 0.5f);
}

TEST_F(AudioManagerTest, AnIdentifierWithoutAPathIsAProgrammingError) {
    // The two calls treat an unknown identifier differently: playing it throws, while asking for
    // its clip returns null.
    EXPECT_THROW(Audio().PlaySound(99), std::invalid_argument);
    EXPECT_EQ(Audio().GetAudioClip(99), nullptr);
    EXPECT_TRUE(Records("audio").empty());
}

TEST_F(AudioManagerTest, AMissingClipIsReportedOnceAndNothingElseChanges) {
    // Identifier 1 still has its path, but no clip is found there. Unlike an unknown identifier
    // this does not throw: two attempts leave one log record and take no source.
    engine::AudioClips::get().clear();
    Audio().PlaySound(1);
    Audio().PlaySound(1);
    RunFrames(2);
    EXPECT_TRUE(Records("audio").empty());
    EXPECT_EQ(Records("log").size(), 1u);
    EXPECT_TRUE(Audio().usedSoundAudioSourceList.empty());
}

TEST_F(AudioManagerTest, MusicFadesOutThenLoopsAtTheMusicVolume) {
    Audio().ChangeMusicVolume(0.6f);
    Audio().PlayMusic(3, true);
    // The fade-out comes before the start even with no music playing, so nothing is recorded until
    // it has passed within the 0.55 seconds below.
    EXPECT_TRUE(Records("audio").empty());
    RunSeconds(0.55f);
    auto plays = Records("audio");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["clip"], "Audios/music");
    EXPECT_EQ(plays[0]["loop"], true);
    EXPECT_FLOAT_EQ(plays[0]["volume"].get<float>(), 0.6f);
    // The clip is 2 seconds long, so music still playing after 3 more seconds must have looped.
    RunSeconds(3.0f);
    EXPECT_TRUE(Audio().musicAudioSource->isPlaying());
}

TEST_F(AudioManagerTest, ACharacterStartingToEatPlaysOneOfTheTwoBitesInTheSameFrame) {
    LoadMatch("level3", {"player-child", "snake"});
    RunFrames(2);
    auto* child = engine::SceneManager::get().findByName("Child0")->getComponent<TestCharacter>();
    std::set<std::string> heard;
    // The bite is chosen anew each time, so repeated rounds are needed to hear both.
    for (int i = 0; i < 12; ++i) {
        // Counting before and after ties exactly one new record to this call, and no frame runs in
        // between, so its frame number must be the current one.
        const size_t before = Records("audio").size();
        const auto frame = engine::EventLog::get().frame();
        child->EatSnakeAnim();
        auto plays = Records("audio");
        ASSERT_EQ(plays.size(), before + 1);
        EXPECT_EQ(plays.back()["frame"], frame);
        heard.insert(plays.back()["clip"].get<std::string>());
        // At 60 frames a second this is about 0.67 seconds, longer than either bite, so the next
        // round starts with the sound finished.
        RunFrames(40);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"Audios/eat1", "Audios/eat2"}));
}

struct PulseCase {
    const char* name;
    bool canShake;
    bool withPlayer;
    // With vibration on and a player, both events pulse and give 2. Without a player the bite
    // gives none but the charged object still does, hence 1. With the switch off both are silent.
    int pulses;  ///< after one "EatSnake" and one "ChargeObject"
};
class HapticPulses : public AudioManagerTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(HapticPulses, FollowTheVibrationSwitchAndNeedAPlayerToEat) {
    const PulseCase& c = GetParam();
    LoadMatch("level3", {c.withPlayer ? "player-child" : "child", "snake", "snake"});
    RunFrames(3);
    // Set after the match has loaded and run, just ahead of the events that have to obey it.
    Run().CanShake = c.canShake;
    auto* eater = engine::SceneManager::get().findByName("Child0")->getComponent<BaseControl>();
    auto* eaten = engine::SceneManager::get().findByName("Snake1")->getComponent<BaseControl>();
    Messenger::Broadcast<BaseControl*, BaseControl*>(ConstDefine::Listener::EatSnake, eater, eaten);
    Messenger::Broadcast<engine::GameObject*>(ConstDefine::Listener::ChargeObject, &eater->gameObject());
    EXPECT_EQ(Pulses(), c.pulses);
}

// The lambda turns each row's name into the test's suffix; gtest accepts letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Switch, HapticPulses,
                         ::testing::Values(PulseCase{"on", true, true, 2}, PulseCase{"off", false, true, 0},
                                           PulseCase{"noPlayer", true, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The switch is looked at for each event: the one sent while it was off is dropped and not made up
// for later, so a single pulse remains.
TEST_F(AudioManagerTest, SwitchingVibrationBackOnTakesEffectForTheNextEvent) {
    LoadMatch("level3", {"player-child", "snake"});
    RunFrames(3);
    auto* child = engine::SceneManager::get().findByName("Child0");
    Run().CanShake = false;
    Messenger::Broadcast<engine::GameObject*>(ConstDefine::Listener::ChargeObject, child);
    Run().CanShake = true;
    Messenger::Broadcast<engine::GameObject*>(ConstDefine::Listener::ChargeObject, child);
    EXPECT_EQ(Pulses(), 1);
}

}  // namespace
