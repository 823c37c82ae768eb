/*
 * Builds a throwaway Detour mesh and query from a build result, runs the queries over its tile
 * slots and drops their answers. The point found in one tile is carried over as the start of the
 * next tile's path.
 */
#include "engine/nav/NavMeshProbe.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>

namespace engine::navdetail {

void probeBuiltMesh(BuildResult& r) {
    // The mesh as the navigation makes it for a result (NavWorld::Impl::createMesh).
    dtNavMeshParams p{};
    std::memcpy(p.orig, r.grid.orig, sizeof p.orig);
    p.tileWidth = p.tileHeight = r.grid.tileWorld;
    p.maxTiles = 1 << r.grid.tileBits;
    p.maxPolys = 1 << r.grid.polyBits;
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The query is initialised last because it attaches to a mesh that must already be set up; any
    // failure skips straight to the frees below.
    if (mesh && query && dtStatusSucceed(mesh->init(&p)) && dtStatusSucceed(query->init(mesh, 512))) {
        // With DT_TILE_FREE_DATA the mesh frees the bytes of a tile it accepts, so the result must
        // let go of them; a refused tile stays with the result.
        for (TileData& t : r.tiles)
            if (dtStatusSucceed(mesh->addTile(t.data(), t.size(), DT_TILE_FREE_DATA, 0, nullptr))) t.release();
        // Every tile asked about: the nearest polygon to its middle, its height, a path and a
        // wall distance from there to the next tile's middle.
        dtQueryFilter filter;
        const float ext[3] = {2, 2, 2};
        dtPolyRef last = 0;
        float lastAt[3] = {0, 0, 0};
        for (int i = 0; i < mesh->getMaxTiles(); ++i) {
            // The cast picks the const getTile, the public overload.
            const dtMeshTile* t = static_cast<const dtNavMesh*>(mesh)->getTile(i);
            if (!t || !t->header) continue;
            const float c[3] = {(t->header->bmin[0] + t->header->bmax[0]) / 2,
                                (t->header->bmin[1] + t->header->bmax[1]) / 2,
                                (t->header->bmin[2] + t->header->bmax[2]) / 2};
            dtPolyRef ref = 0;
            float at[3];
            // A tile with no polygon near its middle leaves `last` alone: if slot 1 has none, slot
            // 2's path starts from slot 0.
            if (dtStatusFailed(query->findNearestPoly(c, ext, &filter, &ref, at)) || !ref) continue;
            float h = 0;
            query->getPolyHeight(ref, at, &h);
            if (last) {
                dtPolyRef path[64];
                int n = 0;
                query->findPath(last, ref, lastAt, at, &filter, path, &n, 64);
                float straight[64 * 3];
                int m = 0;
                // A failed search leaves n at 0, and path[0] would then be unset.
                if (n > 0) query->findStraightPath(lastAt, at, path, n, straight, nullptr, nullptr, &m, 64);
                float hit[3], normal[3], d = 0;
                query->findDistanceToWall(ref, at, 3.0f, &filter, &d, hit, normal);
            }
            last = ref;
            std::memcpy(lastAt, at, sizeof at);
        }
    }
    // The query points into the mesh, so it goes first; both calls accept null.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

}  // namespace engine::navdetail
