#pragma once
// The level's walkable-mesh builder: builds once from the furniture registries when enabled,
// then, when asynchronous, keeps rebuilding whenever the registered sources change (a flipped
// piece leaving them reaches the mesh with the next rebuild).
#include "engine/math/Vec.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Routine.h"

class LocalNavMeshBuilder : public engine::Component {
public:
    bool IsAsync = true;
    engine::Vec3 m_Size{80, 20, 80};

    /// The current sources within the builder's box.
    void Gather(engine::NavBuildInput& out) const;

    static void describeFields(engine::Fields<LocalNavMeshBuilder>& f) {
        f.add("IsAsync", &LocalNavMeshBuilder::IsAsync).add("m_Size", &LocalNavMeshBuilder::m_Size);
    }

protected:
    void onEnable() override;
    void start() override;

private:
    engine::Routine RebuildLoop();

    engine::NavBuildInput m_built;    ///< the sources of the last build requested
    engine::NavBuildInput m_scratch;  ///< refilled each frame; keeps its capacity
};
