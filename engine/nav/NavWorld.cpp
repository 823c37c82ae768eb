#include "engine/nav/NavWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>

#include "engine/log/Log.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavWorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

bool s_alive = false;

/// The crowd's own placement extents follow from this (2r, 1.5r, 2r): agents whose polygon is
/// rebuilt are found again within 1 m sideways.
constexpr float kCrowdMaxRadius = 0.5f;
constexpr int kQueryNodes = 4096;
constexpr int kMaxStraight = 256;
constexpr unsigned char kAvoidanceType = 2;
/// A steered agent caught on a corner tries its step turned by these (degrees), nearest first.
constexpr float kSlideTurns[] = {15, -15, 30, -30, 45, -45, 60, -60};

/// A build that reports running out of memory as a failed build.
navdetail::BuildResult safeBuild(navdetail::NavBuilder& builder, const NavBuildInput& input, const NavAgentType& agent,
                                 bool full) {
    try {
        return builder.build(input, agent, full);
    } catch (const std::exception& e) {
        navdetail::BuildResult r;
        r.error = e.what();
        return r;
    }
}

}  // namespace

bool navdetail::worldAlive() { return s_alive; }

// ---------------------------------------------------------------------------------------------
// Impl: worker

NavWorld::Impl::Impl() {
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    agentFilters[0] = filter;
    before.reserve(nav::kMaxAgents);
}

