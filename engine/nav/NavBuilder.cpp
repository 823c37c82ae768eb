#include "engine/nav/NavBuilder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/nav/NavRaster.h"
#include "engine/nav/NavTileLayers.h"

namespace engine::navdetail {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kCs = nav::kCellSize;
constexpr float kCh = nav::kCellHeight;
constexpr float kMaxSimplificationError = 1.3f;

int64_t tileKey(int tx, int tz) { return (static_cast<int64_t>(tx) << 32) ^ static_cast<uint32_t>(tz); }

bool overlaps(const PreparedBox& b, const float* mn, const float* mx) {
    return b.bmin[0] <= mx[0] && b.bmax[0] >= mn[0] && b.bmin[2] <= mx[2] && b.bmax[2] >= mn[2] && b.bmin[1] <= mx[1] &&
           b.bmax[1] >= mn[1];
}

/// The layers are kept as they are: Debian's Recast comes without the FastLZ the tile cache is
/// usually given, and the few tiles of a room need no packing.
struct PassThrough : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed, const int maxSize,
                      int* compressedSize) override {
        if (bufferSize > maxSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, bufferSize);
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, compressedSize);
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

/// Our area ids on the polygons (Recast's walkable id is our 0), and the area's bit as the
/// polygon's flags, which the agents' filters include by their area masks.
struct AreaIds : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = nav::kAreaWalkable;
            polyFlags[i] = static_cast<unsigned short>(nav::areaBit(polyAreas[i]));
        }
    }
};

/// The tile a world coordinate falls in along one axis, kept to [lo, hi] before it becomes an
/// integer: a box far outside the grid must not overflow the conversion.
int tileOf(float world, float orig, float tileWorld, int lo, int hi) {
    const float t = std::floor((world - orig) / tileWorld);
    if (!(t >= static_cast<float>(lo))) return lo;  // NaN too
    if (t > static_cast<float>(hi)) return hi;
    return static_cast<int>(t);
}

/// Empty when `b`, which reaches into the grid, stays within a tile of it; else what is wrong.
/// A piece that stretches far past the mesh (furniture scaled a millionfold) is no room's.
std::string beyondReach(const PreparedBox& b, const float gmin[3], const float gmax[3], float tileWorld,
                        const char* what) {
    for (int j = 0; j < 3; j += 2)
        if (b.bmin[j] < gmin[j] - tileWorld || b.bmax[j] > gmax[j] + tileWorld) {
            char span[160];
            std::snprintf(span, sizeof span, "%s %.1f to %.1f m; the mesh reaches %.1f to %.1f m", j == 0 ? "x" : "z",
                          static_cast<double>(b.bmin[j]), static_cast<double>(b.bmax[j]), static_cast<double>(gmin[j]),
                          static_cast<double>(gmax[j]));
            return std::string(what) + " stretches beyond the walkable mesh's bounds (" + span + ")";
        }
    return {};
}

