// The sound on SDL's dummy driver, as a window with no sound device plays it: how long a bite
// waits from the play call (made in the frame of the eat) until the mixer has mixed it, what the
// call costs the frame, what a music loop costs the mixer's thread per frame, the process's peak
// memory with every clip loaded, and each generated clip's length, peak and loudness.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace {

const char* const kClips[] = {"Audios/eat1", "Audios/eat2", "Audios/music"};

struct OpenAudio {
    OpenAudio() {
        engine::Resources::setRoot(std::string(SH_BIN_DIR) + "/Resources");
        ok = engine::Audio::get().openFirstOf({"dummy"});
    }
    ~OpenAudio() {
        engine::AudioClips::get().clear();
        engine::Audio::get().close();
    }
    bool ok = false;
};

/// The peak resident set of the process, in megabytes (Linux).
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

/// The process's CPU time, seconds: all threads, so also the mixer's.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// In decibels below full scale, -120 for silence.
double Dbfs(double v) { return v > 1e-6 ? 20.0 * std::log10(v) : -120.0; }

}  // namespace

// From the play call to the end of the mixer's next buffer, which holds the bite's first
// samples: what a player would wait on top of the frame, at most one buffer (about 12 ms).
static void BM_BiteUntilMixed(benchmark::State& state) {
    OpenAudio audio;
    const engine::AudioClip* clip = engine::AudioClips::get().load(kClips[0]);
    if (!audio.ok || !clip) {
        state.SkipWithError("no dummy driver or no clip");
        return;
    }
    double worst = 0;
    std::mt19937 random(7);
    // An eat comes at any moment of the mixer's cycle.
    std::uniform_int_distribution<int> phase(0, engine::Audio::kBufferFrames * 1000000 / engine::Audio::kSampleRate);
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(phase(random)));
        const uint64_t before = engine::Audio::get().mixedBuffers();
        const auto t0 = std::chrono::steady_clock::now();
        engine::Audio::Voice v = engine::Audio::get().play(*clip, 1.0f, false);
        while (engine::Audio::get().mixedBuffers() <= before) std::this_thread::yield();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        worst = std::max(worst, s);
        engine::Audio::get().stop(v);
    }
    state.counters["worst_ms"] = worst * 1000.0;
}
BENCHMARK(BM_BiteUntilMixed)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The play call itself, on the main thread: what an eat adds to its frame.
static void BM_PlayCall(benchmark::State& state) {
    OpenAudio audio;
    const engine::AudioClip* clip = engine::AudioClips::get().load(kClips[1]);
    if (!audio.ok || !clip) {
        state.SkipWithError("no dummy driver or no clip");
        return;
    }
    for (auto _ : state) {
        engine::Audio::Voice v = engine::Audio::get().play(*clip, 1.0f, false);
        engine::Audio::get().stop(v);
    }
}
BENCHMARK(BM_PlayCall)->Unit(benchmark::kMicrosecond);

// Every clip read and handed to the mixer (its copy at the output's rate), then the peak.
static void BM_EveryClipLoaded(benchmark::State& state) {
    OpenAudio audio;
    for (auto _ : state) {
        for (const char* path : kClips) {
            const engine::AudioClip* clip = engine::AudioClips::get().load(path);
            if (!clip) {
                state.SkipWithError("a clip is missing");
                return;
            }
            engine::Audio::get().stop(engine::Audio::get().play(*clip, 0.0f, false));
        }
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_EveryClipLoaded)->Iterations(1)->Unit(benchmark::kMillisecond);

// The mixer's thread with the match's music loop playing (at the full music volume the settings start with) or
// with nothing playing: its CPU time per frame of 1/60 s, taken while the main thread sleeps.
// The difference is what the music costs; the main thread itself does nothing for a playing loop.
static void BM_MusicMixPerFrame(benchmark::State& state) {
    OpenAudio audio;
    const engine::AudioClip* clip = engine::AudioClips::get().load("Audios/music_play");
    if (!audio.ok || !clip) {
        state.SkipWithError("no dummy driver or no clip");
        return;
    }
    const bool music = state.range(0) != 0;
    engine::Audio::Voice v;
    if (music) v = engine::Audio::get().play(*clip, 1.0f, true);
    double cpu = 0, audioSeconds = 0;
    for (auto _ : state) {
        const uint64_t before = engine::Audio::get().mixedBuffers();
        const double c0 = CpuSeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        cpu += CpuSeconds() - c0;
        audioSeconds += static_cast<double>(engine::Audio::get().mixedBuffers() - before) *
                        engine::Audio::kBufferFrames / engine::Audio::kSampleRate;
    }
    if (music) engine::Audio::get().stop(v);
    state.counters["frames"] = audioSeconds * 60.0;
    state.counters["cpu_us_per_frame"] = audioSeconds > 0 ? cpu / audioSeconds / 60.0 * 1e6 : 0.0;
}
BENCHMARK(BM_MusicMixPerFrame)->Arg(0)->Arg(1)->Iterations(8)->Unit(benchmark::kMillisecond);

// A generated clip as the build writes it: its length, its peak and its loudness (the RMS over
// the whole clip), in dB below full scale.
static void BM_ClipLevels(benchmark::State& state, const char* path) {
    engine::Resources::setRoot(std::string(SH_BIN_DIR) + "/Resources");
    std::string why;
    auto clip = engine::AudioClip::load(path, why);
    std::optional<engine::WavInfo> info;
    if (clip) info = engine::parseWav(clip->bytes(), why);
    if (!info || info->bitsPerSample != 16) {
        state.SkipWithError(("not a 16-bit clip: " + why).c_str());
        return;
    }
    const std::string& bytes = clip->bytes();
    double peak = 0, squares = 0;
    size_t n = 0;
    for (auto _ : state) {
        peak = squares = 0;
        n = 0;
        for (size_t i = bytes.size() - info->dataBytes; i + 1 < bytes.size(); i += 2, ++n) {
            const auto raw = static_cast<int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  static_cast<unsigned char>(bytes[i + 1]) << 8);
            const double v = raw / 32768.0;
            peak = std::max(peak, std::fabs(v));
            squares += v * v;
        }
    }
    state.counters["seconds"] = info->seconds();
    state.counters["peak_dBFS"] = Dbfs(peak);
    state.counters["rms_dBFS"] = Dbfs(n ? std::sqrt(squares / static_cast<double>(n)) : 0.0);
}
BENCHMARK_CAPTURE(BM_ClipLevels, eat1, "Audios/eat1")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, eat2, "Audios/eat2")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, music, "Audios/music")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, music_play, "Audios/music_play")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, tap, "Audios/tap")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, flip, "Audios/flip")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, pickup, "Audios/pickup")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, coin, "Audios/coin")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, win, "Audios/win")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, lose, "Audios/lose")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, alarm, "Audios/alarm")->Iterations(1);
BENCHMARK_CAPTURE(BM_ClipLevels, tick, "Audios/tick")->Iterations(1);

BENCHMARK_MAIN();
