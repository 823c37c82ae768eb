// Headless frames of play, measured from the start of a match: the first seconds a player sees,
// not the long quiet after the snakes are eaten. Each repetition loads its match again, with the
// same seed, so every repetition measures the same frames.
//
// BM_BusyLevelFrame/characters:N/room_m:M/seconds:S: a square room of M metres with furniture
// every 4 m by 5 m (12 pieces in 16 m, 108 in 48 m), N characters (three in ten children, the
// rest snakes) all with their brains, the crowd, physics and the walkable-mesh builder, drawing
// nothing, as the headless driver runs them (the window cases and the guard's as a drawn run).
// BM_BusyLevelFrame/guard_cat_pickups: the ten-character level with a guard walking a route (its
// eyes and its drawn cone), a computer cat and two pick-ups lying. BM_GuardLook and
// BM_GuardConeDraw: the guard's look and its cone alone; BM_RebuildAfterBreak: the walkable-mesh
// rebuild on the worker when a glass table breaks.
// BM_LevelFrame/KIND: a level of the game of that kind, launched and tapped through as
// `snakehide --headless --autoplay` does, measured from its Play.
//
// The Time column is the mean frame; the counters give the median, the 99th percentile, the
// instructions per frame (where the kernel lets a process count them; bench/callgrind.sh counts
// them under callgrind) and the heap allocations. SH_BENCH_MATCHES=N plays N matches a case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "app/GameRun.h"
#include "bench/support/FrameMeter.h"
#include "characters/BaseAI.h"
#include "characters/CanBreakObject.h"
#include "characters/FieldOfView.h"
#include "characters/ParentControl.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/nav/NavWorld.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/DynamicMesh.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/RunContext.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

int MatchesFor(int fallback) {
    const char* m = std::getenv("SH_BENCH_MATCHES");
    const int n = m ? std::atoi(m) : 0;
    return n > 0 ? n : fallback;
}

/// The walkable-mesh rebuilds put in place while measured, and the most main-thread time one
/// took: the build itself where it runs inline, and the swap (rebuilds, rebuild_main_ms_max).
class RebuildsSeen {
public:
    /// After a measured frame.
    void count() {
        auto& nav = engine::NavWorld::get();
        if (nav.buildCount() == m_builds) return;
        const double main = nav.lastSwapMs() + (nav.synchronous() ? nav.lastBuildMs() : 0.0);
        m_mainMax = std::max(m_mainMax, main);
        m_rebuilds += static_cast<double>(nav.buildCount() - m_builds);
        m_builds = nav.buildCount();
    }
    /// After a frame not measured.
    void keep() { m_builds = engine::NavWorld::get().buildCount(); }
    void report(benchmark::State& state) const {
        state.counters["rebuilds"] = m_rebuilds;
        state.counters["rebuild_main_ms_max"] = m_mainMax;
    }

private:
    uint64_t m_builds = 0;
    double m_rebuilds = 0, m_mainMax = 0;
};

// --- the busy level ----------------------------------------------------------------------------

/// What the guard level adds to the busy level.
struct Extras {
    bool guard = false;    ///< a parent guard walking a route of three points, its cone drawn
    bool animal = false;   ///< a computer cat
    bool pickups = false;  ///< two pick-up points, each holding a pick-up from the start
    bool glassTable = false;
    bool any() const { return guard || animal || pickups; }
};

struct Spot {
    double x, z;
};

/// Where the characters stand: the first ten as the busy level always had them (children along
/// the north wall, snakes in three rows in the south), scaled to the room; more on the lanes
/// between the rows and the columns of furniture, a lane at a time. Fewer spots than asked for
/// when the lanes are full.
std::vector<Spot> CharacterSpots(int characters, int room, int children, int cols, int rows) {
    const double half = room / 2.0, edge = half - 1;
    std::vector<Spot> spots;
    for (int i = 0; i < characters && i < 10; ++i)
        spots.push_back({-(half - 1.5) + i * 1.4, i < children ? edge : -edge + (i % 3) * 5.5});
    std::vector<std::vector<Spot>> lanes;
    for (int r = 0; r <= rows; ++r) {
        const double z = std::clamp(-(rows - 1) * 2.5 + r * 5.0 - 2.5, -edge, edge);
        lanes.emplace_back();
        for (double x = edge; x >= -edge; x -= 0.6) lanes.back().push_back({x, z});
    }
    for (int c = 0; c <= cols; ++c) {
        const double x = std::clamp(-(cols - 1) * 2.0 + c * 4.0 - 2.0, -edge, edge);
        lanes.emplace_back();
        for (double z = edge; z >= -edge; z -= 0.6) lanes.back().push_back({x, z});
    }
    auto clear = [&](const Spot& p) {
        for (const Spot& s : spots)
            if (std::abs(s.x - p.x) < 0.55 && std::abs(s.z - p.z) < 0.55) return false;
        return true;
    };
    for (size_t k = 0; static_cast<int>(spots.size()) < characters; ++k) {
        bool any = false;
        for (const auto& lane : lanes) {
            if (k >= lane.size()) continue;
            any = true;
            if (static_cast<int>(spots.size()) < characters && clear(lane[k])) spots.push_back(lane[k]);
        }
        if (!any) break;
    }
    return spots;
}

