#pragma once
// The walkable mesh and the crowd that walks on it (Recast, DetourTileCache, Detour and DetourCrowd
// underneath).
//
// The user hands in what can be walked on as world-space boxes (floors and what stands on them)
// and area boxes ("modifier volumes"); the mesh is built from them in square tiles on a fixed grid
// (Recast rasterises a tile into DetourTileCache layers, one per floor above another, and the
// tile cache builds their polygons), and a rebuild only rebuilds the tiles whose boxes changed.
// One agent type for every agent, the user's (NavSettings): slope 45 degrees, cells of 0.1 m x
// 0.05 m. The mesh keeps the agent radius, rounded up to whole cells, from walls and obstacles,
// one cell more from a floor's open edge (a drop).
//
// Areas: 0 the default walkable area; a modifier box with area 1 removes the walkable cells
// inside it (kept an agent radius away, like a wall); any other id in 2..62 marks walkable cells
// with that id. Where boxes overlap, 1 wins, otherwise the higher id. An agent walks only the
// areas of its areaMask (NavMeshAgent): for it the edge of an area it may not enter is a wall.
//
// Threads: everything here is main-thread only, except the rebuild itself, which runs on one
// worker thread owned by the NavWorld (started on the first asynchronous request, joined on
// destruction). The worker only turns a copy of the input into tile data; the mesh, the crowd
// and the agents are only touched by update() and the calls below, on the main thread.
//
// The frame loop calls update(Time::deltaTime()) once per frame in the navigation phase and
// reset() when the engine state is reset; the headless driver calls setSynchronous(true). The
// user calls configure() before its first build.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/time/AsyncOp.h"

namespace engine {

/// A solid box that can be walked on (its upward faces, where an agent fits) and that blocks.
struct NavSourceBox {
    Vec3 center;
    Vec3 halfExtents;
    Quat rotation;
    friend bool operator==(const NavSourceBox&, const NavSourceBox&) = default;
};

/// A box whose walkable cells get `area` (see the top of this file).
struct NavAreaBox {
    Vec3 center;
    Vec3 halfExtents;
    Quat rotation;
    int area = 0;
    friend bool operator==(const NavAreaBox&, const NavAreaBox&) = default;
};

/// The one agent type a mesh is built for, in metres. [Limits: radius > 0, height > 0, climb >= 0]
struct NavAgentType {
    float radius = 0.5f;
    float height = 2.0f;
    /// The highest step an agent walks up.
    float climb = 0.4f;
    friend bool operator==(const NavAgentType&, const NavAgentType&) = default;
};

/// How the mesh is built and how its agents plan, made with these defaults and changed field by
/// field by the user, who hands it to NavWorld::configure.
struct NavSettings {
    NavAgentType agent;
    /// A destination that moves less than this (metres) from where its path was planned keeps
    /// the path, its end following along the mesh; farther, the path is planned again. Small
    /// values follow a moving target closely and plan often. [Limit: >= 0]
    float replanDistance = 0.5f;
};

/// Everything one build needs. Only the part of the bounds that holds sources is built.
struct NavBuildInput {
    std::vector<NavSourceBox> meshes;
    std::vector<NavAreaBox> modifiers;
    Vec3 boundsCenter;
    Vec3 boundsSize{80, 20, 80};
    friend bool operator==(const NavBuildInput&, const NavBuildInput&) = default;
};

namespace nav {
inline constexpr int kAreaWalkable = 0;
inline constexpr int kAreaNotWalkable = 1;
inline constexpr int kMaxArea = 62;
/// The bit of an agent's areaMask that lets it walk `area`; the areas from 15 up share bit 15.
constexpr int areaBit(int area) { return 1 << (area < 15 ? area : 15); }
/// Different area masks the agents may have at once (the crowd's filter slots); more fall back
/// to walking every area, with a warning.
inline constexpr int kMaxAreaMasks = 16;
inline constexpr float kCellSize = 0.1f;
inline constexpr float kCellHeight = 0.05f;
/// Tile edge in cells (3.2 m tiles).
inline constexpr int kTileCells = 32;
/// Agents the crowd holds at once.
inline constexpr int kMaxAgents = 256;
}  // namespace nav

class NavMeshAgent;

class NavWorld {
public:
    static NavWorld& get();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// The settings of the builds from now on and of the agents' planning (kept by reset()). A
    /// new agent type makes the next build a whole one.
    void configure(const NavSettings& settings);
    const NavSettings& settings() const;

