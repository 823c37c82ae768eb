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
#include <limits>
#include <memory>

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
constexpr float kWalkableSlopeCos = 0.70710678f;  // 45 degrees
constexpr int kMinRegionArea = 8 * 8;
constexpr int kMergeRegionArea = 20 * 20;
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMaxEdgeLen = static_cast<int>(12.0f / kCs);
constexpr int kVertsPerPoly = 6;
// How far below or above a floor cell an area box may end and still mark it.
constexpr float kAreaTolerance = 2 * kCh;
// Changes to the build that make old tiles differ from new ones.
constexpr uint64_t kBuildVersion = 3;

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

/// A box ready for column tests: its axes in world space and its world bounds.
struct Box {
    float c[3];
    float axis[3][3];  ///< local x, y, z in world space
    float up[3];       ///< world up in local coordinates (= axis[i].y)
    float h[3];        ///< half extents
    float hr[3];       ///< half extents used for rasterising (thin horizontal sides widened)
    float bmin[3], bmax[3];
    int area = 0;
};

Box prepare(const Vec3& center, const Vec3& half, Quat q, bool widenThin) {
    float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(l > 1e-6f) || !std::isfinite(l))
        q = Quat{};
    else
        q = {q.x / l, q.y / l, q.z / l, q.w / l};
    Box b;
    b.c[0] = center.x, b.c[1] = center.y, b.c[2] = center.z;
    const Vec3 ax[3] = {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})};
    const float h[3] = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    for (int i = 0; i < 3; ++i) {
        b.axis[i][0] = ax[i].x, b.axis[i][1] = ax[i].y, b.axis[i][2] = ax[i].z;
        b.up[i] = ax[i].y;
        b.h[i] = h[i];
        // A side thinner than a cell could fall between cell centres and vanish: make every
        // mostly horizontal side at least a cell across, so each box covers some cell centre.
        b.hr[i] = widenThin && std::fabs(b.up[i]) < 0.5f ? std::max(h[i], 0.5f * kCs + 1e-3f) : h[i];
    }
    for (int j = 0; j < 3; ++j) {
        float e = 0;
        for (int i = 0; i < 3; ++i) e += std::fabs(b.axis[i][j]) * b.hr[i];
        b.bmin[j] = b.c[j] - e;
        b.bmax[j] = b.c[j] + e;
    }
    return b;
}

