#pragma once
// The level's walkable-mesh builder: builds once from the furniture registries when enabled,
// then, when asynchronous, keeps rebuilding whenever the registered sources change (a flipped
// piece leaving them reaches the mesh with the next rebuild). The sources are gathered again only
// in a frame in which one came, went, moved or changed its box.
//
// A baked level names its first mesh as the level baker built it (BakedMesh, a built-in resource):
// put in place instead of the first build when it was made from the sources the level gathers,
// else built.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Routine.h"

class LocalNavMeshBuilder : public engine::Component {
public:
    bool IsAsync = true;
    engine::Vec3 m_Size{80, 20, 80};
    /// The resource holding the first mesh as the level baker built it (NavWorld::bakeMesh's
    /// bytes); empty: none.
    std::string BakedMesh;

    /// The current sources within the builder's box.
    void Gather(engine::NavBuildInput& out) const;
    /// What the characters' walkable mesh is built for, given to the navigation before the
    /// first build.
    static engine::NavSettings Settings();
    /// Why the first build failed (the level can then not be played); empty when it did not.
    const std::string& BuildProblem() const { return m_buildProblem; }

    static void describeFields(engine::Fields<LocalNavMeshBuilder>& f) {
        f.add("IsAsync", &LocalNavMeshBuilder::IsAsync)
            .add("m_Size", &LocalNavMeshBuilder::m_Size)
            .add("BakedMesh", &LocalNavMeshBuilder::BakedMesh);
    }

protected:
    void onEnable() override;
    void start() override;

private:
    engine::Routine RebuildLoop();
    /// What the last Gather read of each source (and of the builder): the piece, the world
    /// version of its transform and its box.
    struct Seen {
        const void* piece;
        uint64_t version;
        engine::Vec3 center, size;
        int area;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    /// The sources as they stand now, in Gather's order, into `out`.
    void Look(std::vector<Seen>& out) const;

    engine::NavBuildInput m_built;    ///< the sources of the last build requested
    engine::NavBuildInput m_scratch;  ///< refilled when a source changed; keeps its capacity
    std::vector<Seen> m_seen, m_looking;
    std::string m_buildProblem;
};
