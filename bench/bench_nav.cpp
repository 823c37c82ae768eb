// Navigation: the rebuild after a piece of furniture flips (worker build time and the
// main-thread swap, separately), a full build for comparison, and the crowd step at 10 and 100
// agents. A 12 x 12 m room with walls and 12 pieces: tables on legs, beds on legs, sofas and
// cupboards, each with an area-3 volume under or beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "characters/LocalNavMeshBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::NavAreaBox;
using engine::NavBuildInput;
using engine::NavSourceBox;
using engine::NavWorld;
using engine::Quat;
using engine::Vec3;

/// The area id under the pieces.
constexpr int kUnderside = 3;

/// The navigation as the game sets it up.
NavWorld& Nav() {
    NavWorld& nav = NavWorld::get();
    nav.configure(LocalNavMeshBuilder::Settings());
    return nav;
}
using Clock = std::chrono::steady_clock;

NavSourceBox Box(Vec3 c, Vec3 half, float yaw = 0) { return {c, half, Quat::yaw(yaw)}; }

struct Piece {
    std::vector<NavSourceBox> boxes;
    NavAreaBox area;
};

/// A top at `topY` (5 cm thick) on four 5 cm legs, yawed.
Piece OnLegs(Vec3 c, float hx, float hz, float topY, float yaw) {
    Piece p;
    const Quat q = Quat::yaw(yaw);
    p.boxes.push_back(Box({c.x, topY - 0.025f, c.z}, {hx, 0.025f, hz}, yaw));
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const Vec3 off = q.rotate({sx * (hx - 0.05f), 0, sz * (hz - 0.05f)});
            p.boxes.push_back(
                Box({c.x + off.x, (topY - 0.05f) * 0.5f, c.z + off.z}, {0.025f, (topY - 0.05f) * 0.5f, 0.025f}, yaw));
        }
    p.area = {{c.x, topY * 0.5f, c.z}, {hx, topY * 0.5f, hz}, q, kUnderside};
    return p;
}

/// A solid seat with a back rest, and a chargeable strip in front of it.
Piece Sofa(Vec3 c, float yaw) {
    Piece p;
    const Quat q = Quat::yaw(yaw);
    p.boxes.push_back(Box({c.x, 0.225f, c.z}, {0.9f, 0.225f, 0.4f}, yaw));
    const Vec3 back = q.rotate({0, 0, -0.3f});
    p.boxes.push_back(Box({c.x + back.x, 0.6f, c.z + back.z}, {0.9f, 0.4f, 0.1f}, yaw));
    const Vec3 front = q.rotate({0, 0, 0.7f});
    p.area = {{c.x + front.x, 0.25f, c.z + front.z}, {0.9f, 0.25f, 0.3f}, q, kUnderside};
    return p;
}

Piece Cupboard(Vec3 c, float yaw) {
    Piece p;
    p.boxes.push_back(Box({c.x, 0.9f, c.z}, {0.5f, 0.9f, 0.3f}, yaw));
    const Quat q = Quat::yaw(yaw);
    const Vec3 front = q.rotate({0, 0, 0.6f});
    p.area = {{c.x + front.x, 0.25f, c.z + front.z}, {0.5f, 0.25f, 0.3f}, q, kUnderside};
    return p;
}

std::vector<Piece> Furniture() {
    return {OnLegs({-3.5f, 0, -3.5f}, 0.7f, 0.45f, 0.75f, 0),
            OnLegs({0.5f, 0, -3.8f}, 0.7f, 0.45f, 0.75f, 15),
            OnLegs({3.6f, 0, 0.2f}, 0.6f, 0.6f, 0.75f, 0),
            OnLegs({-0.8f, 0, 0.6f}, 0.8f, 0.5f, 0.75f, 40),
            OnLegs({-3.8f, 0, 3.2f}, 1.0f, 0.75f, 0.8f, 90),
            OnLegs({3.4f, 0, 3.6f}, 1.0f, 0.75f, 0.8f, 0),
            OnLegs({0.8f, 0, 4.3f}, 1.0f, 0.75f, 0.8f, 0),
            Sofa({-4.4f, 0, -0.4f}, 90),
            Sofa({1.4f, 0, -1.4f}, 180),
            Sofa({4.6f, 0, -3.2f}, -90),
            Cupboard({-1.6f, 0, -5.4f}, 0),
            Cupboard({-1.2f, 0, 5.4f}, 180)};
}