bool makeGrid(const NavBuildInput& in, const NavAgentType& agent, Grid& g, std::string& error) {
    const Vec3 c = in.boundsCenter, s = in.boundsSize;
    if (!(s.x > 0 && s.y > 0 && s.z > 0) || !std::isfinite(s.x + s.y + s.z + c.x + c.y + c.z))
        return error = "the bounds are empty or not finite", false;
    if (!(agent.radius > 0 && agent.height > 0 && agent.climb >= 0) ||
        !std::isfinite(agent.radius + agent.height + agent.climb))
        return error = "the agent type is not a size", false;
    g.agent = agent;
    g.cells = AgentCells::of(agent);
    g.tileWorld = nav::kTileCells * kCs;
    g.orig[0] = std::floor((c.x - s.x * 0.5f) / g.tileWorld) * g.tileWorld;
    g.orig[1] = std::floor((c.y - s.y * 0.5f) / kCh) * kCh;
    g.orig[2] = std::floor((c.z - s.z * 0.5f) / g.tileWorld) * g.tileWorld;
    g.maxY = c.y + s.y * 0.5f;
    g.tilesX = std::max(1, static_cast<int>(std::ceil((c.x + s.x * 0.5f - g.orig[0]) / g.tileWorld)));
    g.tilesZ = std::max(1, static_cast<int>(std::ceil((c.z + s.z * 0.5f - g.orig[2]) / g.tileWorld)));
    if ((g.maxY - g.orig[1]) / kCh > RC_SPAN_MAX_HEIGHT - 2 * g.cells.height)
        return error = "the bounds are too tall (" + std::to_string(s.y) + " m)", false;
    const double tiles = static_cast<double>(g.tilesX) * g.tilesZ;
    if (tiles * kMaxLayers > (1 << 14))
        return error = "the bounds are too large (" + std::to_string(static_cast<int64_t>(tiles)) + " tiles)", false;
    g.tileBits = std::max(1, static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tiles) * kMaxLayers))));
    g.polyBits = 22 - g.tileBits;
    return true;
}

}  // namespace

/// The tile cache with the layers of every tile built, and the mesh it builds tiles into. That
/// mesh only ever holds the tile being built: each is copied out and removed again, so the tile
/// cache never links it to neighbours the mesh in use already has.
struct NavBuilder::Cache {
    PassThrough compressor;
    AreaIds areaIds;
    dtTileCacheAlloc alloc;
    dtTileCache* tileCache = nullptr;
    dtNavMesh* scratch = nullptr;

    Cache() = default;
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;
    ~Cache() {
        if (tileCache) dtFreeTileCache(tileCache);
        if (scratch) dtFreeNavMesh(scratch);
    }

    bool init(const Grid& g) {
        dtTileCacheParams tp{};
        std::memcpy(tp.orig, g.orig, sizeof tp.orig);
        tp.cs = kCs;
        tp.ch = kCh;
        tp.width = nav::kTileCells;
        tp.height = nav::kTileCells;
        tp.walkableHeight = g.agent.height;
        tp.walkableRadius = g.agent.radius;
        // The tile cache turns this back into cells by truncating: a hair more keeps the count.
        tp.walkableClimb = (static_cast<float>(g.cells.climb) + 0.01f) * kCh;
        tp.maxSimplificationError = kMaxSimplificationError;
        tp.maxTiles = g.tilesX * g.tilesZ * kMaxLayers;
        tp.maxObstacles = 1;
        tileCache = dtAllocTileCache();
        if (!tileCache || dtStatusFailed(tileCache->init(&tp, &alloc, &compressor, &areaIds))) return false;
        dtNavMeshParams np{};
        std::memcpy(np.orig, g.orig, sizeof np.orig);
        np.tileWidth = g.tileWorld;
        np.tileHeight = g.tileWorld;
        np.maxTiles = kMaxLayers;  // one tile's layers at a time (fewer tile bits than the mesh in use)
        np.maxPolys = 1 << g.polyBits;
        scratch = dtAllocNavMesh();
        return scratch && dtStatusSucceed(scratch->init(&np));
    }

