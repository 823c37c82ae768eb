#include "engine/nav/NavBuilder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/nav/NavRaster.h"

namespace engine::navdetail {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kCs = nav::kCellSize;
constexpr float kCh = nav::kCellHeight;
// Agent in cells: height and radius rounded up, climb rounded down (as Recast wants them).
const int kWalkableHeight = static_cast<int>(std::ceil(nav::kAgentHeight / kCh - 1e-3f));
const int kWalkableClimb = static_cast<int>(std::floor(nav::kAgentClimb / kCh + 1e-3f));
const int kWalkableRadius = static_cast<int>(std::ceil(nav::kAgentRadius / kCs - 1e-3f));
const int kBorder = kWalkableRadius + 3;
constexpr int kMinRegionArea = 8 * 8;
constexpr int kMergeRegionArea = 20 * 20;
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMaxEdgeLen = static_cast<int>(12.0f / kCs);
constexpr int kVertsPerPoly = 6;
// How far below or above a floor cell an area box may end and still mark it.
constexpr float kAreaTolerance = 2 * kCh;

struct Ctx : rcContext {
    Ctx() : rcContext(false) {}
};

struct RcDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcDeleter>;

int64_t tileKey(int tx, int tz) { return (static_cast<int64_t>(tx) << 32) ^ static_cast<uint32_t>(tz); }

bool overlaps(const PreparedBox& b, const float* mn, const float* mx) {
    return b.bmin[0] <= mx[0] && b.bmax[0] >= mn[0] && b.bmin[2] <= mx[2] && b.bmax[2] >= mn[2] && b.bmin[1] <= mx[1] &&
           b.bmax[1] >= mn[1];
}

struct TileJob {
    int tx, tz;
    float bmin[3], bmax[3];  ///< heightfield bounds (tile plus border)
    std::vector<int> sources, areas;
};

/// Builds one tile. Returns false with `error` on failure; `data` stays null for an empty tile.
bool buildTile(rcContext* ctx, const Grid& g, const TileJob& job, const std::vector<PreparedBox>& sources,
               const std::vector<PreparedBox>& areas, unsigned char*& data, int& size, std::string& error) {
    data = nullptr;
    size = 0;
    const int side = nav::kTileCells + 2 * kBorder;
    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(ctx, *hf, side, side, job.bmin, job.bmax, kCs, kCh))
        return error = "out of memory (heightfield)", false;
    // A bottom face with nothing under it (the floor's) is no ceiling for anything: left out.
    float lowest = job.bmax[1];
    for (int i : job.sources) lowest = std::min(lowest, sources[i].bmin[1]);
    for (int i : job.sources) rasterizeBox(ctx, *hf, sources[i], kWalkableClimb, sources[i].bmin[1] > lowest + kCh);
    rcFilterLowHangingWalkableObstacles(ctx, kWalkableClimb, *hf);
    rcFilterLedgeSpans(ctx, kWalkableHeight, kWalkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(ctx, kWalkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(ctx, kWalkableHeight, kWalkableClimb, *hf, *chf))
        return error = "out of memory (compact heightfield)", false;
    hf.reset();
    if (chf->spanCount == 0) return true;
    // Recast draws a box's faces, not its inside: a floor inside an upright box (under a
    // cupboard) is cut, up to just under the box's own top.
    for (int i : job.sources) {
        const PreparedBox& b = sources[i];
        if (b.upright) markBox(ctx, *chf, b, b.bottom - kAreaTolerance, b.top - kAreaTolerance, RC_NULL_AREA);
    }
    // Not-walkable boxes cut before the erosion, so agents keep their radius away from them.
    for (int i : job.areas)
        if (areas[i].area == nav::kAreaNotWalkable)
            markBox(ctx, *chf, areas[i], areas[i].bmin[1] - kAreaTolerance, areas[i].bmax[1] + kAreaTolerance,
                    RC_NULL_AREA);
    if (!rcErodeWalkableArea(ctx, kWalkableRadius, *chf)) return error = "erosion failed", false;
    // In ascending id (the list is sorted so): where boxes overlap the higher id is marked last.
    for (int i : job.areas)
        if (areas[i].area != nav::kAreaNotWalkable)
            markBox(ctx, *chf, areas[i], areas[i].bmin[1] - kAreaTolerance, areas[i].bmax[1] + kAreaTolerance,
                    static_cast<unsigned char>(areas[i].area));

    // Watershed regions: they follow area boundaries (this Recast's layer regions do not).
    if (!rcBuildDistanceField(ctx, *chf) || !rcBuildRegions(ctx, *chf, kBorder, kMinRegionArea, kMergeRegionArea))
        return error = "regions failed", false;
    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(ctx, *chf, kMaxSimplificationError, kMaxEdgeLen, *cset, RC_CONTOUR_TESS_WALL_EDGES))
        return error = "contours failed", false;
    if (cset->nconts == 0) return true;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(ctx, *cset, kVertsPerPoly, *pmesh)) return error = "polygon mesh failed", false;
    if (pmesh->npolys == 0) return true;
    if (pmesh->npolys > (1 << g.polyBits) || pmesh->nverts >= 0xffff)
        return error = "a tile has too many polygons (" + std::to_string(pmesh->npolys) + ")", false;
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Every source is a box, so every surface is flat: the polygons' own corners describe the
    // height exactly and the detail mesh needs no extra samples.
    if (!dmesh || !rcBuildPolyMeshDetail(ctx, *pmesh, *chf, kCs * 6, kCh, *dmesh))
        return error = "detail mesh failed", false;
    chf.reset();
    cset.reset();

    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = nav::kAreaWalkable;
        pmesh->flags[i] = 1;
    }
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = nav::kAgentHeight;
    p.walkableRadius = nav::kAgentRadius;
    p.walkableClimb = nav::kAgentClimb;
    p.tileX = job.tx;
    p.tileY = job.tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = kCs;
    p.ch = kCh;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &data, &size)) return error = "tile data failed", false;
    return true;
}

