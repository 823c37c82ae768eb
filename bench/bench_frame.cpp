// One headless frame of a busy level: 10 characters (3 children, 7 snakes) with their brains,
// 12 furniture pieces, the crowd, physics and the walkable-mesh builder. Also counts the heap
// allocations a frame makes once the level has settled.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/GameRun.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/nav/NavWorld.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "match/GameManager.h"
#include "match/GameRegistry.h"

namespace {
std::atomic<uint64_t> g_allocs{0};
// SH_BENCH_TRAP_ALLOC=N stops at the N-th allocation of the measured frames (for gdb).
std::atomic<bool> g_measuring{false};
uint64_t g_trapAt = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (++g_allocs && g_measuring && g_trapAt && --g_trapAt == 0) __builtin_trap();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
engine::Json BusyLevel() {
    using engine::Json;
    Json o = Json::array();
    int id = 1;
    o.push_back({{"id", id++}, {"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
    o.push_back({{"id", id++},
                 {"name", "Floor"},
                 {"position", {0, -0.1, 0}},
                 {"layer", "Ground"},
                 {"components",
                  {{{"type", "FurnitureTag"}},
                   {{"type", "BoxCollider"}, {"fields", {{"size", {16, 0.2, 16}}}}},
                   {{"type", "MeshFilter"}, {"fields", {{"size", {16, 0.2, 16}}}}}}}});
    const char* pieces[] = {"Furniture/Table", "Furniture/Bed", "Furniture/Sofa", "Furniture/Cupboard"};
    for (int i = 0; i < 12; ++i)
        o.push_back({{"id", id++},
                     {"name", "F" + std::to_string(i)},
                     {"template", pieces[i % 4]},
                     {"position", {-6.0 + (i % 4) * 4.0, 0, -5.0 + (i / 4) * 5.0}}});
    int preset = 0;
    for (int i = 0; i < 10; ++i) {
        bool child = i < 3;
        if (i == 0) preset = id;
        o.push_back({{"id", id++},
                     {"name", (child ? "C" : "S") + std::to_string(i)},
                     {"template", child ? "Characters/Child" : "Characters/Snake"},
                     {"position", {-6.5 + i * 1.4, 0, child ? 7.0 : -7.0 + (i % 3) * 5.5}}});
    }
    o.push_back({{"id", id++},
                 {"name", "SetLocalPlayer"},
                 {"components", {{{"type", "SetLocalPlayer"}, {"fields", {{"control", {{"ref", preset}}}}}}}}});
    o.push_back({{"id", id++},
                 {"name", "NavBuilder"},
                 {"components", {{{"type", "LocalNavMeshBuilder"}, {"fields", {{"m_Size", {18, 10, 18}}}}}}}});
    return Json{{"name", "busy"}, {"objects", o}};
}
}  // namespace

static void BM_BusyLevelFrame(benchmark::State& state) {
    ResetGameState();
    engine::log::setQuiet(true);
    engine::Random::seed(1);  // one match every time the benchmark re-runs the level
    engine::Resources::setRoot(std::string(SH_BIN_DIR) + "/Resources");
    RegisterGameComponents(engine::ComponentRegistry::get());
    engine::NavWorld::get().setSynchronous(true);
    if (std::string bad = engine::SceneManager::get().loadSceneNow("busy", BusyLevel()); !bad.empty()) {
        state.SkipWithError(bad.c_str());
        return;
    }
    engine::Application app;
    for (int i = 0; i < 5; ++i) app.runFrame(1.0 / 60.0);
    GameManager* gm = GameManager::Instance();
    gm->GameTimer().DurationTime = 1e9f;  // the match never runs out while measured
    gm->GameStart();
    for (int i = 0; i < 120; ++i) app.runFrame(1.0 / 60.0);
    uint64_t allocs = 0, frames = 0, framesWithAllocs = 0;
    if (const char* t = std::getenv("SH_BENCH_TRAP_ALLOC")) g_trapAt = std::strtoull(t, nullptr, 10);
    g_measuring = true;
    for (auto _ : state) {
        uint64_t before = g_allocs.load();
        app.runFrame(1.0 / 60.0);
        uint64_t made = g_allocs.load() - before;
        allocs += made;
        framesWithAllocs += made != 0;
        ++frames;
    }
    g_measuring = false;
    state.counters["allocs_per_frame"] = benchmark::Counter(frames ? static_cast<double>(allocs) / frames : 0);
    // Frames that allocated at all: the events (a flip, a bite, a rebuild), not the steady frame.
    state.counters["frames_with_allocs"] = benchmark::Counter(static_cast<double>(framesWithAllocs));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames));
    ResetGameState();
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
