// Opening the skin shop with 40 skins in the catalogue (20 a side), on llvmpipe with two
// rasteriser threads in a 720 x 1280 window (SDL's offscreen driver): the game as the binary
// runs it, level 4's start screen, the Skin button tapped at frame 20, the showroom loaded and
// its tiles made one a frame. Every frame is timed whole (the game's update and the drawing, up
// to glFinish) from the tap until well after the last tile.
// Reports the longest frame of the first opening in the process (which also decodes the shop's
// sprites and glyphs) and of the later ones, how many frames took longer than 16.7 ms (the
// target: none), the median, and the tiles made. SH_BENCH_FRAMES=1 prints every frame's time;
// SH_BENCH_NO_UI=1 leaves the interface undrawn (the 3D part alone).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/GraphicsWindow.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"
#include "ui/SkinPanel.h"
#include "ui/UIPanelManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSkinsPerSide = 20;
constexpr int kTapFrame = 20;
constexpr int kLastFrame = 120;
constexpr double kBudgetMs = 1000.0 / 60.0;

/// A program folder like the one beside the binary, whose catalogue holds 20 skins a side: the
/// shipped four of each side, and copies of them (record, icon and template) under new IDs.
fs::path MakeProgramDir() {
    const fs::path bin = SH_BIN_DIR;
    const fs::path dir = fs::temp_directory_path() / ("sh-bench-shop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(bin / "Resources", dir / "Resources", fs::copy_options::recursive);
    fs::copy(bin / "ABundles", dir / "ABundles", fs::copy_options::recursive);
    for (const char* f : {"KitSettings.json", "DebugMode.txt"})
        if (fs::exists(bin / f)) fs::copy_file(bin / f, dir / f);
    const fs::path res = dir / "Resources";
    for (const char* side : {"Child", "Snack"}) {
        for (int id = 4; id < kSkinsPerSide; ++id) {
            const std::string from = std::string(side) + std::to_string(id % 4);
            const std::string to = std::string(side) + std::to_string(id);
            std::ifstream in(res / "Skin" / (from + ".json"));
            std::stringstream text;
            text << in.rdbuf();
            std::string record = text.str();
            const std::string idKey = "\"ID\": " + std::to_string(id % 4);
            record.replace(record.find(idKey), idKey.size(), "\"ID\": " + std::to_string(id));
            std::ofstream(res / "Skin" / (to + ".json")) << record;
            fs::copy_file(res / "Icon" / (from + ".png"), res / "Icon" / (to + ".png"));
            fs::copy_file(res / "Model" / (from + ".json"), res / "Model" / (to + ".json"));
        }
    }
    return dir;
}

}  // namespace

static void BM_OpenShopWith40Skins(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "2", 1);
    engine::log::setQuiet(true);
    const fs::path program = MakeProgramDir();
    const fs::path data = program / "data";
    fs::create_directories(data);
    std::ofstream(program / "script.json") << R"([{"frame": )" << kTapFrame << R"(, "tap": "GamePanel/m_Btn_Skin"}])";

    engine::GraphicsWindow window;
    std::string why;
    if (!window.open("bench-shop", 720, 1280, false, why)) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    engine::Renderer& renderer = engine::Renderer::get();
    if (!renderer.init(why)) {
        state.SkipWithError(("renderer: " + why).c_str());
        return;
    }
    std::vector<double> all;
    double worst = 0, firstWorst = 0;
    int over = 0, runs = 0;
    size_t tiles = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        fs::create_directories(data);
        {
            engine::PrefStore store;
            store.open((data / "prefs.db").string());
            store.setInt("Level", 4);
        }
        std::string error;
        auto cl = CommandLine::parse({"--fixed-step", "--seed", "1", "--data-dir", data.string(), "--script",
                                      (program / "script.json").string(), "--frames", std::to_string(kLastFrame)},
                                     error);
        if (!cl) {
            state.SkipWithError(error.c_str());
            break;
        }
        using Clock = std::chrono::steady_clock;
        Clock::time_point start;
        std::vector<double> ms;
        RunHooks hooks;
        bool timing = false;
        hooks.beforeFrame = [&] {
            const Clock::time_point now = Clock::now();
            if (timing) ms.push_back(std::chrono::duration<double, std::milli>(now - start).count());
            timing = static_cast<int>(engine::Time::frameCount()) >= (std::getenv("SH_BENCH_ALL") ? 5 : kTapFrame);
            start = now;
            return RunHooks::Step::Run;
        };
        hooks.screenSize = [&] {
            return engine::Vec2{static_cast<float>(window.width()), static_cast<float>(window.height())};
        };
        hooks.render = [&] {
            renderer.beginFrame(window.width(), window.height());
            renderer.drawScene();
            if (!std::getenv("SH_BENCH_NO_UI"))
                engine::UiRenderer::get().draw(renderer.ui(), window.width(), window.height());
            renderer.endFrame();
            renderer.finish();
            window.swap();
        };
        hooks.afterFrame = [&](uint64_t) {
            if (auto* shop = dynamic_cast<SkinPanel*>(UIPanelManager::Instance().FindCreatedPanel("SkinPanel")))
                tiles = shop->kidItems().size() + shop->snackItems().size();
            return true;
        };
        std::ostringstream out, err;
        RunSummary s = RunGame(*cl, program.string(), out, err, hooks);
        // The run ends as the binary ends it: its scene goes while the registries are there.
        ResetGameState();
        if (s.exitCode != 0) {
            state.SkipWithError(("the run ended with " + std::to_string(s.exitCode) + ": " + err.str()).c_str());
            break;
        }
        if (std::getenv("SH_BENCH_FRAMES")) {
            std::string line;
            for (size_t i = 0; i < ms.size(); ++i)
                line += std::to_string(kTapFrame + static_cast<int>(i)) + ":" +
                        std::to_string(static_cast<int>(ms[i])) + " ";
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        // The first opening of the process also decodes the shop's sprites and glyphs.
        for (double m : ms) {
            (runs == 0 ? firstWorst : worst) = std::max(runs == 0 ? firstWorst : worst, m);
            if (m > kBudgetMs) ++over;
        }
        all.insert(all.end(), ms.begin(), ms.end());
        ++runs;
        state.SetIterationTime(ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()) / 1000.0);
    }
    std::sort(all.begin(), all.end());
    state.counters["first_opening_max_ms"] = benchmark::Counter(firstWorst);
    state.counters["later_openings_max_ms"] = benchmark::Counter(worst);
    state.counters["frames_over_16_7ms"] = benchmark::Counter(over);
    state.counters["median_ms"] = benchmark::Counter(all.empty() ? 0 : all[all.size() / 2]);
    state.counters["frames_timed"] = benchmark::Counter(static_cast<double>(all.size()));
    state.counters["openings"] = benchmark::Counter(runs);
    state.counters["tiles"] = benchmark::Counter(static_cast<double>(tiles));
    renderer.shutdown();
    window.close();
    fs::remove_all(program);
}
BENCHMARK(BM_OpenShopWith40Skins)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

BENCHMARK_MAIN();