bool makeGrid(const NavBuildInput& in, Grid& g, std::string& error) {
    const Vec3 c = in.boundsCenter, s = in.boundsSize;
    if (!(s.x > 0 && s.y > 0 && s.z > 0) || !std::isfinite(s.x + s.y + s.z + c.x + c.y + c.z))
        return error = "the bounds are empty or not finite", false;
    g.tileWorld = nav::kTileCells * kCs;
    g.orig[0] = std::floor((c.x - s.x * 0.5f) / g.tileWorld) * g.tileWorld;
    g.orig[1] = std::floor((c.y - s.y * 0.5f) / kCh) * kCh;
    g.orig[2] = std::floor((c.z - s.z * 0.5f) / g.tileWorld) * g.tileWorld;
    g.maxY = c.y + s.y * 0.5f;
    g.tilesX = std::max(1, static_cast<int>(std::ceil((c.x + s.x * 0.5f - g.orig[0]) / g.tileWorld)));
    g.tilesZ = std::max(1, static_cast<int>(std::ceil((c.z + s.z * 0.5f - g.orig[2]) / g.tileWorld)));
    if ((g.maxY - g.orig[1]) / kCh > RC_SPAN_MAX_HEIGHT - 2 * kWalkableHeight)
        return error = "the bounds are too tall (" + std::to_string(s.y) + " m)", false;
    const double tiles = static_cast<double>(g.tilesX) * g.tilesZ;
    if (tiles > (1 << 14))
        return error = "the bounds are too large (" + std::to_string(static_cast<int64_t>(tiles)) + " tiles)", false;
    g.tileBits = std::max(1, static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tiles)))));
    g.polyBits = 22 - g.tileBits;
    return true;
}

}  // namespace

TileData& TileData::operator=(TileData&& o) noexcept {
    if (this != &o) {
        if (m_data) dtFree(m_data);
        m_tx = o.m_tx, m_tz = o.m_tz, m_data = o.m_data, m_size = o.m_size;
        o.m_data = nullptr;
    }
    return *this;
}

TileData::~TileData() {
    if (m_data) dtFree(m_data);
}

void NavBuilder::clear() {
    m_hasGrid = false;
    m_tiles.clear();
}

