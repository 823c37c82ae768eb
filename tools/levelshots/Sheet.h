#pragma once
// A contact sheet: pictures shrunk into a grid (their captions are drawn into them when taken).
#include <string>
#include <vector>

#include "engine/render/Png.h"

namespace levelshots {

struct Cell {
    engine::Image8 image;  ///< empty: a grey cell (the shot failed)
};

/// Lays the cells out `columns` across, each shrunk by `shrink` (2 halves it), and writes the
/// sheet as a PNG. False when it cannot be written.
bool writeSheet(const std::string& path, const std::vector<Cell>& cells, int columns, int shrink);

}  // namespace levelshots
