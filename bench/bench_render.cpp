// One drawn frame of level 3 on llvmpipe with two rasteriser threads, in a 720 x 1280 portrait
// window (SDL's offscreen driver): the scene, a few 2D quads and a text line, then a wait for the
// rasteriser (glFinish).
// Reports the median and 99th percentile frame, the draw calls and triangles, and the heap
// allocations the drawing makes per frame once warm.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "app/GameRun.h"
#include "bench/support/FrameMeter.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsWindow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "match/RunContext.h"

namespace {
/// level3.json as the build baked it from content/levels/ (build/content/scenes/).
std::string LevelPath() { return std::string(SH_BIN_DIR) + "/../content/scenes/level3.json"; }

void DrawFrame(engine::Renderer& r, int w, int h) {
    r.beginFrame(w, h);
    r.drawScene();
    // The game screen's 2D layer: the timer panel, a button, the radial countdown, the
    // joystick and a line of text.
    auto& ui = r.ui();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    ui.quad({20, 20, 420, 60}, {0, 0, 0, 0.4f});
    ui.quad({fw - 140, 20, 120, 120}, {1, 1, 1, 0.8f});
    ui.radial({fw - 130, 30, 100, 100}, {1, 0.3f, 0.2f, 1}, {}, 0.7f);
    ui.quad({fw / 2 - 120, fh - 300, 240, 240}, {1, 1, 1, 0.25f});
    ui.quad({fw / 2 - 50, fh - 230, 100, 100}, {1, 1, 1, 0.6f});
    ui.text("Level 3  00:42  \xE6\x89\xBE\xE5\x88\xB0\xE8\x9B\x87", {30, 20, 400, 60}, 36, {1, 1, 1, 1}, 0, 1);
    r.endFrame();
}
}  // namespace

static void BM_LevelFrame(benchmark::State& state) {
    // Before SDL and Mesa start: the offscreen driver, and llvmpipe's thread count.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "2", 1);
    ResetGameState();
    engine::log::setQuiet(true);
    engine::Random::seed(1);

    engine::GraphicsWindow window;
    std::string why;
    if (!window.open("bench-render", 720, 1280, false, why)) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    engine::Renderer& renderer = engine::Renderer::get();
    if (!renderer.init(why)) {
        state.SkipWithError(("renderer: " + why).c_str());
        return;
    }

    engine::Resources::setRoot(std::string(SH_BIN_DIR) + "/Resources");
    RegisterGameComponents(engine::ComponentRegistry::get());
    RunContext run;
    WireGame(run);
    engine::registerRenderComponents(engine::ComponentRegistry::get());
    engine::NavWorld::get().setSynchronous(true);
    auto text = engine::readFileText(LevelPath());
    if (!text) {
        state.SkipWithError(("cannot read " + LevelPath()).c_str());
        return;
    }
    if (std::string bad = engine::SceneManager::get().loadSceneNow("level3", engine::Json::parse(*text));
        !bad.empty()) {
        state.SkipWithError(bad.c_str());
        return;
    }
    if (!engine::Camera::main()) {
        // Above the south wall, looking down about 55 degrees at the room.
        engine::GameObject* o = engine::SceneManager::get().createObject("BenchCamera");
        o->transform().setPosition({0, 9, 7.5f});
        o->transform().setRotation(engine::Quat::lookRotation(engine::Vec3{0, 0, 1.2f} - engine::Vec3{0, 9, 7.5f}));
        o->addComponent<engine::Camera>();
    }
    engine::Application app;
    for (int i = 0; i < 30; ++i) app.runFrame(1.0 / 60.0);
    const int w = window.width(), h = window.height();
    for (int i = 0; i < 10; ++i) {  // warm: glyphs in the atlas, buffers grown
        DrawFrame(renderer, w, h);
        renderer.finish();
    }

    // SH_BENCH_SHOT=file.png: a picture of the measured frame, to see what is drawn.
    if (const char* shot = std::getenv("SH_BENCH_SHOT")) renderer.screenshot(shot);
    std::vector<double> ms;
    ms.reserve(100000);
    uint64_t allocs = 0, frames = 0;
    // CPU time of the whole process (llvmpipe's threads too): steadier than the wall clock on
    // a busy machine, and what the phone's battery pays.
    auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    const double cpu0 = cpuNow();
    sh_bench_measure_begin();  // for bench/callgrind.sh: instructions a frame, llvmpipe's threads too
    for (auto _ : state) {
        const uint64_t before = bench::allocationCount();
        auto t0 = std::chrono::steady_clock::now();
        DrawFrame(renderer, w, h);
        renderer.finish();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += bench::allocationCount() - before;
        ++frames;
        state.SetIterationTime(s);
        if (ms.size() < ms.capacity()) ms.push_back(s * 1000.0);
        window.swap();
    }
    sh_bench_measure_end();
    const double cpu = cpuNow() - cpu0;
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double p) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(p * ms.size()))];
    };
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames));
    state.counters["median_ms"] = benchmark::Counter(pct(0.5));
    state.counters["p99_ms"] = benchmark::Counter(pct(0.99));
    state.counters["cpu_ms"] = benchmark::Counter(frames ? cpu * 1000.0 / static_cast<double>(frames) : 0);
    state.counters["draw_calls"] = benchmark::Counter(renderer.stats().drawCalls);
    state.counters["triangles"] = benchmark::Counter(renderer.stats().triangles);
    state.counters["state_changes"] = benchmark::Counter(renderer.stats().stateChanges);
    state.counters["renderers"] =
        benchmark::Counter(static_cast<double>(engine::MeshRenderer::activeRenderers().size()));
    state.counters["allocs_per_frame"] = benchmark::Counter(frames ? static_cast<double>(allocs) / frames : 0);
    ResetGameState();
    window.close();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

BENCHMARK_MAIN();