NavWorld::Impl::~Impl() {
    {
        std::lock_guard lk(mutex);
        quit = true;
        job.reset();
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
    for (NavMeshAgent* a : agents) {
        a->m_crowdIndex = -1;
        a->m_registered = false;
    }
    destroyMesh();
}

void NavWorld::Impl::startWorker() {
    if (!worker.joinable()) worker = std::thread([this] { workerLoop(); });
}

void NavWorld::Impl::workerLoop() {
    std::unique_lock lk(mutex);
    for (;;) {
        wake.wait(lk, [&] { return quit || job.has_value(); });
        if (quit) return;
        Job j = std::move(*job);
        job.reset();
        busy = true;
        lk.unlock();
        navdetail::BuildResult r = safeBuild(builder, j.input, j.agent, j.full);
        r.seq = j.seq;
        lk.lock();
        busy = false;
        if (j.epoch == epoch) results.push_back(Done{std::move(r), j.epoch});
        idle.notify_all();
    }
}

void NavWorld::Impl::waitIdle() {
    std::unique_lock lk(mutex);
    idle.wait(lk, [&] { return !busy && !job.has_value(); });
}

// ---------------------------------------------------------------------------------------------
// Impl: putting results in place

void NavWorld::Impl::destroyMesh() {
    if (crowd) dtFreeCrowd(crowd);
    if (query) dtFreeNavMeshQuery(query);
    if (mesh) dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    tiles = 0;
    for (NavMeshAgent* a : agents) {
        a->m_crowdIndex = -1;
        a->m_requestDirty = true;
    }
}

bool NavWorld::Impl::createMesh(navdetail::BuildResult& r) {
    destroyMesh();
    const navdetail::Grid& g = r.grid;
    dtNavMeshParams p{};
    std::memcpy(p.orig, g.orig, sizeof p.orig);
    p.tileWidth = g.tileWorld;
    p.tileHeight = g.tileWorld;
    p.maxTiles = 1 << g.tileBits;
    p.maxPolys = 1 << g.polyBits;
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    crowd = dtAllocCrowd();
    if (!mesh || !query || !crowd || dtStatusFailed(mesh->init(&p))) {
        destroyMesh();
        return false;
    }
    for (auto& t : r.tiles) {
        if (!t.data()) continue;
        if (dtStatusFailed(mesh->addTile(t.data(), t.size(), DT_TILE_FREE_DATA, 0, nullptr))) {
            destroyMesh();
            return false;
        }
        t.release();
        ++tiles;
    }
    if (dtStatusFailed(query->init(mesh, kQueryNodes)) || !crowd->init(nav::kMaxAgents, kCrowdMaxRadius, mesh)) {
        destroyMesh();
        return false;
    }
    // Obstacle avoidance qualities as in the Recast demo: low, medium, good, high.
    dtObstacleAvoidanceParams ap = *crowd->getObstacleAvoidanceParams(0);
    const unsigned char settings[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        ap.velBias = 0.5f;
        ap.adaptiveDivs = settings[i][0];
        ap.adaptiveRings = settings[i][1];
        ap.adaptiveDepth = settings[i][2];
        crowd->setObstacleAvoidanceParams(i, &ap);
    }
    for (int i = 0; i < areaMaskCount; ++i) *crowd->getEditableFilter(i) = agentFilters[i];
    grid = g;
    for (NavMeshAgent* a : agents) addToCrowd(*a);
    return true;
}

bool NavWorld::Impl::apply(navdetail::BuildResult& r, std::string* why) {
    const auto t0 = Clock::now();
    asBuiltNow = false;
    ++buildCount;
    lastBuildMs = r.buildMs;
    lastBuildTiles = r.tilesBuilt;
    appliedSeq = std::max(appliedSeq, r.seq);
    if (!r.ok) {
        if (why)
            *why = r.error;
        else
            log::warning("navigation: the mesh was not rebuilt: " + r.error);
        applied.emplace_back(r.seq, r.error);
        if (r.seq == latestSeq) hasLatest = false;
        return false;
    }
    bool ok = true;
    if (r.fresh || !mesh) {
        ok = createMesh(r);
    } else {
        for (auto& t : r.tiles) {
            if (dtTileRef ref = mesh->getTileRefAt(t.tx(), t.tz(), t.layer())) {
                mesh->removeTile(ref, nullptr, nullptr);
                --tiles;
            }
            if (!t.data()) continue;
            if (dtStatusFailed(mesh->addTile(t.data(), t.size(), DT_TILE_FREE_DATA, 0, nullptr))) {
                ok = false;
                continue;
            }
            t.release();
            ++tiles;
        }
    }
    lastSwapMs = msSince(t0);
    if (!ok) {
        // The builder believes these tiles are in place: the next build starts over.
        needFresh = true;
        const std::string why = "the new mesh could not be put in place";
        log::warning("navigation: " + why);
        applied.emplace_back(r.seq, why);
        if (r.seq == latestSeq) hasLatest = false;
        return false;
    }
    meshChanged = true;
    applied.emplace_back(r.seq, std::string());
    return true;
}

void NavWorld::Impl::completeOps() {
    for (AsyncOp& op : readyOps) op.succeed();
    readyOps.clear();
    for (const auto& [seq, error] : applied) {
        auto it = std::remove_if(ops.begin(), ops.end(), [&, s = seq, e = &error](auto& w) {
            if (w.first > s) return false;
            if (e->empty())
                w.second.succeed();
            else
                w.second.fail(*e);
            return true;
        });
        ops.erase(it, ops.end());
    }
    applied.clear();
}

// ---------------------------------------------------------------------------------------------
// Impl: agents

bool NavWorld::Impl::nearest(const Vec3& p, const float* ext, dtPolyRef& ref, float* out,
                             const dtQueryFilter* f) const {
    ref = 0;
    if (!query) return false;
    const dtQueryFilter& filter = f ? *f : this->filter;
    const float c[3] = {p.x, p.y, p.z};
    // Most points asked about lie on the mesh or just above it, and the search costs what the
    // box holds. A small box first: a polygon it finds nearer than anything outside it can be
    // (a polygon outside is farther than the box's half width across, or farther than its half
    // height less the climb that Detour forgives a point above a polygon) is the one the whole
    // box finds, the polygons being visited in the same order.
    const float small[3] = {std::min(ext[0], 0.5f), std::min(ext[1], 1.0f), std::min(ext[2], 0.5f)};
    if (small[0] < ext[0] || small[1] < ext[1] || small[2] < ext[2]) {
        dtVcopy(out, c);
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusSucceed(query->findNearestPoly(c, small, &filter, &ref, out)) && ref != 0 &&
            dtStatusSucceed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) {
            const float reach = std::min({small[0], small[2], small[1] - tile->header->walkableClimb});
            if (reach > 0 && dtVdistSqr(c, out) < reach * reach) return true;
        }
        ref = 0;
    }
    dtVcopy(out, c);
    return dtStatusSucceed(query->findNearestPoly(c, ext, &filter, &ref, out)) && ref != 0;
}

