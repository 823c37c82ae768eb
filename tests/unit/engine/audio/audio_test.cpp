// The sound output and its sources: headless opens a silent output, the dummy driver mixes with
// no device, a machine where nothing opens plays silently, and a source keeps time by the frame
// clock whatever the mixer does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/WavBytes.h"

namespace {

// Checks the audio output and the sources against what they leave in the event log. The fixture
// builds a quarter-second clip in memory, keeps log records in memory, and has tests count and
// read those records. Time for sources passes only through Frames, which runs the application with
// a fixed step, so playback length is exact without waiting. Output, sources and log are
// process-wide singletons, so SetUp and TearDown reset them around each test, and a test opens the
// output itself if it needs one.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::resetEngineState();
        engine::log::setQuiet(true);
        auto& log = engine::EventLog::get();
        // Records left by the reset or an earlier test must go, since the tests compare exact
        // record counts.
        log.clearRecords();
        log.keepInMemory(true);
        std::string why;
        m_clip = engine::AudioClip::fromBytes("Test/tone", testwav::Make(22050, 1, 16, 0.25), why);
        ASSERT_TRUE(m_clip) << why;
    }
    void TearDown() override {
        // Closed while the clip still exists, so that no voice, looping ones included, is still
        // playing it when it is freed.
        engine::Audio::get().close();
        m_clip.reset();
        engine::EventLog::get().keepInMemory(false);
        engine::EventLog::get().clearRecords();
        engine::Application::resetEngineState();
        engine::log::setQuiet(false);
    }
    // Returns copies in log order, so the result stays valid after the log is cleared.
    std::vector<engine::Json> Records(const char* type) {
        std::vector<engine::Json> out;
        for (const auto& r : engine::EventLog::get().records())
            if (r["type"] == type) out.push_back(r);
        return out;
    }
    engine::AudioSource* Source() {
        return engine::SceneManager::get().createObject("Speaker")->addComponent<engine::AudioSource>();
    }
    // Advances simulated time only: 15 frames at the default step are 0.25 s to a source, however
    // long they take to run.
    void Frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) m_app.runFrame(seconds);
    }

    std::unique_ptr<engine::AudioClip> m_clip;
    engine::Application m_app;
};

TEST_F(AudioTest, HeadlessOpensASilentOutputInTheDummyDriversName) {
    // As CI runs it (the dummy driver named, or no driver at all): the record says "dummy" as
    // the dummy driver's would, and no mixer plays what starts.
    const char* env = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv and unsetenv may invalidate the pointer getenv gave. Afterwards `env`
    // only tells whether the variable was set at all.
    const std::string saved = env ? env : "";
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // deduce.
    for (const char* named : {static_cast<const char*>(nullptr), "dummy", ""}) {
        SCOPED_TRACE(named ? named : "(unset)");
        if (named)
            ::setenv("SDL_AUDIODRIVER", named, 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
        auto& audio = engine::Audio::get();
        const bool opened = audio.open(true);
        // The second open must succeed without writing another record, which the count of one
        // below checks.
        const bool again = audio.open(true);
        ASSERT_TRUE(opened && again);
        EXPECT_EQ(audio.driver(), "dummy");
        EXPECT_FALSE(audio.isMixingOutput());
        auto open = Records("audio");
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]["op"], "open");
        EXPECT_EQ(open[0]["driver"], "dummy");
        EXPECT_FALSE(audio.play(*m_clip, 1.0f, false).valid());
        audio.close();
        EXPECT_FALSE(audio.isOpen());
        EXPECT_TRUE(audio.driver().empty());
        // Each pass expects exactly one record, so the previous pass's must not remain.
        engine::EventLog::get().clearRecords();
    }
    if (env)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, TheDummyDriverMixesWithoutADevice) {
    auto& audio = engine::Audio::get();
    ASSERT_TRUE(audio.openFirstOf({"dummy"}));
    EXPECT_EQ(audio.driver(), "dummy");
    EXPECT_TRUE(audio.isMixingOutput());
    auto open = Records("audio");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]["driver"], "dummy");
    // It mixes in real time on its own thread.
    engine::Audio::Voice v = audio.play(*m_clip, 1.0f, false);
    ASSERT_TRUE(v.valid());
    const uint64_t before = audio.mixedBuffers();
    // Polls for up to about a second and leaves as soon as two more buffers are mixed, so a slow
    // machine gets time and a fast one does not wait.
    for (int i = 0; i < 100 && audio.mixedBuffers() < before + 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(audio.mixedBuffers(), before + 2);
    // Opening again does nothing.
    EXPECT_TRUE(audio.open(true));
    EXPECT_TRUE(audio.isMixingOutput());
    EXPECT_EQ(Records("audio").size(), 1u);
}

