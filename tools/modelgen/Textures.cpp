/*
 * Paints five square textures by calling a shade function for every pixel and writes each as an
 * opaque PNG. The shades draw on a hash of integer coordinates, directly for the tone of a piece
 * and through a wrapping noise for grain, so every run gives the same picture. writeTextures
 * defines the shades and hands them in turn to the writer, which clamps, scales and saves them. It
 * stops at the first file that fails.
 */
#include "Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/render/Png.h"

namespace modelgen {

namespace {
/// A repeatable value in [0, 1) for integer coordinates.
float hash(int x, int y, int seed) {
    // The arithmetic is unsigned, so the products wrap in a defined way and negative coordinates
    // are fine as well.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the largest result stays just below 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

/// Smooth noise that wraps every `period` cells, so the textures tile.
float noise(float x, float y, int period, int seed) {
    // floor, not a plain cast, so that the fractions stay in [0, 1) for negative coordinates too.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // The remainder of a negative number is negative in C++, hence the second step: with
        // period 8, cell -1 becomes -1 + 8 = 7.
        return hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // Easing the fractions makes the slope zero at cell borders, which hides the grid.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

using Shade = std::function<float(int x, int y)>;

bool write(const std::filesystem::path& out, const std::string& name, int size, const Shade& shade, float r = 1,
           float g = 1, float b = 1) {
    engine::Image8 img;
    img.width = img.height = size;
    img.rgba.resize(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Clamped before scaling, because a shade outside 0 to 1 would not fit a byte.
            const float v = std::clamp(shade(x, y), 0.0f, 1.0f);
            unsigned char* p = &img.rgba[static_cast<size_t>((y * size + x) * 4)];
            p[0] = static_cast<unsigned char>(std::lround(v * r * 255));
            p[1] = static_cast<unsigned char>(std::lround(v * g * 255));
            p[2] = static_cast<unsigned char>(std::lround(v * b * 255));
            p[3] = 255;
        }
    const std::filesystem::path file = out / "Texture" / (name + ".png");
    std::error_code ec;
    // The error code is not examined: if the folder is missing, the write below fails and reports
    // it.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!engine::writePng(file.string(), img)) {
        std::fprintf(stderr, "modelgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}
}  // namespace

bool writeTextures(const std::filesystem::path& out) {
    // Floor boards: eight planks a tile, their ends staggered, a faint grain along them.
    const Shade wood = [](int x, int y) {
        constexpr int kPlank = 32, kSize = 256;
        const int row = y / kPlank;
        // Moves the plank ends from row to row: row 1 by 97 pixels, row 3 by 291 % 256 = 35.
        const int shift = (row * 97) % kSize;
        const int along = (x + shift) % kSize;
        const int piece = along / 128;
        float v = 0.93f + 0.05f * hash(row, piece, 3);
        // 256 pixels along make exactly 8 noise cells, the period, so the grain meets itself at
        // the edge.
        v += 0.025f * (noise(static_cast<float>(along) / 32.0f, static_cast<float>(y) / 4.0f, 8, 5) - 0.5f);
        if (y % kPlank < 2 || along % 128 < 2) v *= 0.86f;  // the gaps
        return v;
    };
    // Tiles: four a texture, with pale grout and a little mottling.
    const Shade tiles = [](int x, int y) {
        constexpr int kTile = 64;
        const int tx = x % kTile, ty = y % kTile;
        if (tx < 3 || ty < 3) return 0.8f;
        float v = 0.95f + 0.04f * (noise(static_cast<float>(x) / 10.0f, static_cast<float>(y) / 10.0f, 13, 11) - 0.5f);
        v -= 0.03f * hash(x / kTile, y / kTile, 13);
        return v;
    };
    // Wallpaper: soft vertical stripes with a small dot between them.
    const Shade stripes = [](int x, int y) {
        const int sx = x % 32;
        float v = sx < 12 ? 0.93f : 1.0f;
        // The dot's centre is where x + 22 leaves 16, at x = 26, inside the paler band that starts
        // at 12.
        const int dx = (x + 22) % 32 - 16, dy = (y % 32) - 16;
        if (dx * dx + dy * dy < 7) v = 0.9f;
        return v;
    };
    // Painted plaster: nearly plain, for rooms that keep a quiet wall.
    const Shade plaster = [](int x, int y) {
        return 0.96f + 0.04f * noise(static_cast<float>(x) / 8.0f, static_cast<float>(y) / 8.0f, 16, 17);
    };
    // Bricks: courses of four a texture, every other one shifted by half a brick, pale mortar.
    const Shade bricks = [](int x, int y) {
        constexpr int kHigh = 32, kLong = 64;
        const int course = y / kHigh;
        // In odd courses the joints move by 32 pixels: x = 32 gives bx = 64, the start of a brick.
        const int bx = (x + (course % 2) * kLong / 2) % 128;
        if (y % kHigh < 3 || bx % kLong < 3) return 1.0f;
        return 0.84f + 0.08f * hash(bx / kLong, course, 19) +
               0.04f * (noise(static_cast<float>(x) / 6.0f, static_cast<float>(y) / 6.0f, 21, 23) - 0.5f);
    };
    // The && chain skips the remaining textures after a failure.
    return write(out, "FloorWood", 256, wood) && write(out, "FloorTiles", 128, tiles) &&
           write(out, "Wallpaper", 64, stripes) && write(out, "Plaster", 128, plaster) &&
           write(out, "Brick", 128, bricks);
}

}  // namespace modelgen