const dtCrowdAgent* NavWorld::Impl::crowdAgent(const NavMeshAgent& a) const {
    if (!crowd || a.m_crowdIndex < 0) return nullptr;
    const dtCrowdAgent* ag = crowd->getAgent(a.m_crowdIndex);
    return ag && ag->active ? ag : nullptr;
}

dtCrowdAgent* NavWorld::Impl::editableAgent(NavMeshAgent& a) {
    if (!crowd || a.m_crowdIndex < 0) return nullptr;
    dtCrowdAgent* ag = crowd->getEditableAgent(a.m_crowdIndex);
    return ag && ag->active ? ag : nullptr;
}

int NavWorld::Impl::filterSlot(int areaMask) {
    const int mask = areaMask & 0xffff;
    for (int i = 0; i < areaMaskCount; ++i)
        if ((areaMasks[i] & 0xffff) == mask) return i;
    if (areaMaskCount == nav::kMaxAreaMasks) {
        if (!warnedMasks) log::warning("navigation: too many different area masks; an agent walks every area");
        warnedMasks = true;
        return 0;
    }
    const int slot = areaMaskCount++;
    areaMasks[slot] = mask;
    agentFilters[slot].setIncludeFlags(static_cast<unsigned short>(mask));
    agentFilters[slot].setExcludeFlags(0);
    if (crowd) *crowd->getEditableFilter(slot) = agentFilters[slot];
    return slot;
}

const dtQueryFilter& NavWorld::Impl::filterOf(const NavMeshAgent& a) { return agentFilters[filterSlot(a.areaMask)]; }

dtCrowdAgentParams NavWorld::Impl::paramsFor(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.05f, a.radius);
    p.height = std::max(0.05f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = a.m_stopped ? 0.0f : std::max(0.0f, a.speed);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    // A steered agent (a joystick) goes where it is pushed, sliding along what stops it and
    // round a corner it catches on, instead of veering from walls metres ahead or being pushed
    // aside; the others make way for it. A standing agent samples no velocities.
    const bool steered = a.m_mode == NavMeshAgent::Mode::Velocity;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (!steered) p.updateFlags |= DT_CROWD_SEPARATION;
    if (!a.m_stopped && !steered) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = kAvoidanceType;
    p.separationWeight = std::max(0.0f, a.separationWeight);
    p.queryFilterType = static_cast<unsigned char>(filterSlot(a.areaMask));
    p.userData = nullptr;
    return p;
}

void NavWorld::Impl::syncParams(NavMeshAgent& a) {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag) return;
    dtCrowdAgentParams p = paramsFor(a);
    // The last stretch of a path. dtCrowd slows every agent down over the last two radii
    // (speed x distance / 2r) whatever its acceleration, so a fast agent overshoots. Instead:
    // braking from as far out as the acceleration needs to stop at the destination (or at the
    // stopping distance), or no braking at all without autoBraking; the crowd's own slow-down
    // is divided out.
    if (a.m_mode == NavMeshAgent::Mode::Destination && !a.m_arrived && !a.m_stopped &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
        (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        const float d = remaining(a);
        float want = p.maxSpeed;
        if (a.autoBraking) {
            // One step ahead (the velocity changes after this step's move), with some margin.
            const float v = dtVlen(ag->vel);
            const float left = d - a.stoppingDistance - v * dtHint;
            const float brake = std::sqrt(2.0f * 0.85f * p.maxAcceleration * std::max(0.0f, left));
            want = std::min(want, std::max(brake, std::min(want, 0.05f)));
        }
        const float scale = std::min(1.0f, d / (2.0f * p.radius));
        if (scale < 1.0f) {
            p.maxSpeed = want / std::max(scale, 1e-3f);
            // Avoidance would sample velocities up to that inflated speed: not this close.
            p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
        } else {
            p.maxSpeed = want;
        }
    }
    const dtCrowdAgentParams& c = ag->params;
    if (c.radius != p.radius || c.height != p.height || c.maxAcceleration != p.maxAcceleration ||
        c.maxSpeed != p.maxSpeed || c.updateFlags != p.updateFlags || c.queryFilterType != p.queryFilterType ||
        c.separationWeight != p.separationWeight)
        crowd->updateAgentParameters(a.m_crowdIndex, &p);
}