engine::Json BusyLevel(int characters, int room, const Extras& x) {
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
                   {{"type", "BoxCollider"}, {"fields", {{"size", {room, 0.2, room}}}}},
                   {{"type", "MeshFilter"}, {"fields", {{"size", {room, 0.2, room}}}}}}}});
    const char* pieces[] = {"Furniture/Table", "Furniture/Bed", "Furniture/Sofa", "Furniture/Cupboard"};
    const int cols = room / 4, rows = (room - 1) / 5;
    for (int i = 0; i < cols * rows; ++i)
        o.push_back({{"id", id++},
                     {"name", "F" + std::to_string(i)},
                     {"template", x.glassTable && i == 4 ? "Furniture/TableBreakable" : pieces[i % 4]},
                     {"position", {-(cols - 1) * 2.0 + (i % cols) * 4.0, 0, -(rows - 1) * 2.5 + (i / cols) * 5.0}}});
    const int children = characters * 3 / 10;
    int preset = 0;
    const std::vector<Spot> spots = CharacterSpots(characters, room, children, cols, rows);
    for (int i = 0; i < static_cast<int>(spots.size()); ++i) {
        const bool child = i < children;
        if (i == 0) preset = id;
        o.push_back({{"id", id++},
                     {"name", (child ? "C" : "S") + std::to_string(i)},
                     {"template", child ? "Characters/Child" : "Characters/Snake"},
                     {"position", {spots[i].x, 0, spots[i].z}}});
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
    o.push_back(
        {{"id", id++},
         {"name", "NavBuilder"},
         {"components", {{{"type", "LocalNavMeshBuilder"}, {"fields", {{"m_Size", {room + 2, 10, room + 2}}}}}}}});
    return Json{{"name", "busy"}, {"objects", o}};
}

/// Loads the busy level and presses Play: the next frame is the match's first. False (the reason
/// given to `state`) when the level does not load.
bool StartBusyMatch(benchmark::State& state, engine::Application& app, std::unique_ptr<RunContext>& run, int characters,
                    int room, bool window, const Extras& x = {}) {
    ResetGameState();
    engine::log::setQuiet(true);
    engine::Random::seed(1);  // one match every time the level is loaded
    engine::Resources::setRoot(std::string(SH_BIN_DIR) + "/Resources");
    RegisterGameComponents(engine::ComponentRegistry::get());
    run = std::make_unique<RunContext>();
    WireGame(*run);
    engine::NavWorld::get().setSynchronous(!window);
    run->characters.drivePlayer = true;  // the player's character plays too, as with --autoplay
    if (static_cast<int>(CharacterSpots(characters, room, 0, room / 4, (room - 1) / 5).size()) < characters) {
        state.SkipWithError("the room has no room for so many characters");
        return false;
    }
    if (std::string bad = engine::SceneManager::get().loadSceneNow("busy", BusyLevel(characters, room, x));
        !bad.empty()) {
        state.SkipWithError(bad.c_str());
        return false;
    }
    for (int i = 0; i < 5; ++i) app.runFrame(kFrame);  // the start screen
    GameManager* gm = GameManager::Instance();
    gm->GameTimer().DurationTime = 1e9f;  // the countdown never ends the stretch measured
    gm->GameStart();
    return true;
}

struct BusyCase {
    /// The walkable mesh rebuilt on the worker, as in a person's window (the frames then depend
    /// on when the worker is done: no two runs alike).
    bool window = false;
    Extras extras;
};

