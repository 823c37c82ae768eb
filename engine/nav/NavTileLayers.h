#pragma once
// Internal to the navigation unit: one tile of boxes into DetourTileCache layers. Recast
// rasterises the boxes, filters what an agent cannot stand on, cuts the not-walkable boxes,
// erodes by the agent radius and marks the area boxes; the walkable cells are then split into
// layers (one per floor above another) and packed for the tile cache, which builds the
// polygons from them.
#include <string>
#include <vector>

#include "engine/nav/NavBuilder.h"
#include "engine/nav/NavRaster.h"

struct dtTileCacheCompressor;

namespace engine::navdetail {

/// Floors above one another in one tile at most (the lowest are kept).
inline constexpr int kMaxLayers = 4;

/// The boxes reaching one tile's heightfield (the tile and a border round it).
struct TileJob {
    AgentCells agent;
    int tx = 0, tz = 0;
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    std::vector<int> sources, areas;  ///< indices into the prepared lists; areas in ascending id
};

/// Appends the tile's packed layers to `out` (layer index in TileData::layer(), data for
/// dtTileCache::addTile). None when nothing is walkable. False with `error` on failure.
bool buildTileLayers(const TileJob& job, const std::vector<PreparedBox>& sources, const std::vector<PreparedBox>& areas,
                     dtTileCacheCompressor& compressor, std::vector<TileData>& out, std::string& error);

}  // namespace engine::navdetail
