/*
 * Loads a TrueType font through stb_truetype and rasterises its glyphs on demand into a
 * single-channel atlas. glyph() loads a default font if none is in use, looks in the glyph map,
 * and on a miss packs a new bitmap on the current shelf and widens the dirty row range for the
 * upload. An atlas that runs out of room is only flagged there; resetIfFull() empties it later, so
 * glyphs already placed keep their pixels until then.
 */
#include "engine/render/FontAtlas.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

namespace engine {

struct FontAtlas::StbFont {
    stbtt_fontinfo info{};
};

/// A font file, mapped read-only where it can be: only the pages of the tables and glyphs in
/// use become resident, not the whole file (a CJK font is several megabytes). Read whole into
/// memory where it cannot be mapped.
struct FontAtlas::FontFile {
    const unsigned char* data = nullptr;
    size_t size = 0;
    void* mapped = nullptr;
    std::vector<unsigned char> copy;

    FontFile() = default;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile() {
        if (mapped) munmap(mapped, size);
    }

    static std::unique_ptr<FontFile> open(const std::string& path) {
        auto f = std::make_unique<FontFile>();
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
            ::close(fd);
            return nullptr;
        }
        f->size = static_cast<size_t>(st.st_size);
        // The mapping outlives the descriptor, which can be closed at once whether or not mmap
        // worked.
        void* m = mmap(nullptr, f->size, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (m != MAP_FAILED) {
            f->mapped = m;
            f->data = static_cast<const unsigned char*>(m);
            return f;
        }
        std::ifstream in(path, std::ios::binary);
        f->copy.resize(f->size);
        // A short read fails the whole open, so a partly filled buffer is never parsed as a font.
        if (!in.read(reinterpret_cast<char*>(f->copy.data()), static_cast<std::streamsize>(f->size))) return nullptr;
        f->data = f->copy.data();
        return f;
    }
};

FontAtlas::FontAtlas() : m_stb(std::make_unique<StbFont>()) {}
FontAtlas::~FontAtlas() = default;
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;

float FontAtlas::scale(float pixelSize) const { return stbtt_ScaleForPixelHeight(&m_stb->info, pixelSize); }

uint32_t decodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    // Number of continuation bytes by lead byte. A stray continuation byte (0x80 to 0xBF) matches
    // no case and gives -1.
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte: E2 82 AC has extra = 2, mask 0x0F, so 0x2, then
    // 0x82, then 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it and a valid character
        // after a cut-off sequence is still decoded.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

bool FontAtlas::load(const std::string& path) {
    if (m_loaded && (path.empty() || path == m_path)) return true;
    // After a first attempt, calls without a path return at once, so drawing text with no font
    // does not search the disk and log a warning for every glyph.
    if (m_tried && path.empty()) return m_loaded;
    m_tried = true;
    const std::string candidates[] = {path,
#ifdef __EMSCRIPTEN__
                                      // The browser build packs its font with the content.
                                      kPackedFont,
#endif
                                      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const std::string& p : candidates) {
        if (p.empty()) continue;
        std::unique_ptr<FontFile> file = FontFile::open(p);
        if (!file) continue;
        // A plain .ttf gives offset 0 for index 0; a negative offset means the data is not a font.
        int offset = stbtt_GetFontOffsetForIndex(file->data, 0);  // a .ttc holds several fonts
        stbtt_fontinfo info{};
        if (offset < 0 || !stbtt_InitFont(&info, file->data, offset)) continue;
        // The info points into the file's bytes, which stay where they are while it is kept.
        m_file = std::move(file);
        m_stb->info = info;
        stbtt_GetFontVMetrics(&m_stb->info, &m_ascent, &m_descent, &m_lineGap);
        m_path = p;
        m_loaded = true;
        // Cached glyphs and pixels belong to the previous font, so everything starts over: the
        // map, the shelves and, through the dirty range, all the rows to upload.
        m_glyphs.clear();
        m_pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
        // Packing starts at 1 to leave an empty pixel along the top and left edges.
        m_shelfX = m_shelfY = 1;
        m_shelfH = 0;
        markDirty(0, kAtlasSize);
        ++m_generation;
        return true;
    }
    log::warning("no font found: text is not drawn");
    return false;
}

int FontAtlas::sizeKey(float pixelSize) {
    // Written as a negated comparison so that NaN also gives kMinPixels. Otherwise the size is
    // rounded, 17.6 becoming 18, and capped at kMaxPixels.
    if (!(pixelSize > kMinPixels)) return kMinPixels;
    return std::min(kMaxPixels, static_cast<int>(std::lround(pixelSize)));
}

void FontAtlas::markDirty(int top, int bottom) {
    // Equal bounds mean nothing is pending, so the new range replaces them; a union with 0, 0
    // would needlessly stretch it up to row 0.
    if (m_dirtyTop == m_dirtyBottom) {
        m_dirtyTop = top;
        m_dirtyBottom = bottom;
    } else {
        m_dirtyTop = std::min(m_dirtyTop, top);
        m_dirtyBottom = std::max(m_dirtyBottom, bottom);
    }
}

// Clearing the map invalidates every pointer glyph() has returned, and the old atlas positions no
// longer hold their glyphs. Call it only when no queued geometry still refers to them.
void FontAtlas::resetIfFull() {
    if (!m_full) return;
    m_full = false;
    m_glyphs.clear();
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
    m_shelfX = m_shelfY = 1;
    m_shelfH = 0;
    markDirty(0, kAtlasSize);
    ++m_generation;
}

const FontAtlas::Glyph* FontAtlas::glyph(uint32_t codepoint, int key) {
    if (!m_loaded && !load()) return nullptr;
    // The size key takes the low 16 bits, enough for values from sizeKey() (at most 200), and the
    // codepoint sits above them.
    const uint64_t id = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(key);
    if (auto it = m_glyphs.find(id); it != m_glyphs.end()) return &it->second;

    Glyph g;
    g.glyphIndex = stbtt_FindGlyphIndex(&m_stb->info, static_cast<int>(codepoint));
    const float sc = stbtt_ScaleForPixelHeight(&m_stb->info, static_cast<float>(key));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&m_stb->info, g.glyphIndex, &adv, &lsb);
    g.advance = static_cast<float>(adv) * sc;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&m_stb->info, g.glyphIndex, sc, sc, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    g.xoff = static_cast<float>(x0);
    g.yoff = static_cast<float>(y0);
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&m_stb->info, g.glyphIndex)) {
        // Shelf packing with a pixel of space between glyphs (linear filtering bleeds).
        if (m_shelfX + w + 1 > kAtlasSize) {
            m_shelfX = 1;
            m_shelfY += m_shelfH + 1;
            m_shelfH = 0;
        }
        if (w + 2 > kAtlasSize || m_shelfY + h + 1 > kAtlasSize) {
            // Full: left out now, the atlas starts over next frame.
            m_full = true;
            // One shared slot, overwritten by the next glyph that does not fit, so read it before
            // calling again. Its w stays 0 while the advance is kept, so the text keeps its
            // spacing. It is not put in the map, which lets the glyph be tried again.
            static Glyph blank;
            blank = g;
            return &blank;
        }
        g.x = m_shelfX;
        g.y = m_shelfY;
        g.w = w;
        g.h = h;
        stbtt_MakeGlyphBitmap(&m_stb->info, &m_pixels[static_cast<size_t>(g.y) * kAtlasSize + g.x], w, h, kAtlasSize,
                              sc, sc, g.glyphIndex);
        m_shelfX += w + 1;
        m_shelfH = std::max(m_shelfH, h);
        markDirty(g.y, g.y + h);
    }
    // Glyphs without a bitmap, such as a space, are cached as well. References to unordered_map
    // elements survive rehashing, so the pointer holds until the map is cleared.
    return &m_glyphs.emplace(id, g).first->second;
}

float FontAtlas::kerning(int glyphA, int glyphB, float pixelSize) const {
    if (!m_loaded || (!m_stb->info.kern && !m_stb->info.gpos)) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&m_stb->info, glyphA, glyphB)) * scale(pixelSize);
}

}  // namespace engine
