// Launch to the first frame of the level scene, headless, with every bundle read and
// unscrambled: what a player waits for between tapping the icon and seeing the level.
//
// BM_LaunchToFirstFrame: in this process, from RunGame's start to the end of the level's first
// frame (what comes after, closing the sound and the store, is not counted).
// BM_ProcessLaunchToFirstFrame: `snakehide --headless` started as a process (the kernel mapping
// its libraries and the loader binding them included), until its event log shows the frame after
// the level's first.
// BM_WindowLaunchToLevelFrame: the binary in a window (SDL's offscreen driver), until it says
// the level's first frame is drawn, with the driver's shader cache and the game's kept programs
// empty or filled.
// BM_WindowPeakMemory: the peak resident memory of ten seconds of play in a window, beside that of
// a window that draws nothing (this program run with --empty-window): the game's own share.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "bench/support/FrameMeter.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/render/GraphicsWindow.h"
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

/// The environment with `extra` ("NAME=value") in front of it, replacing those names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env = extra;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        bool replaced = false;
        for (const std::string& x : extra)
            replaced = replaced || entry.substr(0, entry.find('=')) == x.substr(0, x.find('='));
        if (!replaced) env.emplace_back(entry);
    }
    return env;
}

/// Starts `bin` (by default the game's binary) with `args` in the environment `env`, the
/// descriptor `fd` as its standard output (`stream` STDOUT_FILENO) or error (STDERR_FILENO), the
/// other to /dev/null. 0 when it could not be started.
pid_t Spawn(const std::vector<std::string>& args, std::vector<std::string> env, int fd, int stream,
            std::string bin = std::string(SH_BIN_DIR) + "/snakehide") {
    std::vector<char*> argv{bin.data()}, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fd, stream);
    posix_spawn_file_actions_addopen(&fa, stream == STDOUT_FILENO ? STDERR_FILENO : STDOUT_FILENO, "/dev/null",
                                     O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : 0;
}

/// Starts the binary with `args` and hands each line it writes on `stream` to `line` with the
/// seconds since the start, until it closes the stream; then waits for it. False when it could
/// not be started.
bool RunReadingLines(const std::vector<std::string>& args, const std::vector<std::string>& env, int stream,
                     const std::function<void(std::string_view, double)>& line) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const auto t0 = Clock::now();
    const pid_t pid = Spawn(args, env, fds[1], stream);
    close(fds[1]);
    if (pid == 0) {
        close(fds[0]);
        return false;
    }
    FILE* in = fdopen(fds[0], "r");
    char text[4096];
    while (in && std::fgets(text, sizeof text, in))
        line(text, std::chrono::duration<double>(Clock::now() - t0).count());
    if (in) std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

