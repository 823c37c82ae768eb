#pragma once
// Internal to the navigation unit: turns a NavBuildInput into Detour tile data, through a
// DetourTileCache. Knows nothing of the mesh in use. It remembers, per tile, the boxes the tile
// was last built from, and builds again only the tiles whose boxes changed: Recast rasterises
// such a tile into layers (NavTileLayers), they replace the tile's layers in the tile cache, and
// the tile cache builds the tile's polygons. It builds them into a mesh of the builder's own,
// from which each finished tile is copied out for the mesh in use. Used by one thread at a time
// (the worker, or the main thread while the worker is idle).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nav/NavWorld.h"

namespace engine::navdetail {

/// The agent in cells: its height (rounded up), climb (rounded down) and radius (rounded up),
/// and the border round a tile that the tile's heightfield also covers.
struct AgentCells {
    int height = 0, climb = 0, radius = 0, border = 0;
    static AgentCells of(const NavAgentType& agent);
    friend bool operator==(const AgentCells&, const AgentCells&) = default;
};

/// The fixed tile grid a mesh lives on (from the input bounds) and the agent it is built for;
/// each tile holds up to kMaxLayers floors above one another, each a mesh tile of its own.
struct Grid {
    NavAgentType agent;
    AgentCells cells;
    float orig[3] = {0, 0, 0};
    float maxY = 0;
    float tileWorld = 0;
    int tilesX = 0, tilesZ = 0;
    int tileBits = 0, polyBits = 0;
    friend bool operator==(const Grid&, const Grid&) = default;
};

/// Detour tile data, or tile-cache layer data (dtAlloc'd); freed unless released.
class TileData {
public:
    TileData(int tx, int tz, int layer, unsigned char* data, int size)
        : m_tx(tx), m_tz(tz), m_layer(layer), m_data(data), m_size(size) {}
    TileData(TileData&& o) noexcept
        : m_tx(o.m_tx), m_tz(o.m_tz), m_layer(o.m_layer), m_data(o.m_data), m_size(o.m_size) {
        o.m_data = nullptr;
    }
    TileData& operator=(TileData&& o) noexcept;
    TileData(const TileData&) = delete;
    TileData& operator=(const TileData&) = delete;
    ~TileData();

    int tx() const { return m_tx; }
    int tz() const { return m_tz; }
    int layer() const { return m_layer; }
    /// Null: the tile is to be removed.
    unsigned char* data() const { return m_data; }
    int size() const { return m_size; }
    unsigned char* release() {
        unsigned char* d = m_data;
        m_data = nullptr;
        return d;
    }

private:
    int m_tx, m_tz, m_layer;
    unsigned char* m_data;
    int m_size;
};

struct BuildResult {
    uint64_t seq = 0;
    bool ok = false;
    std::string error;
    /// A new mesh on `grid` made of `tiles`; otherwise `tiles` replace (or remove) tiles in place.
    bool fresh = false;
    Grid grid;
    std::vector<TileData> tiles;
    int tilesBuilt = 0;
    double buildMs = 0;
};

class NavBuilder {
public:
    NavBuilder();
    ~NavBuilder();
    NavBuilder(const NavBuilder&) = delete;
    NavBuilder& operator=(const NavBuilder&) = delete;

    /// Builds what changed since the last successful build (everything when `full`, or when the
    /// grid changed). After a failure the next build starts afresh.
    BuildResult build(const NavBuildInput& input, const NavAgentType& agent, bool full);
    /// Takes `tiles` (a whole mesh built before from this very input and agent, in the order it
    /// was built) as if it had just built them: `r` is the fresh result holding them, and the
    /// next build rebuilds only the tiles whose boxes changed. False, with the reason in
    /// `r.error` and the builder as it was, when the tiles do not fit the input's tiles.
    bool adopt(const NavBuildInput& input, const NavAgentType& agent, std::vector<TileData> tiles, BuildResult& r);
    /// Forgets the tiles built (the next build is fresh).
    void clear();

private:
    struct Cache;
    struct Plan;
    struct TileState {
        std::vector<NavSourceBox> sources;
        std::vector<NavAreaBox> areas;
        unsigned layers = 0;  ///< bit i: the mesh has layer i of this tile
    };
    bool plan(const NavBuildInput& input, const NavAgentType& agent, Plan& out, std::string& error);

    bool m_hasGrid = false;
    Grid m_grid;
    std::unordered_map<int64_t, TileState> m_tiles;
    std::unique_ptr<Cache> m_cache;
};

}  // namespace engine::navdetail