void BM_BusyLevelFrame(benchmark::State& state, BusyCase c) {
    const int characters = static_cast<int>(state.range(0)), room = static_cast<int>(state.range(1));
    const int64_t frames = state.range(2) * 60;
    // Headless frames work as the headless driver's do, which draws nothing; a window's, and the
    // guard's level (its cone drawn), as a drawn run's.
    struct DrawnScope {
        bool was = engine::DynamicMesh::drawn();
        ~DrawnScope() { engine::DynamicMesh::setDrawn(was); }
    } drawnScope;
    engine::DynamicMesh::setDrawn(c.window || c.extras.guard);
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations));
    RebuildsSeen rebuilds;
    engine::Application app;
    std::unique_ptr<RunContext> run;
    int64_t left = 0;
    bool ok = true;
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            if (meter.frames() > 0) {
                meter.endStretch();
                if (c.extras.any() && GameManager::Instance()->IsGameOver())
                    state.SkipWithError("the match ended while measured");  // a frame after its end does less
            }
            ok = StartBusyMatch(state, app, run, characters, room, c.window, c.extras);
            left = frames;
            rebuilds.keep();
            meter.beginStretch();
            state.ResumeTiming();
            if (!ok) break;
        }
        meter.beginFrame();
        app.runFrame(kFrame);
        meter.endFrame();
        rebuilds.count();
        --left;
    }
    if (ok) meter.endStretch();
    if (ok && c.extras.any() && GameManager::Instance()->IsGameOver())
        state.SkipWithError("the match ended while measured");
    meter.report(state);
    rebuilds.report(state);
    ResetGameState();
}

/// The busy level with `x`, two seconds into its match; null (the reason given to `state`) when
/// it has no guard.
FieldOfView* GuardEyes(benchmark::State& state, engine::Application& app, std::unique_ptr<RunContext>& run,
                       const Extras& x) {
    if (!StartBusyMatch(state, app, run, 10, 16, false, x)) return nullptr;
    for (int i = 0; i < 120; ++i) app.runFrame(kFrame);
    auto* guard = engine::SceneManager::get().findObjectOfType<ParentControl>();
    FieldOfView* eyes = guard ? guard->seeView() : nullptr;
    if (!eyes) state.SkipWithError("no guard");
    return eyes;
}

/// The guard's look alone: up to ten colliders in reach, a ray to each seen one.
void BM_GuardLook(benchmark::State& state) {
    engine::Application app;
    std::unique_ptr<RunContext> run;
    FieldOfView* eyes = GuardEyes(state, app, run, {.guard = true});
    if (!eyes) return;
    for (auto _ : state) eyes->FindVisibleTargets();
    state.counters["seen"] = static_cast<double>(eyes->lookTargetList.size());
    ResetGameState();
}

/// The guard's cone drawn once: the fan of rays against the walls and furniture.
void BM_GuardConeDraw(benchmark::State& state) {
    engine::Application app;
    std::unique_ptr<RunContext> run;
    FieldOfView* eyes = GuardEyes(state, app, run, {.guard = true});
    if (!eyes) return;
    for (auto _ : state) eyes->DrawFieldOfView();
    state.counters["points"] = static_cast<double>(eyes->ViewPoints().size());
    ResetGameState();
}