void NavWorld::Impl::addToCrowd(NavMeshAgent& a) {
    if (!crowd || a.m_crowdIndex >= 0) return;
    const Vec3 pos = a.transform().position();
    dtPolyRef ref;
    float pt[3];
    const dtCrowdAgentParams p = paramsFor(a);
    if (!nearest(pos, navdetail::kPlaceExtents, ref, pt, &agentFilters[p.queryFilterType]))
        return;  // tried again each update
    const int idx = crowd->addAgent(pt, &p);
    if (idx < 0) {
        if (!warnedFull) log::warning("navigation: the crowd is full; an agent was left out");
        warnedFull = true;
        return;
    }
    a.m_crowdIndex = idx;
    a.m_requestDirty = true;
    // The transform moves to the mesh with the next write; a move by game code before that
    // counts as a teleport.
    a.m_written = true;
    a.m_writtenPosition = pos;
}

void NavWorld::Impl::removeFromCrowd(NavMeshAgent& a) {
    if (crowd && a.m_crowdIndex >= 0) crowd->removeAgent(a.m_crowdIndex);
    a.m_crowdIndex = -1;
}

void NavWorld::Impl::applyRequest(NavMeshAgent& a, dtPolyRef ref, const float* pt) {
    if (!crowdAgent(a)) return;
    a.m_requestDirty = false;
    const int idx = a.m_crowdIndex;
    switch (a.m_mode) {
        case NavMeshAgent::Mode::None: crowd->resetMoveTarget(idx); break;
        case NavMeshAgent::Mode::Destination: {
            float found[3];
            if (!a.m_arrived && !ref &&
                nearest(a.m_destination, navdetail::kDestinationExtents, ref, found, &filterOf(a)))
                pt = found;
            if (a.m_arrived || !ref) {
                crowd->resetMoveTarget(idx);
                break;
            }
            a.m_target = {pt[0], pt[1], pt[2]};
            a.m_targetKnown = true;
            a.m_plannedTarget = a.m_target;
            crowd->requestMoveTarget(idx, ref, pt);
            ++planCount;
            break;
        }
        case NavMeshAgent::Mode::Velocity: {
            const Vec3 v = a.m_stopped ? Vec3{} : a.m_velocity;
            const float vel[3] = {v.x, v.y, v.z};
            crowd->requestMoveVelocity(idx, vel);
            break;
        }
    }
}

bool NavWorld::Impl::followTarget(NavMeshAgent& a, dtPolyRef ref, const float* pt) {
    if (a.m_mode != NavMeshAgent::Mode::Destination || a.m_requestDirty || !a.m_targetKnown) return false;
    dtCrowdAgent* ag = editableAgent(a);
    if (!ag) return false;
    const Vec3 to{pt[0], pt[1], pt[2]};
    // Arrived: only the same target keeps it so (one that creeps away is followed once it is
    // a hair off, measured from the arrival).
    if (a.m_arrived) return Vec3::distance(to, a.m_target) <= navdetail::kArriveDistance * 0.5f;
    if (Vec3::distance(to, a.m_plannedTarget) > settings.replanDistance) return false;
    if (navdetail::pendingState(ag->targetState)) return true;  // the plan on its way still holds
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    // A path that stops short (the target cannot be reached) still leads as near as it can.
    if (ag->partial) return true;
    if (dtVequal(ag->corridor.getTarget(), pt) && ag->corridor.getLastPoly() == ref) return true;
    // The end of the path walks along the mesh to the new target; where it cannot get there
    // (a wall between), the path is planned again.
    if (!ag->corridor.moveTargetPosition(pt, query, &filterOf(a))) return false;
    const float* end = ag->corridor.getTarget();
    if (ag->corridor.getLastPoly() != ref || dtVdistSqr(end, pt) > 1e-6f) return false;
    ag->targetRef = ref;
    dtVcopy(ag->targetPos, end);
    a.m_target = {end[0], end[1], end[2]};
    return true;
}

bool NavWorld::Impl::place(NavMeshAgent& a, const Vec3& p) {
    dtCrowdAgent* ag = editableAgent(a);
    dtPolyRef ref;
    float pt[3];
    if (!ag || !nearest(p, navdetail::kPlaceExtents, ref, pt, &filterOf(a))) return false;
    // What dtCrowd::addAgent does for a new agent, in place (the agent keeps its slot).
    ag->corridor.reset(ref, pt);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    ag->ncorners = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->disp, 0, 0, 0);
    dtVcopy(ag->npos, pt);
    ag->desiredSpeed = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    a.m_requestDirty = true;
    writeBack(a);
    return true;
}