/// Where the vertical line through (x, z) is inside the box (half extents `h`): [ymin, ymax],
/// and the up component of the normal of the face it leaves through at the top.
bool columnInterval(const Box& b, const float* h, float x, float z, float& ymin, float& ymax, float& topNy) {
    const float p[3] = {x - b.c[0], -b.c[1], z - b.c[2]};
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int exitAxis = -1;
    for (int i = 0; i < 3; ++i) {
        const float o = p[0] * b.axis[i][0] + p[1] * b.axis[i][1] + p[2] * b.axis[i][2];
        const float d = b.up[i];
        if (std::fabs(d) < 1e-6f) {
            if (std::fabs(o) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o) / d, t2 = (h[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) {
            tmax = t2;
            exitAxis = i;
        }
        if (tmin > tmax) return false;
    }
    if (exitAxis < 0) return false;
    ymin = tmin;
    ymax = tmax;
    topNy = std::fabs(b.up[exitAxis]);
    return true;
}

bool overlaps(const Box& b, const float* mn, const float* mx) {
    return b.bmin[0] <= mx[0] && b.bmax[0] >= mn[0] && b.bmin[2] <= mx[2] && b.bmax[2] >= mn[2] && b.bmin[1] <= mx[1] &&
           b.bmax[1] >= mn[1];
}

int64_t tileKey(int tx, int tz) { return (static_cast<int64_t>(tx) << 32) ^ static_cast<uint32_t>(tz); }

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

void hashSource(Hasher& hs, const NavSourceBox& s) {
    const float f[10] = {s.center.x,      s.center.y,   s.center.z,   s.halfExtents.x, s.halfExtents.y,
                         s.halfExtents.z, s.rotation.x, s.rotation.y, s.rotation.z,    s.rotation.w};
    hs.bytes(f, sizeof f);
}
void hashArea(Hasher& hs, const NavAreaBox& s) {
    const float f[10] = {s.center.x,      s.center.y,   s.center.z,   s.halfExtents.x, s.halfExtents.y,
                         s.halfExtents.z, s.rotation.x, s.rotation.y, s.rotation.z,    s.rotation.w};
    hs.bytes(f, sizeof f);
    hs.value(s.area);
}

struct TileJob {
    int tx, tz;
    float bmin[3], bmax[3];  ///< heightfield bounds (tile plus border)
    std::vector<int> sources, areas;
};

void rasterize(rcContext* ctx, rcHeightfield& hf, const Box& b, const Grid& g) {
    const int w = hf.width, hgt = hf.height;
    int x0 = static_cast<int>(std::floor((b.bmin[0] - hf.bmin[0]) / kCs));
    int x1 = static_cast<int>(std::floor((b.bmax[0] - hf.bmin[0]) / kCs));
    int z0 = static_cast<int>(std::floor((b.bmin[2] - hf.bmin[2]) / kCs));
    int z1 = static_cast<int>(std::floor((b.bmax[2] - hf.bmin[2]) / kCs));
    x0 = std::max(x0, 0), z0 = std::max(z0, 0), x1 = std::min(x1, w - 1), z1 = std::min(z1, hgt - 1);
    const float top = (g.maxY - g.orig[1]) / kCh;
    for (int z = z0; z <= z1; ++z) {
        const float cz = hf.bmin[2] + (z + 0.5f) * kCs;
        for (int x = x0; x <= x1; ++x) {
            const float cx = hf.bmin[0] + (x + 0.5f) * kCs;
            float ymin, ymax, ny;
            if (!columnInterval(b, b.hr, cx, cz, ymin, ymax, ny)) continue;
            float f0 = (ymin - g.orig[1]) / kCh, f1 = (ymax - g.orig[1]) / kCh;
            if (f1 < 0 || f0 > top) continue;
            unsigned char area = ny >= kWalkableSlopeCos ? RC_WALKABLE_AREA : RC_NULL_AREA;
            if (f1 > top) {
                f1 = top;
                area = RC_NULL_AREA;  // cut off by the bounds: not a floor
            }
            int s0 = std::clamp(static_cast<int>(std::floor(f0 + 1e-3f)), 0, RC_SPAN_MAX_HEIGHT - 1);
            int s1 = std::clamp(static_cast<int>(std::ceil(f1 - 1e-3f)), 0, RC_SPAN_MAX_HEIGHT);
            if (s1 <= s0) s1 = s0 + 1;
            rcAddSpan(ctx, hf, x, z, static_cast<unsigned short>(s0), static_cast<unsigned short>(s1), area,
                      kWalkableClimb);
        }
    }
}

/// Marks the walkable spans inside `b` (only `notWalkable`: removes them; else: the higher id wins).
void markArea(rcCompactHeightfield& chf, const Box& b, bool notWalkable) {
    int x0 = static_cast<int>(std::floor((b.bmin[0] - chf.bmin[0]) / kCs));
    int x1 = static_cast<int>(std::floor((b.bmax[0] - chf.bmin[0]) / kCs));
    int z0 = static_cast<int>(std::floor((b.bmin[2] - chf.bmin[2]) / kCs));
    int z1 = static_cast<int>(std::floor((b.bmax[2] - chf.bmin[2]) / kCs));
    x0 = std::max(x0, 0), z0 = std::max(z0, 0), x1 = std::min(x1, chf.width - 1), z1 = std::min(z1, chf.height - 1);
    const unsigned char id = static_cast<unsigned char>(b.area);
    for (int z = z0; z <= z1; ++z) {
        const float cz = chf.bmin[2] + (z + 0.5f) * kCs;
        for (int x = x0; x <= x1; ++x) {
            const float cx = chf.bmin[0] + (x + 0.5f) * kCs;
            float ymin, ymax, ny;
            if (!columnInterval(b, b.h, cx, cz, ymin, ymax, ny)) continue;
            const rcCompactCell& c = chf.cells[x + z * chf.width];
            for (int i = static_cast<int>(c.index), n = static_cast<int>(c.index + c.count); i < n; ++i) {
                unsigned char& a = chf.areas[i];
                if (a == RC_NULL_AREA) continue;
                const float y = chf.bmin[1] + chf.spans[i].y * kCh;
                if (y < ymin - kAreaTolerance || y > ymax + kAreaTolerance) continue;
                if (notWalkable) {
                    a = RC_NULL_AREA;
                } else {
                    const int current = a == RC_WALKABLE_AREA ? 0 : a;
                    if (id > current) a = id;
                }
            }
        }
    }
}

/// Builds one tile. Returns false with `error` on failure; `data` stays null for an empty tile.
bool buildTile(rcContext* ctx, const Grid& g, const TileJob& job, const std::vector<Box>& sources,
               const std::vector<Box>& areas, unsigned char*& data, int& size, std::string& error) {
    data = nullptr;
    size = 0;
    const int side = nav::kTileCells + 2 * kBorder;
    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(ctx, *hf, side, side, job.bmin, job.bmax, kCs, kCh))
        return error = "out of memory (heightfield)", false;
    for (int i : job.sources) rasterize(ctx, *hf, sources[i], g);
    rcFilterLowHangingWalkableObstacles(ctx, kWalkableClimb, *hf);
    rcFilterLedgeSpans(ctx, kWalkableHeight, kWalkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(ctx, kWalkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(ctx, kWalkableHeight, kWalkableClimb, *hf, *chf))
        return error = "out of memory (compact heightfield)", false;
    hf.reset();
    if (chf->spanCount == 0) return true;
    // Not-walkable boxes cut before the erosion, so agents keep their radius away from them.
    for (int i : job.areas)
        if (areas[i].area == nav::kAreaNotWalkable) markArea(*chf, areas[i], true);
    if (!rcErodeWalkableArea(ctx, kWalkableRadius, *chf)) return error = "erosion failed", false;
    for (int i : job.areas)
        if (areas[i].area != nav::kAreaNotWalkable && areas[i].area != nav::kAreaWalkable)
            markArea(*chf, areas[i], false);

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

    // The boxes that reach into the bounds.
    std::vector<Box> sources, areas;
    std::vector<int> sourceIndex, areaIndex;
    float umin[3] = {gmax[0], gmax[1], gmax[2]}, umax[3] = {gmin[0], gmin[1], gmin[2]};
    for (size_t i = 0; i < input.meshes.size(); ++i) {
        const auto& m = input.meshes[i];
        Box b = prepare(m.center, m.halfExtents, m.rotation, true);
        if (!std::isfinite(b.bmin[0] + b.bmin[1] + b.bmin[2] + b.bmax[0] + b.bmax[1] + b.bmax[2])) continue;
        if (!overlaps(b, gmin, gmax)) continue;
        for (int j = 0; j < 3; ++j) umin[j] = std::min(umin[j], b.bmin[j]), umax[j] = std::max(umax[j], b.bmax[j]);
        sources.push_back(b);
        sourceIndex.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < input.modifiers.size(); ++i) {
        const auto& m = input.modifiers[i];
        if (m.area < 0 || m.area > nav::kMaxArea || m.area == nav::kAreaWalkable) continue;
        Box b = prepare(m.center, m.halfExtents, m.rotation, false);
        b.area = m.area;
        if (!std::isfinite(b.bmin[0] + b.bmin[1] + b.bmin[2] + b.bmax[0] + b.bmax[1] + b.bmax[2])) continue;
        if (!overlaps(b, gmin, gmax)) continue;
        areas.push_back(b);
        areaIndex.push_back(static_cast<int>(i));
    }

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
    auto spread = [&](const std::vector<Box>& boxes, bool isArea) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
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
        TileState st;
        if (!j.sources.empty()) {
            Hasher hs;
            hs.value(kBuildVersion);
            hs.value(j.tx);
            hs.value(j.tz);
            for (int i : j.sources) hashSource(hs, input.meshes[sourceIndex[i]]);
            hs.value(-1);
            for (int i : j.areas) hashArea(hs, input.modifiers[areaIndex[i]]);
            st.signature = hs.h;
        }
        auto old = m_tiles.find(key);
        const bool hadData = !r.fresh && old != m_tiles.end() && old->second.hasData;
        if (!r.fresh && old != m_tiles.end() && old->second.signature == st.signature) {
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
        next[key] = st;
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