BuildResult NavBuilder::build(const NavBuildInput& input, bool full) {
    const auto t0 = Clock::now();
    BuildResult r;
    Grid g;
    if (!makeGrid(input, g, r.error)) return r;
    r.grid = g;
    r.fresh = full || !m_hasGrid || !(g == m_grid);
    const float gmin[3] = {g.orig[0], g.orig[1], g.orig[2]};
    const float gmax[3] = {g.orig[0] + g.tilesX * g.tileWorld, g.maxY, g.orig[2] + g.tilesZ * g.tileWorld};

    // The boxes that reach into the bounds; the area boxes in ascending id, as they are marked.
    std::vector<PreparedBox> sources, areas;
    std::vector<int> sourceIndex, areaIndex;
    float umin[3] = {gmax[0], gmax[1], gmax[2]}, umax[3] = {gmin[0], gmin[1], gmin[2]};
    for (size_t i = 0; i < input.meshes.size(); ++i) {
        const auto& m = input.meshes[i];
        PreparedBox b;
        if (!prepareBox(m.center, m.halfExtents, m.rotation, b) || !overlaps(b, gmin, gmax)) continue;
        for (int j = 0; j < 3; ++j) umin[j] = std::min(umin[j], b.bmin[j]), umax[j] = std::max(umax[j], b.bmax[j]);
        sources.push_back(b);
        sourceIndex.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < input.modifiers.size(); ++i) {
        const auto& m = input.modifiers[i];
        if (m.area < 0 || m.area > nav::kMaxArea || m.area == nav::kAreaWalkable) continue;
        areaIndex.push_back(static_cast<int>(i));
    }
    std::stable_sort(areaIndex.begin(), areaIndex.end(),
                     [&](int a, int b) { return input.modifiers[a].area < input.modifiers[b].area; });
    std::erase_if(areaIndex, [&](int i) {
        const auto& m = input.modifiers[i];
        PreparedBox b;
        if (!prepareBox(m.center, m.halfExtents, m.rotation, b) || !overlaps(b, gmin, gmax)) return true;
        b.area = m.area;
        areas.push_back(b);
        return false;
    });

    // The tiles the sources cover (clipped to the bounds); each gets the boxes reaching its
    // heightfield (the tile and its border).
    std::vector<TileJob> jobs;
    int tx0 = 0, tx1 = -1, tz0 = 0, tz1 = -1;
    if (!sources.empty()) {
        tx0 = std::max(0, static_cast<int>(std::floor((umin[0] - g.orig[0]) / g.tileWorld)));
        tx1 = std::min(g.tilesX - 1, static_cast<int>(std::floor((umax[0] - g.orig[0]) / g.tileWorld)));
        tz0 = std::max(0, static_cast<int>(std::floor((umin[2] - g.orig[2]) / g.tileWorld)));
        tz1 = std::min(g.tilesZ - 1, static_cast<int>(std::floor((umax[2] - g.orig[2]) / g.tileWorld)));
    }
    const int nx = std::max(0, tx1 - tx0 + 1), nz = std::max(0, tz1 - tz0 + 1);
    jobs.resize(static_cast<size_t>(nx) * nz);
    const float pad = kBorder * kCs;
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            TileJob& j = jobs[x + z * nx];
            j.tx = tx0 + x, j.tz = tz0 + z;
            j.bmin[0] = g.orig[0] + j.tx * g.tileWorld - pad;
            j.bmin[1] = g.orig[1];
            j.bmin[2] = g.orig[2] + j.tz * g.tileWorld - pad;
            j.bmax[0] = g.orig[0] + (j.tx + 1) * g.tileWorld + pad;
            j.bmax[1] = g.maxY;
            j.bmax[2] = g.orig[2] + (j.tz + 1) * g.tileWorld + pad;
        }
    auto spread = [&](const std::vector<PreparedBox>& boxes, bool isArea) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            const PreparedBox& b = boxes[i];
            const int bx0 =
                std::max(0, static_cast<int>(std::floor((b.bmin[0] - pad - g.orig[0]) / g.tileWorld)) - tx0);
            const int bx1 =
                std::min(nx - 1, static_cast<int>(std::floor((b.bmax[0] + pad - g.orig[0]) / g.tileWorld)) - tx0);
            const int bz0 =
                std::max(0, static_cast<int>(std::floor((b.bmin[2] - pad - g.orig[2]) / g.tileWorld)) - tz0);
            const int bz1 =
                std::min(nz - 1, static_cast<int>(std::floor((b.bmax[2] + pad - g.orig[2]) / g.tileWorld)) - tz0);
            for (int z = bz0; z <= bz1; ++z)
                for (int x = bx0; x <= bx1; ++x) {
                    TileJob& j = jobs[x + z * nx];
                    if (!overlaps(b, j.bmin, j.bmax)) continue;
                    (isArea ? j.areas : j.sources).push_back(static_cast<int>(i));
                }
        }
    };
    spread(sources, false);
    spread(areas, true);

    Ctx ctx;
    std::unordered_map<int64_t, TileState> next;
    next.reserve(jobs.size());
    for (const TileJob& j : jobs) {
        const int64_t key = tileKey(j.tx, j.tz);
        // A tile is built again when the boxes reaching it are not the ones it was built from.
        TileState st;
        st.sources.reserve(j.sources.size());
        for (int i : j.sources) st.sources.push_back(input.meshes[sourceIndex[i]]);
        st.areas.reserve(j.areas.size());
        for (int i : j.areas) st.areas.push_back(input.modifiers[areaIndex[i]]);
        auto old = m_tiles.find(key);
        const bool hadData = !r.fresh && old != m_tiles.end() && old->second.hasData;
        if (!r.fresh && old != m_tiles.end() && old->second.sources == st.sources && old->second.areas == st.areas) {
            next[key] = old->second;  // unchanged: the mesh keeps its tile
            continue;
        }
        unsigned char* data = nullptr;
        int size = 0;
        if (!j.sources.empty()) {
            if (!buildTile(&ctx, g, j, sources, areas, data, size, r.error)) {
                r.error = "tile " + std::to_string(j.tx) + "," + std::to_string(j.tz) + ": " + r.error;
                r.tiles.clear();
                return r;
            }
            ++r.tilesBuilt;
        }
        st.hasData = data != nullptr;
        next[key] = std::move(st);
        if (data || hadData) r.tiles.emplace_back(j.tx, j.tz, data, size);
    }
    // Tiles that no source reaches any more (in a fixed order: runs must match).
    if (!r.fresh) {
        std::vector<int64_t> gone;
        for (const auto& [key, st] : m_tiles)
            if (st.hasData && next.find(key) == next.end()) gone.push_back(key);
        std::sort(gone.begin(), gone.end());
        for (int64_t key : gone)
            r.tiles.emplace_back(static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffff), nullptr, 0);
    }

    m_tiles = std::move(next);
    m_grid = g;
    m_hasGrid = true;
    r.ok = true;
    r.buildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return r;
}

}  // namespace engine::navdetail