/// Runs the binary until its event log reaches `frame`; the seconds that took, or < 0.
double LaunchUntilFrame(const std::string& data, int frame) {
    const std::string mark = "{\"frame\":" + std::to_string(frame) + ",";
    double seconds = -1;
    RunReadingLines({"--headless", "--frames", std::to_string(frame + 2), "--data-dir", data, "--events", "-"},
                    EnvironmentWith({}), STDOUT_FILENO, [&](std::string_view l, double now) {
                        if (seconds < 0 && l.starts_with(mark)) seconds = now;
                    });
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

/// The environment of a run in a window (SDL's offscreen driver) with the driver's shader
/// cache in `cache`.
std::vector<std::string> WindowEnvironment(const std::string& cache) {
    return EnvironmentWith({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "MESA_SHADER_CACHE_DIR=" + cache});
}

/// Seconds from starting the binary in a window until it says the first level scene is drawn,
/// with the driver's shader cache in `cache`; `launch` gets the seconds until its first frame.
/// < 0 when it never says so.
double WindowLaunchUntilLevel(const std::string& data, const std::string& cache, double& launch) {
    double seconds = -1;
    launch = -1;
    RunReadingLines({"--fixed-step", "--events", "/dev/null", "--frames", "3", "--verbose", "--data-dir", data},
                    WindowEnvironment(cache), STDERR_FILENO, [&](std::string_view l, double now) {
                        if (launch < 0 && l.find("window: scene Launch first drawn") != l.npos) launch = now;
                        if (seconds < 0 && l.find("window: scene level") != l.npos) seconds = now;
                    });
    return seconds;
}

// BM_WindowLaunchToLevelFrame/0: in a window, the binary started until the level's first frame
// is drawn, as a first launch after installing: the driver's shader cache empty and no linked
// programs kept in the data folder. /1: a later launch, with both filled by the launch before.
// /2: the driver's cache empty but the programs kept (what the game's own cache alone gives: a
// driver that keeps no cache of its own, or one just updated). The counter launch_s is the
// launch screen's first frame.
void BM_WindowLaunchToLevelFrame(benchmark::State& state) {
    const bool driverCache = state.range(0) == 1, programsKept = state.range(0) != 0;
    const auto base = std::filesystem::temp_directory_path() / ("sh-bench-window-launch-" + std::to_string(getpid()));
    const std::string data = (base / "data").string(), cache = (base / "cache").string();
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(cache);
    double launch = 0, launchSum = 0;
    // A first launch makes the store (and fills both caches): not measured.
    WindowLaunchUntilLevel(data, cache, launch);
    for (auto _ : state) {
        state.PauseTiming();
        if (!driverCache) {
            std::filesystem::remove_all(cache);
            std::filesystem::create_directories(cache);
        }
        if (!programsKept) std::filesystem::remove_all(base / "data" / "shaders");
        state.ResumeTiming();
        const double s = WindowLaunchUntilLevel(data, cache, launch);
        if (s < 0 || launch < 0) {
            state.SkipWithError("no window, or the level was never drawn (SDL's offscreen driver needed)");
            break;
        }
        launchSum += launch;
        state.SetIterationTime(s);
    }
    if (state.iterations() > 0) state.counters["launch_s"] = launchSum / static_cast<double>(state.iterations());
    std::filesystem::remove_all(base);
}
BENCHMARK(BM_WindowLaunchToLevelFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

/// The value in KiB of `field` ("RssAnon:") in /proc/PID/status, 0 when it cannot be read.
long StatusKiB(pid_t pid, std::string_view field) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    long kib = 0;
    char line[256];
    while (f && std::fgets(line, sizeof line, f))
        if (std::string_view(line).starts_with(field)) kib = std::atol(line + field.size());
    if (f) std::fclose(f);
    return kib;
}

/// The peak resident memory of `args` run by `bin` in a window (SDL's offscreen driver) until
/// it ends: the kernel's high-water mark in `peak`, the largest anonymous part seen (sampled
/// every 10 ms) in `anon`, both in MiB. False when it did not start or did not end well.
bool WindowRunPeak(const std::string& bin, const std::vector<std::string>& args, const std::string& cache, double& peak,
                   double& anon) {
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = Spawn(args, WindowEnvironment(cache), devNull, STDERR_FILENO, bin);
    close(devNull);
    int status = 0;
    rusage usage{};
    long anonKiB = 0;
    pid_t done = 0;
    while (pid != 0 && (done = wait4(pid, &status, WNOHANG, &usage)) == 0) {
        anonKiB = std::max(anonKiB, StatusKiB(pid, "RssAnon:"));
        usleep(10000);
    }
    if (pid == 0 || done != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    peak = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    anon = static_cast<double>(anonKiB) / 1024.0;
    return true;
}

constexpr const char* kEmptyWindow = "--empty-window";
constexpr int kPlayFrames = 600;

/// This program run with --empty-window: the game's window and sound output, as a window run
/// opens them, shown for as many frames as the measured play with nothing drawn or played.
int EmptyWindow() {
    engine::log::setQuiet(true);
    engine::GraphicsWindow window;
    std::string why;
    if (!window.open("Snake Hide", 540, 960, false, why)) return 5;
    engine::Audio::get().open(false);
    for (int i = 0; i < kPlayFrames; ++i) window.swap();
    engine::Audio::get().close();
    return 0;
}

// BM_WindowPeakMemory: the binary in a window playing ten seconds of level 1 and on by itself
// (`--autoplay --frames 600`, a fresh store). peak_MiB is its peak resident memory (the kernel's
// high-water mark: the driver's code pages included, which are file-backed and can be dropped
// and shared); anon_peak_MiB the largest anonymous part seen, sampled every 10 ms (heaps,
// stacks, the driver's buffers: what the process itself holds). empty_peak_MiB and
// empty_anon_peak_MiB are the same figures of a window that draws nothing, measured in the same
// run (the driver's and the libraries' floor); own_MiB and own_anon_MiB the game's share above
// it.
void BM_WindowPeakMemory(benchmark::State& state) {
    const auto base = std::filesystem::temp_directory_path() / ("sh-bench-window-peak-" + std::to_string(getpid()));
    const std::string cache = (base / "cache").string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    double peakSum = 0, anonSum = 0, emptyPeakSum = 0, emptyAnonSum = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(base / "data");
        std::filesystem::create_directories(cache);
        const auto t0 = Clock::now();
        double peak = 0, anon = 0, emptyPeak = 0, emptyAnon = 0;
        const bool played = WindowRunPeak(std::string(SH_BIN_DIR) + "/snakehide",
                                          {"--fixed-step", "--events", "/dev/null", "--autoplay", "--frames",
                                           std::to_string(kPlayFrames), "--data-dir", (base / "data").string()},
                                          cache, peak, anon);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!played || !WindowRunPeak(self, {kEmptyWindow}, cache, emptyPeak, emptyAnon)) {
            state.SkipWithError("the windowed run did not start or did not end well (SDL's offscreen driver needed)");
            break;
        }
        peakSum += peak, anonSum += anon, emptyPeakSum += emptyPeak, emptyAnonSum += emptyAnon;
    }
    if (state.iterations() > 0) {
        const auto n = static_cast<double>(state.iterations());
        state.counters["peak_MiB"] = peakSum / n;
        state.counters["anon_peak_MiB"] = anonSum / n;
        state.counters["empty_peak_MiB"] = emptyPeakSum / n;
        state.counters["empty_anon_peak_MiB"] = emptyAnonSum / n;
        state.counters["own_MiB"] = (peakSum - emptyPeakSum) / n;
        state.counters["own_anon_MiB"] = (anonSum - emptyAnonSum) / n;
    }
    std::filesystem::remove_all(base);
}
BENCHMARK(BM_WindowPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == kEmptyWindow) return EmptyWindow();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
