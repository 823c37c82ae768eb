#pragma once
// Internal to the navigation unit: the NavWorld's state, shared by NavWorld.cpp and
// NavMeshAgent.cpp. Everything but the worker section is main-thread only.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/nav/NavBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"

namespace engine {

// Where the platform has no threads (the browser build has none) every rebuild is made inline,
// in the frame that asks for it.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWorkerThread = false;
#else
inline constexpr bool kWorkerThread = true;
#endif

struct NavWorld::Impl {
    Impl();
    ~Impl();

    // --- mesh and crowd (main thread) ---
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;  ///< every area
    /// The agents' filters: slot i walks areaMasks[i] (slot 0 every area), in the crowd as well.
    dtQueryFilter agentFilters[nav::kMaxAreaMasks];
    int areaMasks[nav::kMaxAreaMasks] = {-1};
    int areaMaskCount = 1;
    bool warnedMasks = false;
    navdetail::Grid grid;
    int tiles = 0;
    std::vector<NavMeshAgent*> agents;  ///< enabled agents, in the order they were enabled
    bool synchronous = !kWorkerThread;
    NavSettings settings;
    bool meshChanged = false;  ///< a result was put in place since the last crowd step
    bool needFresh = false;    ///< the mesh lost track of the builder: rebuild whole
    bool asBuiltNow = false;   ///< the mesh is as the last buildNow put it (bakeMesh can read it)
    bool lastBaked = false;    ///< the last buildNow took a baked mesh
    bool warnedFull = false;
    float dtHint = 1.0f / 60.0f;  ///< the last step's length (braking looks one step ahead)
    std::vector<Vec3> before;     ///< the agents' positions before the crowd's step (reused)

    // --- requests (main thread) ---
    uint64_t nextSeq = 1;
    uint64_t latestSeq = 0;  ///< the latest request (or build) the mesh is heading to
    bool hasLatest = false;
    NavBuildInput latestInput;
    uint64_t appliedSeq = 0;
    std::vector<std::pair<uint64_t, AsyncOp>> ops;          ///< waiting for results up to seq
    std::vector<AsyncOp> readyOps;                          ///< complete in the next update
    std::vector<std::pair<uint64_t, std::string>> applied;  ///< results put in place: seq, error

    // --- figures ---
    double lastBuildMs = 0, lastSwapMs = 0;
    int lastBuildTiles = 0;
    uint64_t buildCount = 0;
    uint64_t planCount = 0;

    // --- worker (guarded by `mutex`; the builder belongs to whoever builds) ---
    struct Job {
        NavBuildInput input;
        NavAgentType agent;
        uint64_t seq = 0;
        uint64_t epoch = 0;
        bool full = false;
    };
    struct Done {
        navdetail::BuildResult result;
        uint64_t epoch = 0;
    };
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::optional<Job> job;
    std::deque<Done> results;
    std::deque<Done> taken;  ///< main thread: results moved out of the lock
    bool busy = false;
    bool quit = false;
    uint64_t epoch = 0;
    std::thread worker;
    navdetail::NavBuilder builder;

    void startWorker();
    void workerLoop();
    void waitIdle();

    // --- main-thread steps ---
    /// Puts a finished build in place; a failed one is a warning in the log, or its reason in
    /// `why` when the caller reports it.
    bool apply(navdetail::BuildResult& r, std::string* why = nullptr);
    bool createMesh(navdetail::BuildResult& r);
    void destroyMesh();
    void completeOps();

    // --- agents ---
    void addToCrowd(NavMeshAgent& a);
    void removeFromCrowd(NavMeshAgent& a);
    dtCrowdAgentParams paramsFor(const NavMeshAgent& a);
    /// The filter slot of an area mask, given one the first time it is seen.
    int filterSlot(int areaMask);
    const dtQueryFilter& filterOf(const NavMeshAgent& a);
    void syncParams(NavMeshAgent& a);
    /// Hands the agent's request to the crowd; a destination's polygon and point when they are
    /// known already (`ref` not 0), else found from the requested destination.
    void applyRequest(NavMeshAgent& a, dtPolyRef ref = 0, const float* pt = nullptr);
    /// A new destination on `ref` at `pt` for an agent walking to one: true when it keeps its
    /// plan (the target moved less than the settings' replanDistance from where the plan led; the
    /// corridor's end is moved to it when the path is complete), false when it must plan again.
    bool followTarget(NavMeshAgent& a, dtPolyRef ref, const float* pt);
    bool place(NavMeshAgent& a, const Vec3& p);
    void writeBack(NavMeshAgent& a);
    /// Takes an agent's crowd step (`step` from `was`) again after the crowd lost it: straight on,
    /// or with `turn` the nearest small turn of it that gets the agent on (see update).
    void retakeStep(NavMeshAgent& a, const Vec3& was, const Vec3& step, bool turn);
    void checkArrival(NavMeshAgent& a, float dt);
    const dtCrowdAgent* crowdAgent(const NavMeshAgent& a) const;
    dtCrowdAgent* editableAgent(NavMeshAgent& a);
    /// The nearest polygon to `p` within `ext` that `f` lets in (null: every area); false when
    /// none.
    bool nearest(const Vec3& p, const float* ext, dtPolyRef& ref, float* out, const dtQueryFilter* f = nullptr) const;
    float remaining(const NavMeshAgent& a) const;
};

namespace navdetail {
/// False once the NavWorld is destroyed (agents destroyed after it at exit leave it alone).
bool worldAlive();
/// Extents for placing agents and destinations on the mesh.
inline constexpr float kPlaceExtents[3] = {2.0f, 2.0f, 2.0f};
inline constexpr float kDestinationExtents[3] = {2.5f, 2.5f, 2.5f};
inline constexpr float kArriveDistance = 0.02f;
/// A move request the crowd is still planning.
inline bool pendingState(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
}  // namespace navdetail

}  // namespace engine
