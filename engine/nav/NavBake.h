#pragma once
// Internal to the navigation unit: a whole mesh as bytes, with the input and agent type it was
// built from, so that a level can ship its first mesh instead of building it at every load.
//
// The bytes come from a file (a level's scene): outside input. Reading checks every length
// against what is there, and every mesh tile against Detour's layout (its size from its counts,
// every index within the array it indexes, finite vertices), before Detour is given any of it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/nav/NavBuilder.h"
#include "engine/nav/NavWorld.h"

namespace engine::navdetail {

/// What a bake holds: the build's agent type and input, and its mesh tiles in the order built.
struct NavBake {
    NavAgentType agent;
    NavBuildInput input;
    std::vector<TileData> tiles;
};

/// One mesh tile's bytes where they lie (the mesh's own).
struct TileBytes {
    int tx, tz, layer;
    const unsigned char* data;
    int size;
};

/// The bake as bytes.
std::string writeNavBake(const NavAgentType& agent, const NavBuildInput& input, const std::vector<TileBytes>& tiles);
/// Reads bytes that writeNavBake wrote; false, with the reason in `why`, when they are not such
/// bytes or a tile does not hold together.
bool readNavBake(std::string_view bytes, NavBake& out, std::string& why);
/// Whether `data` (`size` bytes) is one mesh tile laid out as Detour lays out its tiles, at tile
/// (tx, tz, layer); false with the reason in `why`.
bool checkMeshTile(const unsigned char* data, int size, int tx, int tz, int layer, std::string& why);

}  // namespace engine::navdetail
