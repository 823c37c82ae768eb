// One headless frame of a busy level: 10 characters (3 children, 7 snakes) with their brains,
// 12 furniture pieces, the crowd, physics and the walkable-mesh builder, and the same level with
// a guard, a cat and pick-ups. Also counts the heap allocations a frame makes once the level has
// settled; the guard's look and its drawn cone alone; the rebuild when a glass table breaks.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/GameRegistry.h"
#include "app/GameRun.h"
#include "characters/CanBreakObject.h"
#include "characters/FieldOfView.h"
#include "characters/ParentControl.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/nav/NavWorld.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "match/GameManager.h"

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
/// What the guard level adds to the busy level.
struct Extras {
    bool guard = false;    ///< a parent guard walking a route of three points, its cone drawn
    bool animal = false;   ///< a computer cat
    bool pickups = false;  ///< two pick-up points, each holding a pick-up from the start
    bool glassTable = false;
};

engine::Json BusyLevel(const Extras& x = {}) {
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
                     {"template", x.glassTable && i == 4 ? "Furniture/TableBreakable" : pieces[i % 4]},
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
    if (x.guard) {
        const int route = id++;
        o.push_back({{"id", route}, {"name", "Route"}});
        for (auto [px, pz] : {std::pair{-6.5, 2.5}, std::pair{6.5, 2.5}, std::pair{0.0, -2.5}})
            o.push_back({{"id", id++}, {"name", "P"}, {"parent", route}, {"position", {px, 0, pz}}});
        o.push_back({{"id", id++},
                     {"name", "Parent"},
                     {"template", "Characters/Parent"},
                     {"position", {-6.5, 0, 2.5}},
                     // Its area is nowhere: it walks and watches but never ends the match measured.
                     {"components",
                      {{{"type", "AIPatrol"}, {"fields", {{"PathObj", {{"ref", route}}}}}},
                       {{"type", "ParentControl"}, {"fields", {{"actionArea", 0}}}}}}});
    }
    if (x.animal)
        o.push_back({{"id", id++}, {"name", "Cat"}, {"template", "Characters/Cat"}, {"position", {6.5, 0, 7.0}}});
    if (x.pickups)
        for (double px : {-2.0, 2.0})
            o.push_back({{"id", id++},
                         {"name", "Point"},
                         {"template", "Buffs/BuffPoint"},
                         {"position", {px, 0, 2.5}},
                         {"components", {{{"type", "CreateBuffPoint"}, {"fields", {{"refreshTime", 0}}}}}}});
    o.push_back({{"id", id++},
                 {"name", "SetLocalPlayer"},
                 {"components", {{{"type", "SetLocalPlayer"}, {"fields", {{"control", {{"ref", preset}}}}}}}}});
    o.push_back({{"id", id++},
                 {"name", "NavBuilder"},
                 {"components", {{{"type", "LocalNavMeshBuilder"}, {"fields", {{"m_Size", {18, 10, 18}}}}}}}});
    return Json{{"name", "busy"}, {"objects", o}};
}

/// Loads the level and starts a match that never runs out; false (the reason given to `state`)
/// when the level does not load.
bool StartLevel(benchmark::State& state, engine::Application& app, const Extras& x) {
    ResetGameState();
    engine::log::setQuiet(true);
    engine::Random::seed(1);  // one match every time the benchmark re-runs the level
    engine::Resources::setRoot(std::string(SH_BIN_DIR) + "/Resources");
    RegisterGameComponents(engine::ComponentRegistry::get());
    WireGame();
    engine::NavWorld::get().setSynchronous(true);
    if (std::string bad = engine::SceneManager::get().loadSceneNow("busy", BusyLevel(x)); !bad.empty()) {
        state.SkipWithError(bad.c_str());
        return false;
    }
    for (int i = 0; i < 5; ++i) app.runFrame(1.0 / 60.0);
    GameManager* gm = GameManager::Instance();
    gm->GameTimer().DurationTime = 1e9f;  // the match never runs out while measured
    gm->GameStart();
    for (int i = 0; i < 120; ++i) app.runFrame(1.0 / 60.0);
    return true;
}