void NavWorld::Impl::retakeStep(NavMeshAgent& a, const Vec3& was, const Vec3& step, bool turn) {
    dtCrowdAgent* ag = editableAgent(a);
    if (!ag) return;
    float vel[3];
    dtVcopy(vel, ag->vel);
    Vec3 to = was + step;
    if (turn) {
        // The nearest turn of the step that gets the agent on along its push by a quarter of the
        // step: round the corner it caught on (pushing square into a wall, none does).
        const float from[3] = {was.x, was.y, was.z};
        const dtQueryFilter& f = filterOf(a);
        bool on = false;
        for (float deg : kSlideTurns) {
            const float r = deg * 3.14159265f / 180.0f, c = std::cos(r), sn = std::sin(r);
            const float target[3] = {was.x + step.x * c - step.z * sn, was.y, was.z + step.x * sn + step.z * c};
            float result[3];
            dtPolyRef visited[16];
            int n = 0;
            if (dtStatusFailed(
                    query->moveAlongSurface(ag->corridor.getFirstPoly(), from, target, &f, result, visited, &n, 16)))
                continue;
            const Vec3 got{result[0], result[1], result[2]};
            if (Vec3::dot(got - was, step) >= 0.25f * step.sqrLength()) {
                to = got;
                on = true;
                break;
            }
        }
        if (!on) {
            writeBack(a);
            return;
        }
    }
    if (place(a, to))
        if (dtCrowdAgent* e = editableAgent(a)) dtVcopy(e->vel, vel), dtVcopy(e->nvel, vel), dtVcopy(e->dvel, vel);
}

void NavWorld::Impl::writeBack(NavMeshAgent& a) {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) return;
    Transform& t = a.transform();
    t.setPosition({ag->npos[0], ag->npos[1], ag->npos[2]});
    a.m_written = true;
    a.m_writtenPosition = t.position();
}

void NavWorld::Impl::checkArrival(NavMeshAgent& a, float dt) {
    if (a.m_mode != NavMeshAgent::Mode::Destination || a.m_arrived) return;
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    // Only near the end of the path: the last corner known is its end.
    if (ag->ncorners > 0 && !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return;
    const float d = remaining(a);
    // Without braking the agent arrives at speed: within one step of the destination.
    const float close = navdetail::kArriveDistance + (a.autoBraking ? 0.0f : std::max(0.0f, a.speed) * dt);
    if (d <= std::max(a.stoppingDistance, close)) {
        a.m_arrived = true;
        crowd->resetMoveTarget(a.m_crowdIndex);
    }
}

float NavWorld::Impl::remaining(const NavMeshAgent& a) const {
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag) return 0;
    if (ag->ncorners == 0) return dtVdist(ag->npos, ag->corridor.getTarget());
    if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) {
        float d = dtVdist(ag->npos, &ag->cornerVerts[0]);
        for (int i = 1; i < ag->ncorners; ++i) d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
        return d;
    }
    float pts[kMaxStraight * 3];
    int n = 0;
    query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                            pts, nullptr, nullptr, &n, kMaxStraight);
    float d = 0;
    for (int i = 1; i < n; ++i) d += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
    return d;
}

// ---------------------------------------------------------------------------------------------
// NavWorld

NavWorld& NavWorld::get() {
    static NavWorld world;
    return world;
}

NavWorld::NavWorld() : m(std::make_unique<Impl>()) { s_alive = true; }

NavWorld::~NavWorld() {
    s_alive = false;
    m.reset();
}

