// Asks a freshly built walkable mesh every kind of question the game asks, so that a fuzz run
// over the baked files reaches Detour's queries, not only the reader.
#pragma once

#include "engine/nav/NavBuilder.h"

namespace engine::navdetail {

/// Puts the result's tiles into a mesh as the navigation does and queries each tile: the nearest
/// polygon to its middle, its height, a path and a wall distance to the next tile's middle.
/// Takes the tiles it adds.
void probeBuiltMesh(BuildResult& r);

}  // namespace engine::navdetail
