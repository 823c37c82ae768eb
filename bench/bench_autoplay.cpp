// Headless self-play through the levels from a fresh save, as `snakehide --headless --autoplay
// --levels 40` plays it: how many levels a balancing or test run gets through per minute of wall
// time. The run is one measured stretch (bench/callgrind.sh counts its instructions per frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/GameRun.h"
#include "bench/support/FrameMeter.h"

static void BM_AutoplayLevels(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    auto data = std::filesystem::temp_directory_path() / "sh-bench-autoplay";
    CommandLine cl;
    cl.headless = true;
    cl.autoplay = true;
    cl.levels = levels;
    cl.dataDir = data.string();
    std::ostringstream out, err;
    uint64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        auto t0 = std::chrono::steady_clock::now();
        sh_bench_measure_begin();
        RunSummary s = RunGame(cl, SH_BIN_DIR, out, err);
        // The run ends as the binary ends it: its scene goes while the registries are there.
        ResetGameState();
        sh_bench_measure_end();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames += s.frames;
        if (s.exitCode != 0 || s.advances < levels) state.SkipWithError("the run did not get through the levels");
    }
    state.counters["levels_per_minute"] =
        benchmark::Counter(60.0 * levels * static_cast<double>(state.iterations()) / seconds);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames_per_level"] =
        static_cast<double>(frames) / (levels * static_cast<double>(state.iterations()));
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutoplayLevels)->Arg(40)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
