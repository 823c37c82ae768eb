// Launch to the first frame of the level scene, headless, with every bundle read and
// unscrambled: what a player waits for between tapping the icon and seeing the level.
//
// BM_LaunchToFirstFrame: in this process, from RunGame's start to the end of the level's first
// frame (what comes after, closing the sound and the store, is not counted).
// BM_ProcessLaunchToFirstFrame: `snakehide --headless` started as a process (the kernel mapping
// its libraries and the loader binding them included), until its event log shows the frame after
// the level's first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "bench/support/FrameMeter.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

bool IsLevel() { return engine::SceneManager::get().activeScene().name().rfind("level", 0) == 0; }

void BM_LaunchToFirstFrame(benchmark::State& state) {
    auto data = std::filesystem::temp_directory_path() / "sh-bench-launch";
    CommandLine cl;
    cl.headless = true;
    cl.dataDir = data.string();
    std::ostringstream out, err;
    for (auto _ : state) {
        bool loaded = false, reached = false;
        Clock::time_point end;
        RunHooks hooks;
        hooks.afterFrame = [&](uint64_t) {
            // The frame after the load is the level's first frame.
            if (loaded) {
                end = Clock::now();
                sh_bench_measure_end();
                reached = true;
                return false;
            }
            loaded = IsLevel();
            return true;
        };
        const auto t0 = Clock::now();
        sh_bench_measure_begin();
        RunGame(cl, SH_BIN_DIR, out, err, hooks);
        // The run ends as the binary ends it: its scene goes while the registries are there.
        ResetGameState();
        if (!reached) {
            state.SkipWithError("the level scene never loaded");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - t0).count());
    }
    state.counters["frames"] = 1;  // for bench/callgrind.sh: the whole launch is one "frame"
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Runs the binary until its event log reaches `frame`; the seconds that took, or < 0.
double LaunchUntilFrame(const std::string& data, int frame) {
    const std::string bin = std::string(SH_BIN_DIR) + "/snakehide";
    std::vector<std::string> args = {bin,          "--headless", "--frames", std::to_string(frame + 2),
                                     "--data-dir", data,         "--events", "-"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    double seconds = -1;
    if (rc == 0) {
        const std::string mark = "{\"frame\":" + std::to_string(frame) + ",";
        FILE* in = fdopen(fds[0], "r");
        char line[4096];
        while (in && std::fgets(line, sizeof line, in)) {
            if (seconds < 0 && std::string_view(line).starts_with(mark))
                seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        if (in) std::fclose(in);
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        close(fds[0]);
    }
    return seconds;
}

void BM_ProcessLaunchToFirstFrame(benchmark::State& state) {
    auto data = std::filesystem::temp_directory_path() / "sh-bench-launch-process";
    std::filesystem::remove_all(data);
    // The level's first frame is frame 1 (the launch scene loads it at the end of frame 0): a
    // record of frame 2 means it is done.
    LaunchUntilFrame(data.string(), 2);  // a first launch makes the store: not measured
    for (auto _ : state) {
        const double s = LaunchUntilFrame(data.string(), 2);
        if (s < 0) {
            state.SkipWithError("the game did not reach its second frame");
            break;
        }
        state.SetIterationTime(s);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ProcessLaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
