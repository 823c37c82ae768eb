// Physics: the cost of one fixed step with 50 bodies, and of the scene queries the characters
// make every frame (an overlap sphere, a capsule check, a ray) among 50 colliders. Each query
// includes bringing the world up to date with the Transforms (50 comparisons).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::Physics;
using engine::SceneManager;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kAll = Physics::kAllLayers;

engine::GameObject* makeObject(const std::string& name, const Vec3& pos, int layer = 0) {
    engine::GameObject* o = SceneManager::get().createObject(name);
    o->setLayer(layer);
    o->transform().setPosition(pos);
    return o;
}

void floor() { makeObject("Floor", {0, -0.5f, 0}, 10)->addComponent<engine::BoxCollider>()->size = {40, 1, 40}; }

Vec3 pileSpot(int i) { return {-3.0f + (i % 4) * 0.8f, 2.0f + (i / 16) * 1.2f, -3.0f + ((i / 4) % 4) * 0.8f}; }

/// A floor and 49 dynamic boxes and spheres dropped in a pile (50 bodies).
std::vector<engine::GameObject*> pile() {
    engine::Application::resetEngineState();
    Physics::get().reset();
    floor();
    std::vector<engine::GameObject*> bodies;
    for (int i = 0; i < 49; ++i) {
        engine::GameObject* o = makeObject("Body" + std::to_string(i), pileSpot(i));
        if (i % 2)
            o->addComponent<engine::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        else
            o->addComponent<engine::SphereCollider>()->radius = 0.3f;
        o->addComponent<engine::Rigidbody>()->setMass(2);
        bodies.push_back(o);
    }
    return bodies;
}

/// A room: a floor and 49 static furniture colliders on a 7 x 7 grid (50 colliders).
void room() {
    engine::Application::resetEngineState();
    Physics::get().reset();
    floor();
    for (int i = 0; i < 49; ++i) {
        Vec3 p{-9.0f + (i % 7) * 3.0f, 0.4f, -9.0f + (i / 7) * 3.0f};
        auto* b = makeObject("Piece" + std::to_string(i), p, 1)->addComponent<engine::BoxCollider>();
        b->size = {1.2f, 0.8f, 0.8f};
    }
    Physics::get().syncTransforms();
}

void BM_Step50Bodies(benchmark::State& state) {
    auto bodies = pile();
    int steps = 0;
    for (auto _ : state) {
        Physics::get().step(kFrame);
        // Every 4 s the pile is dropped again, so the bodies are falling, piling and settling
        // rather than asleep.
        if (++steps % 240 == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < bodies.size(); ++i) {
                bodies[i]->transform().setPosition(pileSpot(static_cast<int>(i)));
                bodies[i]->transform().setRotation({});
                bodies[i]->getComponent<engine::Rigidbody>()->setVelocity({});
            }
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = Physics::get().objectCount();
    engine::Application::resetEngineState();
}
BENCHMARK(BM_Step50Bodies);

void BM_Step50BodiesAtRest(benchmark::State& state) {
    pile();
    for (int i = 0; i < 600; ++i) Physics::get().step(kFrame);
    for (auto _ : state) Physics::get().step(kFrame);
    engine::Application::resetEngineState();
}
BENCHMARK(BM_Step50BodiesAtRest);

/// The game's usual frame: 50 static colliders, a kinematic player walking through them with a
/// trigger capsule, one step.
void BM_StepRoomWithWalker(benchmark::State& state) {
    room();
    engine::GameObject* player = makeObject("Player", {-10, 0.9f, 0}, 9);
    auto* cap = player->addComponent<engine::CapsuleCollider>();
    cap->radius = 0.3f;
    cap->height = 1.8f;
    player->addComponent<engine::Rigidbody>()->setKinematic(true);
    auto* sense = makeObject("Sense", {-10, 0.9f, 0}, 9)->addComponent<engine::SphereCollider>();
    sense->isTrigger = true;
    sense->radius = 1.0f;
    float x = -10;
    for (auto _ : state) {
        x = x > 10 ? -10 : x + 0.05f;
        player->transform().setPosition({x, 0.9f, 1.5f});
        sense->transform().setPosition({x, 0.9f, 1.5f});
        Physics::get().step(kFrame);
    }
    engine::Application::resetEngineState();
}
BENCHMARK(BM_StepRoomWithWalker);

void BM_OverlapSphere(benchmark::State& state) {
    room();
    engine::Collider* found[3];
    int i = 0, total = 0;
    for (auto _ : state) {
        Vec3 c{-9.5f + (i % 20), 0.5f, -9.0f + ((i / 20) % 19)};
        total += Physics::get().overlapSphere(c, 0.4f, found, 3, 1u << 1);
        ++i;
        benchmark::DoNotOptimize(found);
    }
    state.counters["hitRate"] = benchmark::Counter(static_cast<double>(total) / std::max(i, 1));
    engine::Application::resetEngineState();
}
BENCHMARK(BM_OverlapSphere);

void BM_CheckCapsule(benchmark::State& state) {
    room();
    int i = 0;
    for (auto _ : state) {
        Vec3 q{-9.5f + (i % 20), 0.35f, -9.0f + ((i / 20) % 19)};
        benchmark::DoNotOptimize(Physics::get().checkCapsule(q, q + Vec3{0, 1.4f, 0}, 0.3f, 1u << 1));
        ++i;
    }
    engine::Application::resetEngineState();
}
BENCHMARK(BM_CheckCapsule);

void BM_RaycastDown(benchmark::State& state) {
    room();
    int i = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        Vec3 p{-9.5f + (i % 20), 3.0f, -9.0f + ((i / 20) % 19)};
        benchmark::DoNotOptimize(Physics::get().raycast(p, {0, -1, 0}, 10, 1u << 10, &hit));
        ++i;
    }
    engine::Application::resetEngineState();
}
BENCHMARK(BM_RaycastDown);

/// What every query pays first: comparing 50 colliders' Transforms with the world's.
void BM_SyncTransforms50(benchmark::State& state) {
    room();
    for (auto _ : state) Physics::get().syncTransforms();
    engine::Application::resetEngineState();
}
BENCHMARK(BM_SyncTransforms50);

}  // namespace

BENCHMARK_MAIN();
