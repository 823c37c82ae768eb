#include "characters/LocalNavMeshBuilder.h"

#include "characters/FurnitureTag.h"
#include "engine/scene/GameObject.h"
#include "engine/time/AsyncOp.h"

void LocalNavMeshBuilder::Gather(engine::NavBuildInput& out) const {
    out.meshes.clear();
    out.modifiers.clear();
    out.boundsCenter = transform().position();
    out.boundsSize = m_Size;
    FurnitureTag::Collect(out);
}

void LocalNavMeshBuilder::onEnable() {
    Gather(m_built);
    engine::NavWorld::get().buildNow(m_built);
}

void LocalNavMeshBuilder::start() {
    if (IsAsync) engine::Routines::get().start(this, RebuildLoop());
}

engine::Routine LocalNavMeshBuilder::RebuildLoop() {
    for (;;) {
        Gather(m_scratch);
        if (m_scratch == m_built) {
            // Nothing moved: look again next frame without handing the worker a copy.
            co_await engine::WaitForEndOfFrame{};
            continue;
        }
        m_built = m_scratch;
        engine::AsyncOp op = engine::NavWorld::get().requestRebuild(m_built);
        co_await engine::WaitFor{op};
    }
}