bool NavWorld::buildNow(const NavBuildInput& input, std::string_view baked, std::string* why) {
    // Whatever waits for the worker is overtaken by this build.
    {
        std::lock_guard lk(m->mutex);
        m->job.reset();
    }
    m->waitIdle();
    {
        std::lock_guard lk(m->mutex);
        m->results.clear();
    }
    m->builder.clear();
    m->needFresh = false;
    m->lastBaked = false;
    const uint64_t seq = m->nextSeq++;
    m->latestSeq = seq;
    bool ok = false;
    if (!baked.empty()) {
        navdetail::NavBake bake;
        navdetail::BuildResult r;
        std::string why;
        if (!navdetail::readNavBake(baked, bake, why)) {
            log::warning("navigation: the baked mesh is not used: " + why);
        } else if (!(bake.agent == m->settings.agent) || !(bake.input == input)) {
            log::info("navigation: the baked mesh was made for another input; the mesh is built");
        } else if (!m->builder.adopt(input, m->settings.agent, std::move(bake.tiles), r)) {
            log::warning("navigation: the baked mesh is not used: " + r.error);
        } else {
            r.seq = seq;
            // Detour may still refuse a tile: then the mesh is built after all.
            ok = m->lastBaked = m->apply(r);
            if (ok)
                log::info("navigation: the baked mesh is put in place");
            else
                m->builder.clear();
        }
    }
    if (!ok) {
        navdetail::BuildResult r = safeBuild(m->builder, input, m->settings.agent, true);
        r.seq = seq;
        ok = m->apply(r, why);
    }
    m->hasLatest = ok;
    m->asBuiltNow = ok;
    if (ok) {
        m->needFresh = false;  // a refused baked mesh left nothing behind in the builder
        m->latestInput = input;
    }
    return ok;
}

std::string NavWorld::bakeMesh() const {
    if (!m->mesh || !m->asBuiltNow || !m->hasLatest) return {};
    // A fresh mesh holds its tiles in the slots they were added to, in order.
    std::vector<navdetail::TileBytes> tiles;
    const dtNavMesh* mesh = m->mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh->getTile(i);
        if (t && t->header) tiles.push_back({t->header->x, t->header->y, t->header->layer, t->data, t->dataSize});
    }
    return navdetail::writeNavBake(m->settings.agent, m->latestInput, tiles);
}

AsyncOp NavWorld::requestRebuild(NavBuildInput input) {
    AsyncOp op;
    if (m->hasLatest && input == m->latestInput) {
        if (m->latestSeq <= m->appliedSeq)
            m->readyOps.push_back(op);
        else
            m->ops.emplace_back(m->latestSeq, op);
        return op;
    }
    for (const auto& v : input.modifiers)
        if (v.area < 0 || v.area > nav::kMaxArea) {
            log::warning("navigation: area " + std::to_string(v.area) + " is outside 0.." +
                         std::to_string(nav::kMaxArea) + "; that volume is ignored");
            break;
        }
    const uint64_t seq = m->nextSeq++;
    m->latestSeq = seq;
    m->latestInput = input;
    m->hasLatest = true;
    m->ops.emplace_back(seq, op);
    const bool full = m->needFresh;
    m->needFresh = false;
    if (m->synchronous) {
        m->waitIdle();
        navdetail::BuildResult r = safeBuild(m->builder, input, m->settings.agent, full);
        r.seq = seq;
        std::lock_guard lk(m->mutex);
        m->results.push_back(Impl::Done{std::move(r), m->epoch});
    } else {
        m->startWorker();
        {
            std::lock_guard lk(m->mutex);
            // A request still waiting is replaced; its operation completes with this one.
            m->job = Impl::Job{std::move(input), m->settings.agent, seq, m->epoch, full || (m->job && m->job->full)};
        }
        m->wake.notify_one();
    }
    return op;
}

void NavWorld::configure(const NavSettings& settings) {
    // Tiles built for another agent do not fit: the next request builds whole.
    if (!(settings.agent == m->settings.agent)) {
        m->needFresh = true;
        m->hasLatest = false;
    }
    m->settings = settings;
}

const NavSettings& NavWorld::settings() const { return m->settings; }

void NavWorld::setSynchronous(bool synchronous) { m->synchronous = synchronous || !kWorkerThread; }
bool NavWorld::synchronous() const { return m->synchronous; }

