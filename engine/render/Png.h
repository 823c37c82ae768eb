#pragma once
// PNG files as plain RGBA pixels, row 0 at the top: screenshots read back by tests and tools.
#include <string>
#include <vector>

namespace engine {

struct Image8 {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    /// The pixel at (x, y), y from the top; black outside the picture.
    void at(int x, int y, unsigned char out[4]) const;
};

/// Reads a PNG; false (and an empty image) when the file is missing or not a PNG.
bool readPng(const std::string& path, Image8& out);
/// Writes RGBA pixels (row 0 at the top) as a PNG; false when the file cannot be written.
bool writePng(const std::string& path, const Image8& image);

}  // namespace engine
