/*
 * Turns a built navigation mesh, with the agent type and boxes it was built from, into one byte
 * string and back. The writer and the reader walk the same sequence of fields, so a change to one
 * needs the same change in the other and a new kVersion. The reader bounds each count before it
 * allocates for it, and passes every tile to checkMeshTile, which compares the tile's header,
 * sizes and indices with Detour's layout. The caller's bake is replaced only after the last byte
 * has been accounted for.
 */
#include "engine/nav/NavBake.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/nav/NavTileLayers.h"
#include "engine/resources/ByteStream.h"

namespace engine::navdetail {
namespace {

// "SHNB" as the machine writes a 32-bit number: a bake from a machine of the other byte order
// does not read.
constexpr uint32_t kMagic = 0x53484e42u;
// The reader refuses any other value, so bakes already written stop loading when this is raised.
constexpr uint32_t kVersion = 1;
// More than a room ever has: a count above these is a damaged file.
constexpr uint32_t kMostBoxes = 1u << 16;
// The same ceiling as makeGrid puts on a grid's tiles times kMaxLayers.
constexpr uint32_t kMostTiles = 1u << 14;
constexpr int kMostTileBytes = 1 << 24;
// Also keeps the size sums in checkMeshTile within an int: 65536 polygons of 32 bytes come to 2
// MiB.
constexpr int kMostCount = 1 << 16;
constexpr float kFarthest = 1e5f;     ///< metres from the origin
constexpr float kLargestAgent = 100;  ///< metres

/// `n` items of T from `p`.
template <typename T>
std::vector<T> copyOut(const unsigned char* p, size_t n) {
    // T has to be trivially copyable, and the caller must already know that `n` items lie at `p`.
    // An empty vector may have a null data(), which memcpy must not be given, hence the test.
    std::vector<T> out(n);
    if (n > 0) std::memcpy(static_cast<void*>(out.data()), p, n * sizeof(T));
    return out;
}

bool finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

}  // namespace

// Each list is preceded by its count, and each tile's bytes by their length. Areas, tile positions
// and sizes are cast to fixed 32-bit types because the reader takes exactly those.
std::string writeNavBake(const NavAgentType& agent, const NavBuildInput& input, const std::vector<TileBytes>& tiles) {
    ByteWriter w;
    w.put(kMagic);
    w.put(kVersion);
    w.put(agent.radius), w.put(agent.height), w.put(agent.climb);
    w.put(input.boundsCenter), w.put(input.boundsSize);
    w.put(static_cast<uint32_t>(input.meshes.size()));
    for (const NavSourceBox& b : input.meshes) w.put(b.center), w.put(b.halfExtents), w.put(b.rotation);
    w.put(static_cast<uint32_t>(input.modifiers.size()));
    for (const NavAreaBox& b : input.modifiers)
        w.put(b.center), w.put(b.halfExtents), w.put(b.rotation), w.put(static_cast<int32_t>(b.area));
    w.put(static_cast<uint32_t>(tiles.size()));
    for (const TileBytes& t : tiles) {
        w.put(static_cast<int32_t>(t.tx)), w.put(static_cast<int32_t>(t.tz)), w.put(static_cast<int32_t>(t.layer));
        w.put(static_cast<int32_t>(t.size));
        // The tile goes in as it lies in the mesh, links included; checkMeshTile skips over those
        // when the bake is read.
        w.bytes(t.data, static_cast<size_t>(t.size));
    }
    return w.take();
}

bool readNavBake(std::string_view bytes, NavBake& out, std::string& why) {
    ByteReader r(bytes);
    uint32_t magic = 0, version = 0, n = 0;
    // The comma form used throughout assigns the reason to `why` and then returns false.
    if (!r.get(magic) || magic != kMagic) return why = "not a baked mesh", false;
    if (!r.get(version) || version != kVersion)
        return why = "a baked mesh of another version (" + std::to_string(version) + ")", false;
    // Everything is gathered here first: an early return leaves `out` as it was, and the tiles
    // read so far are freed by their TileData.
    NavBake b;
    auto cut = [&] { return why = "the baked mesh is cut short", false; };
    if (!r.get(b.agent.radius) || !r.get(b.agent.height) || !r.get(b.agent.climb)) return cut();
    if (!r.get(b.input.boundsCenter) || !r.get(b.input.boundsSize) || !r.get(n)) return cut();
    // Tested before the resize, so that a damaged count cannot ask for billions of boxes.
    if (n > kMostBoxes) return why = "the baked mesh names too many boxes", false;
    b.input.meshes.resize(n);
    for (NavSourceBox& s : b.input.meshes)
        if (!r.get(s.center) || !r.get(s.halfExtents) || !r.get(s.rotation)) return cut();
    if (!r.get(n)) return cut();
    if (n > kMostBoxes) return why = "the baked mesh names too many boxes", false;
    b.input.modifiers.resize(n);
    for (NavAreaBox& a : b.input.modifiers) {
        int32_t area = 0;
        if (!r.get(a.center) || !r.get(a.halfExtents) || !r.get(a.rotation) || !r.get(area)) return cut();
        a.area = area;
    }
    // What a room is built from lies within reach (a real one never is farther out).
    auto near = [](const Vec3& v) {
        // A NaN fails every one of these comparisons, so it counts as out of reach too; the same
        // goes for `size` below.
        return std::fabs(v.x) <= kFarthest && std::fabs(v.y) <= kFarthest && std::fabs(v.z) <= kFarthest;
    };
    auto size = [](float v) { return v >= 0 && v <= kLargestAgent; };
    bool inReach = near(b.input.boundsCenter) && near(b.input.boundsSize) && size(b.agent.radius) &&
                   size(b.agent.height) && size(b.agent.climb);
    for (const NavSourceBox& s : b.input.meshes) inReach = inReach && near(s.center) && near(s.halfExtents);
    for (const NavAreaBox& a : b.input.modifiers) inReach = inReach && near(a.center) && near(a.halfExtents);
    if (!inReach) return why = "the baked mesh's boxes are out of reach", false;
    if (!r.get(n)) return cut();
    if (n > kMostTiles) return why = "the baked mesh has too many tiles", false;
    b.tiles.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        int32_t tx = 0, tz = 0, layer = 0, size = 0;
        if (!r.get(tx) || !r.get(tz) || !r.get(layer) || !r.get(size)) return cut();
        if (size <= 0 || size > kMostTileBytes) return why = "a baked tile has no size it could have", false;
        // Has to come from dtAlloc, since TileData gives its bytes back with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
        if (!data) return why = "out of memory (baked tile)", false;
        // The TileData takes the block before it is filled, so the returns below free it when the
        // bytes run out or the check fails.
        b.tiles.emplace_back(tx, tz, layer, data, size);
        if (!r.bytes(data, static_cast<size_t>(size))) return cut();
        if (!checkMeshTile(data, size, tx, tz, layer, why)) {
            why = "baked tile " + std::to_string(tx) + "," + std::to_string(tz) + ": " + why;
            return false;
        }
    }
    // Bytes left over mean that the counts and the contents disagree, so the whole bake is
    // refused.
    if (!r.atEnd()) return why = "the baked mesh goes on past its end", false;
    out = std::move(b);
    return true;
}

