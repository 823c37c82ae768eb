// Launch to the first frame of the level scene, headless, with every bundle read and
// unscrambled: what a player waits for between tapping the icon and seeing the level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/GameRun.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

static void BM_LaunchToFirstFrame(benchmark::State& state) {
    auto data = std::filesystem::temp_directory_path() / "sh-bench-launch";
    CommandLine cl;
    cl.headless = true;
    cl.dataDir = data.string();
    std::ostringstream out, err;
    for (auto _ : state) {
        bool reached = false;
        RunHooks hooks;
        hooks.afterFrame = [&](uint64_t) {
            // The frame after the load is the level's first frame.
            if (reached) return false;
            reached = engine::SceneManager::get().activeScene().name().rfind("level", 0) == 0;
            return true;
        };
        RunGame(cl, SH_BIN_DIR, out, err, hooks);
        if (!reached) state.SkipWithError("the level scene never loaded");
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
