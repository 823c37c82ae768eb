#include "engine/render/TextureCache.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Gl.h"
#include "engine/resources/Resources.h"

namespace engine {

void TextureCache::init() {
    if (m_white.id) return;
    const unsigned char px[4] = {255, 255, 255, 255};
    // Sampled as every image is: a driver that builds a program per sampling set-up (a software
    // one) then builds one less.
    m_white.id = upload(px, 1, 1);
}

unsigned TextureCache::upload(const unsigned char* rgba, int w, int h) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The smaller levels averaged here (2 x 2 boxes, as drivers do) rather than by the driver,
    // whose blits are programs of their own to build: on a software rasteriser that took a
    // tenth of a second before the level's first frame.
    std::vector<unsigned char> from(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4), to;
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        to.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
        stbir_resize_uint8_generic(from.data(), w, h, w * 4, to.data(), nw, nh, nw * 4, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
                                   STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, to.data());
        from.swap(to);
        w = nw, h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

// Missing entries share the white texture's id, so they are skipped and it is deleted once, below.
// Resetting m_white lets init create it anew.
void TextureCache::clear() {
    for (auto& [path, t] : m_byPath)
        if (!t.missing && t.id) glDeleteTextures(1, &t.id);
    m_byPath.clear();
    if (m_white.id) glDeleteTextures(1, &m_white.id);
    m_white = {};
}

const TextureCache::Texture& TextureCache::get(std::string_view path) {
    if (path.empty()) return m_white;
    if (auto it = m_byPath.find(path); it != m_byPath.end()) return it->second;

    // A failure is stored too, so a missing file is tried and logged only once until clear.
    Texture t = m_white;
    t.missing = true;
    std::string file = Resources::root() + "/" + std::string(path) + ".png";
    int w = 0, h = 0, n = 0;
    // Four channels are forced whatever the file holds, matching the RGBA that upload expects.
    unsigned char* px = Resources::isSafePath(path) ? stbi_load(file.c_str(), &w, &h, &n, 4) : nullptr;
    if (px && w > 0 && h > 0) {
        t = {upload(px, w, h), w, h, false};
    } else {
        log::info("texture '" + std::string(path) + "' not found (" + file + "): drawn in plain colour");
    }
    if (px) stbi_image_free(px);
    return m_byPath.emplace(std::string(path), t).first->second;
}

}  // namespace engine