// The steps build on each other: the header's counts are bounded first, then they must add up to
// `size`, and only then are the arrays read and their indices followed.
bool checkMeshTile(const unsigned char* data, int size, int tx, int tz, int layer, std::string& why) {
    const int headerSize = dtAlign4(sizeof(dtMeshHeader));
    if (size < headerSize) return why = "shorter than a tile header", false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return why = "not a tile of this Detour", false;
    // The place is held twice, in the bake's record and in the tile's header. NavBuilder::adopt
    // goes by the first and Detour by the second, so they must agree. The layer is also used as a
    // bit number in adopt, hence its range.
    if (h.x != tx || h.y != tz || h.layer != layer || layer < 0 || layer >= kMaxLayers)
        return why = "a tile in another place than it says", false;
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > kMostCount) return why = "a count out of range", false;
    // Our tiles have polygons, a detail mesh a polygon, no off-mesh links and no tree (the tile
    // cache builds none).
    if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 1 || h.offMeshConCount != 0 ||
        h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount || h.bvNodeCount != 0)
        return why = "counts that do not hold together", false;
    // One test covers three fields: a NaN or an infinity in any of them makes the sum not finite.
    if (!finite(h.bmin, 3) || !finite(h.bmax, 3) ||
        !std::isfinite(h.walkableHeight + h.walkableRadius + h.walkableClimb))
        return why = "bounds that are no numbers", false;
    // Each array is rounded up to a multiple of 4 bytes, in the order Detour lays them out. The
    // arrays for the tree and the off-mesh links would come last, and are absent because their
    // counts were required to be 0.
    const int vertsSize = dtAlign4(sizeof(float) * 3 * h.vertCount);
    const int polysSize = dtAlign4(sizeof(dtPoly) * h.polyCount);
    const int linksSize = dtAlign4(sizeof(dtLink) * h.maxLinkCount);
    const int detailMeshesSize = dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount);
    const int detailVertsSize = dtAlign4(sizeof(float) * 3 * h.detailVertCount);
    const int detailTrisSize = dtAlign4(sizeof(unsigned char) * 4 * h.detailTriCount);
    // This equality is what allows the copies below: each array with its checked count now lies
    // wholly inside `data`.
    if (size != headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize + detailTrisSize)
        return why = "a size that its counts do not give", false;

    // The arrays, where Detour finds them (copied out: the bytes need not be aligned here).
    const unsigned char* p = data + headerSize;
    std::vector<float> verts = copyOut<float>(p, static_cast<size_t>(h.vertCount) * 3);
    p += vertsSize;
    std::vector<dtPoly> polys = copyOut<dtPoly>(p, static_cast<size_t>(h.polyCount));
    p += polysSize + linksSize;  // the links are written anew when the tile is added
    std::vector<dtPolyDetail> details = copyOut<dtPolyDetail>(p, static_cast<size_t>(h.detailMeshCount));
    p += detailMeshesSize;
    std::vector<float> detailVerts = copyOut<float>(p, static_cast<size_t>(h.detailVertCount) * 3);
    p += detailVertsSize;
    const unsigned char* tris = p;

    // Vertices within the tile's bounds (a metre's slack), the bounds within a city's reach: the
    // queries square distances, and no square may overflow.
    for (int k = 0; k < 3; ++k)
        if (!(h.bmin[k] <= h.bmax[k]) || std::fabs(h.bmin[k]) > kFarthest || std::fabs(h.bmax[k]) > kFarthest)
            return why = "bounds out of reach", false;
    auto inBounds = [&](const std::vector<float>& v) {
        // Coordinates are stored x, y, z in turn, so i % 3 is the axis. With x bounds of 0 and 10,
        // an x from -1 to 11 passes; the negated test also turns away a NaN.
        for (size_t i = 0; i < v.size(); ++i)
            if (!(v[i] >= h.bmin[i % 3] - 1.0f && v[i] <= h.bmax[i % 3] + 1.0f)) return false;
        return true;
    };
    if (!inBounds(verts) || !inBounds(detailVerts)) return why = "vertices outside the tile", false;
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = polys[static_cast<size_t>(i)];
        if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
            return why = "a polygon of no shape", false;
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return why = "a polygon corner past the vertices", false;
            // 0 means no neighbour and k means polygon k - 1, so a value equal to polyCount is
            // still good: with 4 polygons, 4 names the last and 5 is refused. With DT_EXT_LINK
            // set, the value names a side of the tile instead of a polygon.
            const unsigned short nei = poly.neis[j];
            if (!(nei & DT_EXT_LINK) && nei > h.polyCount) return why = "a neighbour past the polygons", false;
        }
        const dtPolyDetail& d = details[static_cast<size_t>(i)];
        // Added in 64 bits because the bases are 32-bit: a base of 0xffffffff plus 1 would wrap to
        // 0 and pass.
        if (static_cast<uint64_t>(d.vertBase) + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
            static_cast<uint64_t>(d.triBase) + d.triCount > static_cast<uint64_t>(h.detailTriCount))
            return why = "a detail mesh past its arrays", false;
        // Detour finds heights and nearest points on a polygon among its triangles: it has one.
        if (d.triCount < 1) return why = "a polygon without triangles", false;
        // Nearest points off a polygon are found on its outline: some triangle edge is on it.
        bool outline = false;
        for (int t = 0; t < d.triCount; ++t) {
            // Four bytes a triangle: three corner indices, then the flags of its edges.
            const unsigned char* tri = tris + (static_cast<size_t>(d.triBase) + static_cast<size_t>(t)) * 4;
            for (int k = 0; k < 3; ++k) {
                // Indices below poly.vertCount are the polygon's own corners, and the rest count
                // on into its detail vertices. With 4 corners and 2 detail vertices, 0 to 3 and 4
                // to 5 are good and 6 is refused.
                if (tri[k] >= poly.vertCount + d.vertCount) return why = "a detail triangle past its vertices", false;
                outline = outline || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
        }
        if (!outline) return why = "a polygon without an outline", false;
    }
    return true;
}

}  // namespace engine::navdetail