TEST_F(AudioTest, WithNoDriverTheGamePlaysSilentlyAfterOneWarning) {
    EXPECT_FALSE(engine::Audio::get().openFirstOf({"no-such-driver", "nor-this-one"}));
    EXPECT_FALSE(engine::Audio::get().isOpen());
    auto warnings = Records("log");
    // Two drivers fail but one warning is logged: it is for the whole attempt, not for each name.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0]["text"].get<std::string>().find("plays silently"), std::string::npos);
    // Sources go on as if heard: recorded and timed.
    engine::AudioSource* s = Source();
    s->setClip(m_clip.get());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(engine::Audio::get().play(*m_clip, 1.0f, false).valid());
    // The single record is the source's play. Neither the failed open nor the direct play on the
    // output adds one.
    EXPECT_EQ(Records("audio").size(), 1u);
    EXPECT_EQ(Records("log").size(), 1u);
}

// After leaveDeviceToExit and close, opening is refused for the rest of the process, which would
// break later tests here. The child reports through its exit code, 0 only if all four conditions
// hold. The sound loops, so it cannot have ended by itself before isMixing is asked.
TEST_F(AudioTest, AMixerLeftToTheProcessExitStopsItsSoundsAndNoneOpensAgain) {
    // In a child process: the device stays open there until it exits.
    EXPECT_EXIT(
        {
            auto& audio = engine::Audio::get();
            const bool opened = audio.openFirstOf({"dummy"});
            const engine::Audio::Voice v = audio.play(*m_clip, 1.0f, true);
            audio.leaveDeviceToExit();
            audio.close();
            const bool silent = !audio.isOpen() && !audio.isMixing(v) && audio.driver().empty();
            const bool refused = !audio.open(true) && !audio.play(*m_clip, 1.0f, false).valid();
            std::exit(opened && v.valid() && silent && refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioTest, AStaleVoiceCannotStopTheSoundThatTookItsChannel) {
    ASSERT_TRUE(engine::Audio::get().openFirstOf({"dummy"}));
    auto& audio = engine::Audio::get();
    // Both sounds loop, so neither ends by itself and only the stop calls decide what isMixing
    // says.
    engine::Audio::Voice first = audio.play(*m_clip, 1.0f, true);
    audio.stop(first);
    engine::Audio::Voice second = audio.play(*m_clip, 1.0f, true);
    ASSERT_TRUE(second.valid());
    // A voice has to identify its sound and not just a channel, or this call would silence the
    // second one.
    audio.stop(first);  // the first sound's owner stops it once more, late
    audio.setVolume(first, 0.0f);
    EXPECT_TRUE(audio.isMixing(second));
    audio.stop(second);
    EXPECT_FALSE(audio.isMixing(second));
}

TEST_F(AudioTest, ASourcePlaysForItsClipsLengthOnTheUnscaledClock) {
    engine::AudioSource* s = Source();
    s->setClip(m_clip.get());
    s->setVolume(0.4f);
    // Run before play, so its time does not count towards the clip: 14 and then 16 frames are
    // measured from the start of the sound.
    Frames(1);
    s->play();
    // The game is paused (time scale 0): the sound still ends on time, as a heard one does.
    engine::Time::setTimeScale(0.0f);
    Frames(14);  // 0.233 s
    EXPECT_TRUE(s->isPlaying());
    Frames(2);  // 0.267 s
    EXPECT_FALSE(s->isPlaying());
    auto plays = Records("audio");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["op"], "play");
    EXPECT_EQ(plays[0]["clip"], "Test/tone");
    EXPECT_FLOAT_EQ(plays[0]["volume"].get<float>(), 0.4f);
    EXPECT_EQ(plays[0]["loop"], false);
}

TEST_F(AudioTest, ALoopPlaysUntilStoppedAndASourceWithoutAClipPlaysNothing) {
    engine::AudioSource* s = Source();
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Records("audio").empty());
    s->setClip(m_clip.get());
    s->setLoop(true);
    s->play();
    // Two seconds, eight times the clip's length, so a source that ignored the loop flag would
    // have stopped long before.
    Frames(120);
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    // Switching the source off stops it too.
    s->play();
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, AClipThatCannotBeReadIsReportedOnceAndStaysAbsent) {
    auto& clips = engine::AudioClips::get();
    // The clip store is shared by the process, and a failure it already remembered would not be
    // logged again.
    clips.clear();
    EXPECT_EQ(clips.load("Audios/no-such-clip"), nullptr);
    EXPECT_EQ(clips.load("Audios/no-such-clip"), nullptr);
    EXPECT_EQ(clips.load("../outside"), nullptr);
    auto errors = Records("log");
    // Three loads give two errors: the repeated name is silent, and the path leading outside is
    // refused with a message of its own.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0]["text"].get<std::string>().find("no-such-clip"), std::string::npos);
    EXPECT_NE(errors[1]["text"].get<std::string>().find("unsafe"), std::string::npos);
    clips.clear();
}

}  // namespace