void NavWorld::update(float dt) {
    Impl& s = *m;
    // 1. a finished rebuild goes in
    if (s.synchronous) s.waitIdle();
    // The taken list is a member: a fresh deque would allocate every frame.
    std::deque<Impl::Done>& done = s.taken;
    {
        std::lock_guard lk(s.mutex);
        done.swap(s.results);
    }
    for (auto& d : done)
        if (d.epoch == s.epoch) s.apply(d.result);
    done.clear();
    s.completeOps();
    if (!s.crowd) {
        s.meshChanged = false;
        return;
    }

    // 2. agents: join, teleports, settings, requests
    const bool changed = s.meshChanged;
    s.meshChanged = false;
    for (NavMeshAgent* a : s.agents) {
        if (a->m_crowdIndex < 0) {
            s.addToCrowd(*a);
            if (a->m_crowdIndex < 0) continue;
        } else if (a->m_written && (a->transform().position() - a->m_writtenPosition).sqrLength() > 1e-10f) {
            s.place(*a, a->transform().position());
        }
        s.syncParams(*a);
        // After a rebuild every walker plans again: a way may have opened or closed.
        if (changed && a->m_mode == NavMeshAgent::Mode::Destination && !a->m_arrived) a->m_requestDirty = true;
        if (a->m_requestDirty) s.applyRequest(*a);
    }

    // 3. the crowd
    s.before.clear();
    for (NavMeshAgent* a : s.agents) {
        const dtCrowdAgent* ag = s.crowdAgent(*a);
        s.before.push_back(ag ? Vec3{ag->npos[0], ag->npos[1], ag->npos[2]} : Vec3{});
    }
    if (dt > 0) {
        s.crowd->update(dt, nullptr);
        s.dtHint = dt;
    }

    // 4. arrivals, agents lost by a rebuild, positions
    for (size_t i = 0; i < s.agents.size(); ++i) {
        NavMeshAgent* a = s.agents[i];
        const dtCrowdAgent* ag = s.crowdAgent(*a);
        if (!ag) continue;
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // Its polygon went away and nothing was near: put it at the nearest mesh point.
            const Vec3 p{ag->npos[0], ag->npos[1], ag->npos[2]};
            s.place(*a, p);
            continue;
        }
        // A step that ends a hair across a tile's edge can end in the crack between the tiles'
        // polygons (their corners are rounded apart); Detour then moves the agent to the nearest
        // wall of its polygon, however far, or leaves it where it was. And a steered agent
        // pushed into a corner stays on it. Only a rebuild moves an agent farther than it walks
        // in a step: such a step, and a steered one that went nowhere, is taken again.
        const Vec3 was = s.before[i], now{ag->npos[0], ag->npos[1], ag->npos[2]};
        const Vec3 step = Vec3{ag->vel[0], ag->vel[1], ag->vel[2]} * std::max(dt, 0.0f);
        // (A push apart from another agent that would be more than the margin is left out.)
        const float reach = ag->params.maxSpeed * std::max(dt, 0.0f) * 1.5f + 0.02f;
        const bool jumped = !changed && (now - was).sqrLength() > reach * reach;
        const bool stuck =
            a->m_mode == NavMeshAgent::Mode::Velocity && step.sqrLength() > 1e-6f && (now - was).sqrLength() < 1e-12f;
        if (jumped || stuck) {
            s.retakeStep(*a, was, step, stuck);
            continue;
        }
        s.checkArrival(*a, dt);
        s.writeBack(*a);
    }
}

void NavWorld::reset() {
    Impl& s = *m;
    {
        std::lock_guard lk(s.mutex);
        ++s.epoch;
        s.job.reset();
    }
    s.waitIdle();
    {
        std::lock_guard lk(s.mutex);
        s.results.clear();
        s.taken.clear();
    }
    s.builder.clear();
    s.destroyMesh();
    for (NavMeshAgent* a : s.agents) a->m_written = false;
    for (auto& [seq, op] : s.ops) op.fail("navigation was reset");
    for (AsyncOp& op : s.readyOps) op.fail("navigation was reset");
    s.ops.clear();
    s.readyOps.clear();
    s.applied.clear();
    s.hasLatest = false;
    s.latestSeq = s.appliedSeq = s.nextSeq - 1;
    s.needFresh = false;
    s.meshChanged = false;
    s.warnedFull = false;
    s.asBuiltNow = false;
    s.lastBaked = false;
    // The agents still enabled take their slots again as they join the next crowd.
    s.areaMaskCount = 1;
    s.warnedMasks = false;
}

bool NavWorld::hasMesh() const { return m->mesh != nullptr; }

