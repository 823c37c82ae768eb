#include "characters/LocalNavMeshBuilder.h"

#include <optional>
#include <string>

#include "characters/FurnitureTag.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/time/AsyncOp.h"

void LocalNavMeshBuilder::Gather(engine::NavBuildInput& out) const {
    out.meshes.clear();
    out.modifiers.clear();
    out.boundsCenter = transform().position();
    out.boundsSize = m_Size;
    FurnitureTag::Collect(out);
}

void LocalNavMeshBuilder::Look(std::vector<Seen>& out) const {
    out.clear();
    // The builder is an entry too, so moving it or changing m_Size also triggers a new gather.
    out.push_back({this, transform().worldVersion(), {}, m_Size, 0});
    for (auto* m : FurnitureTag::m_Meshes()) out.push_back({m, m->transform().worldVersion(), m->center, m->size, 0});
    for (auto* v : FurnitureTag::VolumeModifiers())
        out.push_back({v, v->transform().worldVersion(), v->center, v->size, v->area});
}

engine::NavSettings LocalNavMeshBuilder::Settings() {
    engine::NavSettings s;
    // Snakes and children alike: they pass under 0.7 m table tops.
    s.agent.radius = 0.25f;
    s.agent.height = 0.5f;
    s.agent.climb = 0.2f;
    // Behind a running snake a chaser plans about every third frame, and the matches play as
    // they did when it planned every frame (half a metre made the children's side win clearly
    // more often in self-play).
    s.replanDistance = 0.15f;
    return s;
}

void LocalNavMeshBuilder::onEnable() {
    auto& nav = engine::NavWorld::get();
    nav.configure(Settings());
    Gather(m_built);
    Look(m_seen);
    std::optional<std::string> baked;
    if (!BakedMesh.empty() && !(baked = engine::Resources::loadText(BakedMesh)))
        engine::log::warning("navigation: the baked mesh " + BakedMesh + " cannot be read; the mesh is built");
    // A level whose walkable mesh cannot be built is refused by whoever loaded it, in one line.
    m_buildProblem.clear();
    nav.buildNow(m_built, baked.value_or(std::string()), &m_buildProblem);
}

void LocalNavMeshBuilder::start() {
    if (IsAsync) engine::Routines::get().start(this, RebuildLoop());
}

engine::Routine LocalNavMeshBuilder::RebuildLoop() {
    for (;;) {
        Look(m_looking);
        if (m_looking == m_seen) {
            // Nothing came, went or moved since the last gather.
            co_await engine::WaitForEndOfFrame{};
            continue;
        }
        // Becomes the baseline even if the gathered input proves equal; otherwise every later
        // frame would gather again.
        m_seen.swap(m_looking);
        Gather(m_scratch);
        if (m_scratch == m_built) {
            // Nothing moved: look again next frame without handing the worker a copy.
            co_await engine::WaitForEndOfFrame{};
            continue;
        }
        m_built = m_scratch;
        engine::AsyncOp op = engine::NavWorld::get().requestRebuild(m_built);
        // Holds the loop to one rebuild at a time. Changes made meanwhile still differ from m_seen
        // and are picked up afterwards.
        co_await engine::WaitFor{op};
    }
}