/// The walkable mesh rebuilt on the worker when a glass table breaks: build_ms is the worker's
/// build (the iteration's time), swap_ms putting it in place on the main thread.
void BM_RebuildAfterBreak(benchmark::State& state) {
    double build = 0, swap = 0, worst = 0;
    for (auto _ : state) {
        engine::Application app;
        std::unique_ptr<RunContext> run;
        if (!StartBusyMatch(state, app, run, 10, 16, true, {.glassTable = true})) return;
        for (int i = 0; i < 120; ++i) app.runFrame(kFrame);
        auto& nav = engine::NavWorld::get();
        nav.waitForWorker();
        auto* table = engine::SceneManager::get().findObjectOfType<CanBreakObject>();
        if (!table) {
            state.SkipWithError("no glass table");
            return;
        }
        const uint64_t builds = nav.buildCount();
        table->Break(0);
        for (int i = 0; i < 30 && nav.buildCount() == builds; ++i) {
            app.runFrame(kFrame);
            nav.waitForWorker();
        }
        app.runFrame(kFrame);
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

// --- the game's levels -------------------------------------------------------------------------

struct LevelKind {
    const char* name;
    int level;
};
// One level of each kind, as the content has them: a plain room, the level kept for a guard's
// patrol, the first with a podium's place, and the biggest (the most furniture and characters).
constexpr LevelKind kLevelKinds[] = {{"plain", 12}, {"guard", 15}, {"podium", 13}, {"biggest", 35}};

/// A level from a fresh save at `level`: launched as the binary does, Play and the child's side
/// tapped by autoplay; the frames from Play on are measured. The Time column is the mean frame.
/// rebuilds and rebuild_main_ms_max: as for the busy level.
void BM_LevelFrame(benchmark::State& state, int level) {
    const uint64_t frames = 10 * 60;
    const auto data = std::filesystem::temp_directory_path() / ("sh-bench-level-" + std::to_string(level));
    CommandLine cl;
    cl.headless = true;
    cl.autoplay = true;
    cl.side = "child";
    cl.frames = 60 * 60;  // ends the run should the level never start
    cl.dataDir = data.string();
    bench::FrameMeter meter(static_cast<size_t>(state.max_iterations) * frames);
    RebuildsSeen rebuildsSeen;
    std::ostringstream out, err;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        {
            engine::PrefStore store;
            store.open(engine::prefStorePath(cl.dataDir.value()));
            engine::installPrefs(&store);
            GameData::SetLevel(level);
            store.save();
            engine::installPrefs(nullptr);
        }
        const uint64_t before = meter.frames();
        bool started = false;
        RunHooks hooks;
        hooks.afterFrame = [&](uint64_t) {
            if (started) rebuildsSeen.count();
            rebuildsSeen.keep();
            if (started) {
                meter.endFrame();
                if (meter.frames() - before >= frames) {
                    meter.endStretch();
                    started = false;  // measured in full
                    return false;
                }
            } else {
                GameManager* gm = GameManager::Instance();
                started = gm && gm->GameSpeed() > 0 &&
                          engine::SceneManager::get().activeScene().name().rfind("level", 0) == 0;
                if (started) meter.beginStretch();
            }
            if (started) meter.beginFrame();
            return true;
        };
        RunGame(cl, SH_BIN_DIR, out, err, hooks);
        if (started) meter.endStretch();  // the run ended before the stretch did
        // The run ends as the binary ends it: its scene goes while the registries are there.
        ResetGameState();
        const uint64_t measured = meter.frames() - before;
        if (measured < frames) {
            state.SkipWithError("the match did not start, or ended the run early");
            break;
        }
        state.SetIterationTime(meter.meanMicros() * 1e-6);
    }
    meter.report(state);
    rebuildsSeen.report(state);
    std::filesystem::remove_all(data);
}

// --- the cases ----------------------------------------------------------------------------------

const bool kRegistered = [] {
    // characters, room, seconds, matches
    const int busy[][4] = {{10, 16, 10, 10}, {30, 16, 10, 4}, {100, 16, 10, 2}, {10, 32, 10, 4}, {10, 48, 10, 3}};
    for (const auto& c : busy)
        benchmark::RegisterBenchmark("BM_BusyLevelFrame", BM_BusyLevelFrame, BusyCase{})
            ->ArgNames({"characters", "room_m", "seconds"})
            ->Args({c[0], c[1], c[2]})
            ->Iterations(static_cast<int64_t>(c[2]) * 60 * MatchesFor(c[3]))
            ->Unit(benchmark::kMicrosecond);
    // The guard, the cat and the pick-ups on the ten-character level.
    benchmark::RegisterBenchmark("BM_BusyLevelFrame/guard_cat_pickups", BM_BusyLevelFrame,
                                 BusyCase{.extras = {.guard = true, .animal = true, .pickups = true}})
        ->ArgNames({"characters", "room_m", "seconds"})
        ->Args({10, 16, 10})
        ->Iterations(10 * 60 * MatchesFor(4))
        ->Unit(benchmark::kMicrosecond);
    // The rebuilds on the worker, as in a person's window; a worker works: the wall clock.
    for (const auto& c : {std::array{10, 10}, std::array{100, 2}})
        benchmark::RegisterBenchmark("BM_BusyLevelFrame/window", BM_BusyLevelFrame,
                                     BusyCase{.window = true, .extras = {}})
            ->ArgNames({"characters", "room_m", "seconds"})
            ->Args({c[0], 16, 10})
            ->Iterations(10 * 60 * MatchesFor(c[1]))
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_GuardLook", BM_GuardLook)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_GuardConeDraw", BM_GuardConeDraw)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RebuildAfterBreak", BM_RebuildAfterBreak)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    for (const LevelKind& k : kLevelKinds)
        benchmark::RegisterBenchmark((std::string("BM_LevelFrame/") + k.name).c_str(), BM_LevelFrame, k.level)
            ->UseManualTime()
            ->Iterations(MatchesFor(3))
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