/// The room; `without` leaves one piece out (-1: all in).
NavBuildInput Room(int without) {
    NavBuildInput in;
    in.boundsCenter = {0, 0, 0};
    in.meshes.push_back(Box({0, -0.1f, 0}, {6, 0.1f, 6}));
    in.meshes.push_back(Box({0, 1.25f, -6.1f}, {6.2f, 1.25f, 0.1f}));
    in.meshes.push_back(Box({0, 1.25f, 6.1f}, {6.2f, 1.25f, 0.1f}));
    in.meshes.push_back(Box({-6.1f, 1.25f, 0}, {0.1f, 1.25f, 6.0f}));
    in.meshes.push_back(Box({6.1f, 1.25f, 0}, {0.1f, 1.25f, 6.0f}));
    const auto pieces = Furniture();
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        if (i == without) continue;
        in.meshes.insert(in.meshes.end(), pieces[i].boxes.begin(), pieces[i].boxes.end());
        in.modifiers.push_back(pieces[i].area);
    }
    return in;
}

void BM_FullBuild(benchmark::State& state) {
    auto& nav = Nav();
    nav.reset();
    const NavBuildInput room = Room(-1);
    for (auto _ : state) {
        if (!nav.buildNow(room)) state.SkipWithError("build failed");
    }
    state.counters["tiles"] = nav.tileCount();
    state.counters["build_ms"] = nav.lastBuildMs();
    nav.reset();
}
BENCHMARK(BM_FullBuild)->Unit(benchmark::kMillisecond);

/// One piece flips away and comes back, alternately: each iteration is a real rebuild.
/// build_ms: the worker's build; swap_ms: putting it in place on the main thread. Timed by the
/// clock, not the main thread's CPU time: the main thread mostly waits for the worker.
void BM_RebuildAfterFlip(benchmark::State& state) {
    auto& nav = Nav();
    nav.reset();
    nav.setSynchronous(false);
    const int piece = static_cast<int>(state.range(0));
    const NavBuildInput full = Room(-1), flipped = Room(piece);
    if (!nav.buildNow(full)) state.SkipWithError("build failed");
    double build = 0, swap = 0, worst = 0, tiles = 0;
    bool gone = false;
    for (auto _ : state) {
        gone = !gone;
        engine::AsyncOp op = nav.requestRebuild(gone ? flipped : full);
        nav.waitForWorker();
        nav.update(0);
        if (!op.ok()) state.SkipWithError("rebuild failed");
        build += nav.lastBuildMs();
        swap += nav.lastSwapMs();
        worst = std::max(worst, nav.lastSwapMs());
        tiles += nav.lastBuildTiles();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n;
    state.counters["swap_ms"] = swap / n;
    state.counters["swap_worst_ms"] = worst;
    state.counters["tiles_built"] = tiles / n;
    nav.reset();
}
// Pieces 3 (a table across tile edges), 4 (a bed) and 8 (a sofa).
BENCHMARK(BM_RebuildAfterFlip)->Arg(3)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

/// One 1/60 s NavWorld::update (crowd step and transform write-back) with N walking agents.
void BM_CrowdUpdate(benchmark::State& state) {
    auto& nav = Nav();
    auto& scenes = engine::SceneManager::get();
    scenes.reset();
    nav.reset();
    nav.setSynchronous(true);
    if (!nav.buildNow(Room(-1))) state.SkipWithError("build failed");
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-5.5f, 5.5f);
    auto randomPoint = [&] {
        Vec3 p;
        for (;;) {
            if (nav.samplePosition({u(rng), 0, u(rng)}, 0.3f, p)) return p;
        }
    };
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* o = scenes.createObject("agent" + std::to_string(i));
        o->transform().setPosition(randomPoint());
        auto* a = o->addComponent<engine::NavMeshAgent>();
        a->setDestination(randomPoint());
        agents.push_back(a);
    }
    for (int i = 0; i < 30; ++i) nav.update(1.0f / 60);  // paths planned, everyone walking
    for (auto _ : state) {
        for (auto* a : agents)
            if (!a->pathPending() && !a->hasPath()) a->setDestination(randomPoint());
        const auto t0 = Clock::now();
        nav.update(1.0f / 60);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    scenes.reset();
    nav.reset();
    nav.setSynchronous(false);
}
BENCHMARK(BM_CrowdUpdate)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