bool NavWorld::samplePosition(const Vec3& p, float maxDistance, Vec3& out, int areaMask) const {
    if (!(maxDistance >= 0)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    float pt[3];
    dtQueryFilter filter = m->filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    if (!m->nearest(p, ext, ref, pt, &filter)) return false;
    const Vec3 q{pt[0], pt[1], pt[2]};
    if (Vec3::distance(p, q) > maxDistance + 1e-4f) return false;
    out = q;
    return true;
}

bool NavWorld::isWalkable(const Vec3& p) const { return areaAt(p) >= 0; }

int NavWorld::areaAt(const Vec3& p) const {
    if (!m->query) return -1;
    const float c[3] = {p.x, p.y, p.z};
    float pt[3];
    dtPolyRef ref = 0;
    bool over = false;
    const float over3[3] = {0.1f, m->settings.agent.height, 0.1f};
    if (dtStatusFailed(m->query->findNearestPoly(c, over3, &m->filter, &ref, pt, &over)) || !ref) return -1;
    // On an edge shared by two polygons neither may count as under the point: allow 1 cm.
    if (!over && dtSqr(pt[0] - p.x) + dtSqr(pt[2] - p.z) > 1e-4f) return -1;
    unsigned char area = 0;
    if (dtStatusFailed(m->mesh->getPolyArea(ref, &area))) return -1;
    return area;
}

float NavWorld::pathLength(const Vec3& a, const Vec3& b, int areaMask) const {
    if (!m->query) return -1;
    const float ext[3] = {0.5f, 1.0f, 0.5f};
    dtQueryFilter filter = m->filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    dtPolyRef ra, rb;
    float pa[3], pb[3];
    if (!m->nearest(a, ext, ra, pa, &filter) || !m->nearest(b, ext, rb, pb, &filter)) return -1;
    constexpr int kMaxPath = 1024;
    std::vector<dtPolyRef> path(kMaxPath);
    int n = 0;
    const dtStatus st = m->query->findPath(ra, rb, pa, pb, &filter, path.data(), &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0 || path[n - 1] != rb) return -1;
    std::vector<float> pts(kMaxPath * 3);
    int np = 0;
    if (dtStatusFailed(m->query->findStraightPath(pa, pb, path.data(), n, pts.data(), nullptr, nullptr, &np, kMaxPath)))
        return -1;
    float d = 0;
    for (int i = 1; i < np; ++i) d += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
    return d;
}

bool NavWorld::steerPoint(const Vec3& from, const Vec3& to, Vec3& out, int areaMask) const {
    if (!m->query) return false;
    const float ext[3] = {0.5f, 1.0f, 0.5f};
    dtQueryFilter filter = m->filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    dtPolyRef ra, rb;
    float pa[3], pb[3];
    if (!m->nearest(from, ext, ra, pa, &filter) || !m->nearest(to, navdetail::kDestinationExtents, rb, pb, &filter))
        return false;
    constexpr int kMaxPath = 256;
    dtPolyRef path[kMaxPath];
    int n = 0;
    if (dtStatusFailed(m->query->findPath(ra, rb, pa, pb, &filter, path, &n, kMaxPath)) || n == 0) return false;
    // A partial path ends at the reachable point nearest the goal: head there.
    float end[3] = {pb[0], pb[1], pb[2]};
    if (path[n - 1] != rb) m->query->closestPointOnPoly(path[n - 1], pb, end, nullptr);
    constexpr int kCorners = 3;
    float pts[kCorners * 3];
    int np = 0;
    if (dtStatusFailed(m->query->findStraightPath(pa, end, path, n, pts, nullptr, nullptr, &np, kCorners)) || np < 2)
        return false;
    out = {pts[3], pts[4], pts[5]};
    return true;
}

bool NavWorld::rebuildPending() const {
    if (m->latestSeq > m->appliedSeq) return true;
    std::lock_guard lk(m->mutex);
    return !m->results.empty();
}

void NavWorld::waitForWorker() { m->waitIdle(); }
double NavWorld::lastBuildMs() const { return m->lastBuildMs; }
double NavWorld::lastSwapMs() const { return m->lastSwapMs; }
int NavWorld::lastBuildTiles() const { return m->lastBuildTiles; }
bool NavWorld::lastBuildBaked() const { return m->lastBaked; }
uint64_t NavWorld::buildCount() const { return m->buildCount; }
uint64_t NavWorld::planCount() const { return m->planCount; }
int NavWorld::tileCount() const { return m->tiles; }
int NavWorld::agentCount() const { return static_cast<int>(m->agents.size()); }

}  // namespace engine