    /// Builds the whole mesh from `input` now, on this thread, and puts it in place (pending
    /// asynchronous work is finished or dropped first). Returns false, with a warning in the log
    /// (or the reason in `why`, for a caller that reports it itself), when the build fails; the
    /// previous mesh stays then.
    ///
    /// `baked`: bytes bakeMesh() made. When they hold a mesh built from this very input for the
    /// agent type configured, that mesh is put in place instead of building one (the same mesh:
    /// the later rebuilds go on from it as from a build), said in an info line. Bytes that do not
    /// fit are built over, said in the log: a warning when they are damaged, an info line when
    /// they were baked from another input or agent type.
    bool buildNow(const NavBuildInput& input, std::string_view baked = {}, std::string* why = nullptr);
    /// The mesh the last buildNow put in place, with its input and agent type, as bytes for a
    /// later buildNow of the same input; empty when there is no mesh or a rebuild has changed it
    /// since.
    std::string bakeMesh() const;
    /// Rebuilds from a copy of `input` on the worker thread (only the tiles whose boxes changed);
    /// the result is put in place by update(), which then completes the returned operation.
    /// An input equal to the last one built (or requested) completes without a rebuild. A request
    /// made while another waits for the worker replaces it (both operations complete with it).
    AsyncOp requestRebuild(NavBuildInput input);
    /// Headless mode: a requested rebuild is built at once on the calling thread and put in place
    /// by the next update(), so two runs see the same mesh on the same frame. Default false;
    /// always true where the platform has no threads.
    void setSynchronous(bool synchronous);
    bool synchronous() const;

    /// Once per frame (navigation phase): puts a finished rebuild in place, moves the crowd by
    /// `dt` seconds and writes the agents' positions to their transforms.
    void update(float dt);
    /// Drops the mesh, the crowd, the area masks seen and pending work (agents still enabled join
    /// the next mesh).
    /// The synchronous setting is kept.
    void reset();

    // --- queries (false / -1 / < 0 when there is no mesh) ---
    bool hasMesh() const;
    /// The nearest point of the mesh within `maxDistance` of `p`, on the areas of `areaMask`.
    bool samplePosition(const Vec3& p, float maxDistance, Vec3& out, int areaMask = -1) const;
    /// Whether `p` is over the mesh (within half an agent height above or below it).
    bool isWalkable(const Vec3& p) const;
    /// The area id of the mesh at `p` (as isWalkable), -1 off the mesh.
    int areaAt(const Vec3& p) const;
    /// The length of the shortest path from `a` to `b` (each first moved to the mesh within
    /// 0.5 m sideways, 1 m up or down) over the areas of `areaMask` (as an agent's); < 0 when
    /// either is off those areas or `b` cannot be reached.
    float pathLength(const Vec3& a, const Vec3& b, int areaMask = -1) const;
    /// The point to steer at on the way from `from` to `to` along the shortest path over the
    /// areas of `areaMask`: its first turn, or `to`'s mesh point when that is in plain sight
    /// (`from` moved to the mesh as in pathLength, `to` within 2.5 m; when `to` cannot be
    /// reached, the way to the nearest point that can). False off the mesh, `out` untouched.
    /// Allocates nothing: cheap to ask every frame.
    bool steerPoint(const Vec3& from, const Vec3& to, Vec3& out, int areaMask = -1) const;

    // --- state and figures (tests, benchmarks) ---
    /// A requested rebuild has not been put in place yet.
    bool rebuildPending() const;
    /// Blocks until the worker has finished what it was given (the results still wait for
    /// update()). Tests and benchmarks.
    void waitForWorker();
    /// Milliseconds of the last build (worker or inline) and of the last main-thread swap.
    double lastBuildMs() const;
    double lastSwapMs() const;
    /// Tiles built by the last build (unchanged tiles are kept, not built; none for a baked mesh).
    int lastBuildTiles() const;
    /// Whether the last buildNow put a baked mesh in place.
    bool lastBuildBaked() const;
    /// Builds run since start (requests with unchanged input do not count).
    uint64_t buildCount() const;
    /// Paths the crowd was asked to plan to a destination since start.
    uint64_t planCount() const;
    /// Mesh tiles in the current mesh (a floor above another in the same tile is a tile too).
    int tileCount() const;
    /// Agents enabled (in the crowd or waiting for a mesh).
    int agentCount() const;

private:
    NavWorld();
    friend class NavMeshAgent;
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace engine