    /// Puts `layers` in place of the tile's layers in the tile cache (none: the tile goes).
    bool replaceLayers(int tx, int tz, std::vector<TileData>& layers) {
        dtCompressedTileRef refs[kMaxLayers];
        const int n = tileCache->getTilesAt(tx, tz, refs, kMaxLayers);
        for (int i = 0; i < n; ++i) tileCache->removeTile(refs[i], nullptr, nullptr);
        for (TileData& l : layers) {
            if (dtStatusFailed(tileCache->addTile(l.data(), l.size(), DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                return false;
            l.release();
        }
        return true;
    }

    /// Builds the tile's mesh tiles from its layers and appends copies of them to `out`; `built`
    /// gets a bit per layer that has polygons.
    bool buildTile(int tx, int tz, int polyBits, std::vector<TileData>& out, unsigned& built, std::string& error) {
        built = 0;
        if (dtStatusFailed(tileCache->buildNavMeshTilesAt(tx, tz, scratch))) return error = "polygons failed", false;
        for (int layer = 0; layer < kMaxLayers; ++layer) {
            const dtMeshTile* t = static_cast<const dtNavMesh*>(scratch)->getTileAt(tx, tz, layer);
            if (!t || !t->header) continue;
            const int polys = t->header->polyCount;
            // Adding the copy links it afresh, so the links the scratch mesh wrote do not matter.
            auto* copy = static_cast<unsigned char*>(dtAlloc(t->dataSize, DT_ALLOC_PERM));
            if (copy) std::memcpy(copy, t->data, t->dataSize);
            const int size = t->dataSize;
            scratch->removeTile(scratch->getTileRefAt(tx, tz, layer), nullptr, nullptr);
            if (!copy) return error = "out of memory (tile copy)", false;
            out.emplace_back(tx, tz, layer, copy, size);
            if (polys > (1 << polyBits))
                return error = "a tile has too many polygons (" + std::to_string(polys) + ")", false;
            built |= 1u << layer;
        }
        return true;
    }
};

TileData& TileData::operator=(TileData&& o) noexcept {
    if (this != &o) {
        if (m_data) dtFree(m_data);
        m_tx = o.m_tx, m_tz = o.m_tz, m_layer = o.m_layer, m_data = o.m_data, m_size = o.m_size;
        o.m_data = nullptr;
    }
    return *this;
}

TileData::~TileData() {
    if (m_data) dtFree(m_data);
}

NavBuilder::NavBuilder() = default;
NavBuilder::~NavBuilder() = default;

void NavBuilder::clear() {
    m_hasGrid = false;
    m_tiles.clear();
    m_cache.reset();
}

/// What a build of an input covers: the grid, the boxes reaching into it, the tiles they cover
/// (each with the boxes reaching it) and the boxes each tile is built from.
struct NavBuilder::Plan {
    Grid grid;
    std::vector<PreparedBox> sources, areas;
    std::vector<TileJob> jobs;
    std::vector<TileState> states;  ///< per job: its boxes (layers not yet known)
};

bool NavBuilder::plan(const NavBuildInput& input, const NavAgentType& agent, Plan& out, std::string& error) {
    Grid& g = out.grid;
    if (!makeGrid(input, agent, g, error)) return false;
    const float gmin[3] = {g.orig[0], g.orig[1], g.orig[2]};
    const float gmax[3] = {g.orig[0] + g.tilesX * g.tileWorld, g.maxY, g.orig[2] + g.tilesZ * g.tileWorld};

    // The boxes that reach into the bounds; the area boxes in ascending id, as they are marked.
    std::vector<PreparedBox>& sources = out.sources;
    std::vector<PreparedBox>& areas = out.areas;
    std::vector<int> sourceIndex, areaIndex;
    float umin[3] = {gmax[0], gmax[1], gmax[2]}, umax[3] = {gmin[0], gmin[1], gmin[2]};
    for (size_t i = 0; i < input.meshes.size(); ++i) {
        const auto& m = input.meshes[i];
        PreparedBox b;
        if (!prepareBox(m.center, m.halfExtents, m.rotation, b) || !overlaps(b, gmin, gmax)) continue;
        if (std::string why = beyondReach(b, gmin, gmax, g.tileWorld, "a walkable source"); !why.empty()) {
            error = why;
            return false;
        }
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
    std::string areaProblem;
    std::erase_if(areaIndex, [&](int i) {
        const auto& m = input.modifiers[i];
        PreparedBox b;
        if (!prepareBox(m.center, m.halfExtents, m.rotation, b) || !overlaps(b, gmin, gmax)) return true;
        if (areaProblem.empty()) areaProblem = beyondReach(b, gmin, gmax, g.tileWorld, "an area box");
        b.area = m.area;
        areas.push_back(b);
        return false;
    });
    if (!areaProblem.empty()) {
        error = areaProblem;
        return false;
    }

    // The tiles the sources cover (clipped to the bounds); each gets the boxes reaching its
    // heightfield (the tile and its border).
    std::vector<TileJob>& jobs = out.jobs;
    int tx0 = 0, tx1 = -1, tz0 = 0, tz1 = -1;
    if (!sources.empty()) {
        tx0 = tileOf(umin[0], g.orig[0], g.tileWorld, 0, g.tilesX - 1);
        tx1 = tileOf(umax[0], g.orig[0], g.tileWorld, 0, g.tilesX - 1);
        tz0 = tileOf(umin[2], g.orig[2], g.tileWorld, 0, g.tilesZ - 1);
        tz1 = tileOf(umax[2], g.orig[2], g.tileWorld, 0, g.tilesZ - 1);
    }
    const int nx = std::max(0, tx1 - tx0 + 1), nz = std::max(0, tz1 - tz0 + 1);
    jobs.resize(static_cast<size_t>(nx) * nz);
    const float pad = static_cast<float>(g.cells.border) * kCs;
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            TileJob& j = jobs[x + z * nx];
            j.agent = g.cells;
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
            const int bx0 = tileOf(b.bmin[0] - pad, g.orig[0], g.tileWorld, tx0, tx0 + nx) - tx0;
            const int bx1 = tileOf(b.bmax[0] + pad, g.orig[0], g.tileWorld, tx0 - 1, tx0 + nx - 1) - tx0;
            const int bz0 = tileOf(b.bmin[2] - pad, g.orig[2], g.tileWorld, tz0, tz0 + nz) - tz0;
            const int bz1 = tileOf(b.bmax[2] + pad, g.orig[2], g.tileWorld, tz0 - 1, tz0 + nz - 1) - tz0;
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

    // A tile is built again when the boxes reaching it are not the ones it was built from.
    out.states.resize(jobs.size());
    for (size_t k = 0; k < jobs.size(); ++k) {
        const TileJob& j = jobs[k];
        TileState& st = out.states[k];
        st.sources.reserve(j.sources.size());
        for (int i : j.sources) st.sources.push_back(input.meshes[sourceIndex[i]]);
        st.areas.reserve(j.areas.size());
        for (int i : j.areas) st.areas.push_back(input.modifiers[areaIndex[i]]);
    }
    return true;
}

BuildResult NavBuilder::build(const NavBuildInput& input, const NavAgentType& agent, bool full) {
    const auto t0 = Clock::now();
    BuildResult r;
    Plan p;
    if (!plan(input, agent, p, r.error)) return r;
    const Grid& g = p.grid;
    r.grid = g;
    r.fresh = full || !m_hasGrid || !(g == m_grid);
    if (r.fresh) {
        clear();
        m_cache = std::make_unique<Cache>();
        if (!m_cache->init(g)) {
            clear();
            r.error = "out of memory (tile cache)";
            return r;
        }
    }
    const std::vector<PreparedBox>& sources = p.sources;
    const std::vector<PreparedBox>& areas = p.areas;
    const std::vector<TileJob>& jobs = p.jobs;

    // A failure leaves the tile cache part way: the next build starts afresh.
    auto fail = [&](const TileJob& j, const std::string& why) {
        r.error = "tile " + std::to_string(j.tx) + "," + std::to_string(j.tz) + ": " + why;
        r.tiles.clear();
        clear();
    };
    std::unordered_map<int64_t, TileState> next;
    next.reserve(jobs.size());
    std::vector<TileData> layers;
    for (size_t k = 0; k < jobs.size(); ++k) {
        const TileJob& j = jobs[k];
        const int64_t key = tileKey(j.tx, j.tz);
        TileState& st = p.states[k];
        auto old = m_tiles.find(key);
        if (old != m_tiles.end() && old->second.sources == st.sources && old->second.areas == st.areas) {
            next[key] = old->second;  // unchanged: the mesh keeps its tile
            continue;
        }
        std::string why;
        layers.clear();
        if (!j.sources.empty() && !buildTileLayers(j, sources, areas, m_cache->compressor, layers, why)) {
            fail(j, why);
            return r;
        }
        if (!m_cache->replaceLayers(j.tx, j.tz, layers)) {
            fail(j, "out of tile cache room");
            return r;
        }
        if (!j.sources.empty()) ++r.tilesBuilt;
        if (!m_cache->buildTile(j.tx, j.tz, g.polyBits, r.tiles, st.layers, why)) {
            fail(j, why);
            return r;
        }
        // Layers the tile had and has no more go from the mesh.
        if (old != m_tiles.end())
            for (int l = 0; l < kMaxLayers; ++l)
                if ((old->second.layers & ~st.layers) >> l & 1u) r.tiles.emplace_back(j.tx, j.tz, l, nullptr, 0);
        next[key] = std::move(st);
    }
    // Tiles that no source reaches any more (in a fixed order: runs must match).
    std::vector<int64_t> gone;
    for (const auto& [key, st] : m_tiles)
        if (next.find(key) == next.end()) gone.push_back(key);
    std::sort(gone.begin(), gone.end());
    for (int64_t key : gone) {
        const int tx = static_cast<int>(key >> 32), tz = static_cast<int>(key & 0xffffffff);
        layers.clear();
        m_cache->replaceLayers(tx, tz, layers);
        for (int l = 0; l < kMaxLayers; ++l)
            if (m_tiles[key].layers >> l & 1u) r.tiles.emplace_back(tx, tz, l, nullptr, 0);
    }

    m_tiles = std::move(next);
    m_grid = g;
    m_hasGrid = true;
    r.ok = true;
    r.buildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return r;
}

}  // namespace engine::navdetail

namespace engine::navdetail {

bool NavBuilder::adopt(const NavBuildInput& input, const NavAgentType& agent, std::vector<TileData> tiles,
                       BuildResult& r) {
    const auto t0 = Clock::now();
    r = BuildResult{};
    Plan p;
    if (!plan(input, agent, p, r.error)) return false;
    // Each tile the mesh holds is one the input covers and reaches with a source, once.
    std::unordered_map<int64_t, size_t> jobOf;
    for (size_t k = 0; k < p.jobs.size(); ++k)
        if (!p.jobs[k].sources.empty()) jobOf[tileKey(p.jobs[k].tx, p.jobs[k].tz)] = k;
    for (const TileData& t : tiles) {
        auto it = jobOf.find(tileKey(t.tx(), t.tz()));
        if (it == jobOf.end() || t.layer() < 0 || t.layer() >= kMaxLayers || !t.data())
            return r.error = "a tile lies outside what the input covers", false;
        unsigned& layers = p.states[it->second].layers;
        if (layers >> t.layer() & 1u) return r.error = "a tile comes twice", false;
        layers |= 1u << t.layer();
    }
    auto cache = std::make_unique<Cache>();
    if (!cache->init(p.grid)) return r.error = "out of memory (tile cache)", false;
    // The tile cache holds no layers of these tiles: a tile built again makes its own anew.
    clear();
    m_cache = std::move(cache);
    for (size_t k = 0; k < p.jobs.size(); ++k) m_tiles[tileKey(p.jobs[k].tx, p.jobs[k].tz)] = std::move(p.states[k]);
    m_grid = p.grid;
    m_hasGrid = true;
    r.grid = p.grid;
    r.fresh = true;
    r.tiles = std::move(tiles);
    r.ok = true;
    r.buildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return true;
}

}  // namespace engine::navdetail