/// The match measured is still on (a frame after its end does less).
void CheckRunning(benchmark::State& state) {
    if (GameManager::Instance()->IsGameOver()) state.SkipWithError("the match ended while measured");
}

/// Frames of the level: time, and the allocations a frame makes once it has settled.
void MeasureFrames(benchmark::State& state, const Extras& x) {
    engine::Application app;
    if (!StartLevel(state, app, x)) return;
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
    if (x.guard || x.animal || x.pickups) CheckRunning(state);
    state.counters["allocs_per_frame"] = benchmark::Counter(frames ? static_cast<double>(allocs) / frames : 0);
    // Frames that allocated at all: the events (a flip, a bite, a rebuild), not the steady frame.
    state.counters["frames_with_allocs"] = benchmark::Counter(static_cast<double>(framesWithAllocs));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames));
    ResetGameState();
}
}  // namespace

static void BM_BusyLevelFrame(benchmark::State& state) { MeasureFrames(state, {}); }
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The busy level with a guard patrolling its route (its eyes and its drawn cone), a cat hunting
// and two pick-ups lying.
static void BM_BusyGuardLevelFrame(benchmark::State& state) { MeasureFrames(state, {true, true, true, false}); }
BENCHMARK(BM_BusyGuardLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The guard's look alone: up to ten colliders in reach, a ray to each seen one.
static void BM_GuardLook(benchmark::State& state) {
    engine::Application app;
    if (!StartLevel(state, app, {true, false, false, false})) return;
    auto* guard = engine::SceneManager::get().findObjectOfType<ParentControl>();
    FieldOfView* eyes = guard ? guard->seeView() : nullptr;
    if (!eyes) {
        state.SkipWithError("no guard");
        return;
    }
    for (auto _ : state) eyes->FindVisibleTargets();
    state.counters["seen"] = static_cast<double>(eyes->lookTargetList.size());
    ResetGameState();
}
BENCHMARK(BM_GuardLook)->Unit(benchmark::kMicrosecond);

// The guard's cone drawn once: the fan of rays against the walls and furniture.
static void BM_GuardConeDraw(benchmark::State& state) {
    engine::Application app;
    if (!StartLevel(state, app, {true, false, false, false})) return;
    auto* guard = engine::SceneManager::get().findObjectOfType<ParentControl>();
    FieldOfView* eyes = guard ? guard->seeView() : nullptr;
    if (!eyes) {
        state.SkipWithError("no guard");
        return;
    }
    for (auto _ : state) eyes->DrawFieldOfView();
    state.counters["points"] = static_cast<double>(eyes->ViewPoints().size());
    ResetGameState();
}
BENCHMARK(BM_GuardConeDraw)->Unit(benchmark::kMicrosecond);

// The walkable mesh rebuilt on the worker when a glass table breaks: build_ms is the worker's
// build (the iteration's time), swap_ms putting it in place on the main thread.
static void BM_RebuildAfterBreak(benchmark::State& state) {
    double build = 0, swap = 0, worst = 0;
    for (auto _ : state) {
        engine::Application app;
        if (!StartLevel(state, app, {false, false, false, true})) return;
        auto& nav = engine::NavWorld::get();
        nav.setSynchronous(false);
        auto* table = engine::SceneManager::get().findObjectOfType<CanBreakObject>();
        if (!table) {
            state.SkipWithError("no glass table");
            return;
        }
        const uint64_t builds = nav.buildCount();
        table->Break(0);
        for (int i = 0; i < 30 && nav.buildCount() == builds; ++i) {
            app.runFrame(1.0 / 60.0);
            nav.waitForWorker();
        }
        app.runFrame(1.0 / 60.0);
        if (nav.buildCount() == builds) {
            state.SkipWithError("the break rebuilt nothing");
            return;
        }
        state.SetIterationTime(nav.lastBuildMs() / 1000.0);
        build += nav.lastBuildMs();
        swap += nav.lastSwapMs();
        worst = std::max(worst, nav.lastSwapMs());
        ResetGameState();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n;
    state.counters["swap_ms"] = swap / n;
    state.counters["swap_worst_ms"] = worst;
}
BENCHMARK(BM_RebuildAfterBreak)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
