// The sound on SDL's dummy driver, as a window with no sound device plays it: how long a bite
// waits from the play call (made in the frame of the eat) until the mixer has mixed it, what the
// call costs the frame, and the process's peak memory with every clip loaded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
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

BENCHMARK_MAIN();
