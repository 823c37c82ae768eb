#pragma once
// Quiet generated textures for the rooms (wood and tiles for floors, wallpapers for walls),
// light grey so that the level's colour tints them, written as Texture/NAME.png.
#include <filesystem>

namespace modelgen {

/// Writes every texture under `out`; false (with a line on standard error) when one cannot be.
bool writeTextures(const std::filesystem::path& out);

}  // namespace modelgen
