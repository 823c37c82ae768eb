/*
 * Moves RGBA pictures between files and memory through the stb image functions, with four bytes a
 * pixel and rows packed without padding.
 */
#include "engine/render/Png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>

namespace engine {

void Image8::at(int x, int y, unsigned char out[4]) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        std::memset(out, 0, 4);
        return;
    }
    // Widening before multiplying keeps the offset of a large picture from overflowing int.
    std::memcpy(out, &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4], 4);
}

bool readPng(const std::string& path, Image8& out) {
    out = {};
    int w = 0, h = 0, n = 0;
    // The smart pointer frees the decoded pixels even if the copy below throws.
    std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(path.c_str(), &w, &h, &n, 4), stbi_image_free);
    if (!px) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(px.get(), px.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return true;
}

bool writePng(const std::string& path, const Image8& image) {
    // The encoder reads width * height * 4 bytes, so a shorter buffer is refused before it is read
    // past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace engine
