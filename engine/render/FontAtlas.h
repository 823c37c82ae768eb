#pragma once
// One TrueType font and the glyph atlas filled from it on demand (CPU side; Batch2D uploads
// the changed rows). Glyphs are rasterised once per codepoint and whole pixel size, packed in
// shelves into a single-channel atlas of kAtlasSize^2. When the atlas is full, glyphs that do
// not fit are left out for the rest of the frame and the atlas starts empty at the next one.
// Internal to engine/render; main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FontAtlas {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr int kMinPixels = 4, kMaxPixels = 200;

    // The TrueType state stays in the .cpp: no library header reaches the engine's users.
    FontAtlas();
    ~FontAtlas();
    FontAtlas(FontAtlas&&) noexcept;
    FontAtlas& operator=(FontAtlas&&) noexcept;

    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  ///< atlas pixels; w = 0 when nothing to draw
        float xoff = 0, yoff = 0;        ///< bitmap offset from the pen on the baseline, at the key size
        float advance = 0;               ///< pen advance at the key size
        int glyphIndex = 0;
    };

    /// Where the browser build packs its font (Latin and the game's Chinese texts).
    static constexpr const char* kPackedFont = "/fonts/interface.ttf";

    /// Loads the first font that exists of: `path` when given, then (in the browser)
    /// kPackedFont, then /usr/share/fonts/truetype/wqy/wqy-microhei.ttc (Chinese), then
    /// DejaVuSans.ttf.
    /// Called lazily by the text calls; returns whether a font is loaded.
    bool load(const std::string& path = {});
    bool loaded() const { return m_loaded; }
    const std::string& path() const { return m_path; }

    /// The whole pixel size glyphs are rasterised at for a drawn size.
    static int sizeKey(float pixelSize);
    /// Scale from font units to pixels for a size (ascent - descent = the size).
    float scale(float pixelSize) const;
    float ascent(float pixelSize) const { return static_cast<float>(m_ascent) * scale(pixelSize); }
    float descent(float pixelSize) const { return static_cast<float>(m_descent) * scale(pixelSize); }
    float lineHeight(float pixelSize) const {
        return static_cast<float>(m_ascent - m_descent + m_lineGap) * scale(pixelSize);
    }
    /// The glyph of a codepoint at a key size, rasterised into the atlas the first time.
    /// Null when no font is loaded.
    const Glyph* glyph(uint32_t codepoint, int key);
    /// Kerning between two glyph indices, in pixels at `pixelSize`.
    float kerning(int glyphA, int glyphB, float pixelSize) const;

    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    /// Rows changed since the last markUploaded(): [dirtyTop, dirtyBottom); empty when equal.
    int dirtyTop() const { return m_dirtyTop; }
    int dirtyBottom() const { return m_dirtyBottom; }
    void markUploaded() { m_dirtyTop = m_dirtyBottom = 0; }
    /// Starts over with an empty atlas if it overflowed (called at the start of a frame).
    void resetIfFull();
    /// Bumped each time the atlas starts over.
    int generation() const { return m_generation; }

private:
    void markDirty(int top, int bottom);

    bool m_loaded = false;
    bool m_tried = false;
    std::string m_path;
    struct FontFile;
    std::unique_ptr<FontFile> m_file;
    struct StbFont;
    std::unique_ptr<StbFont> m_stb;
    int m_ascent = 0, m_descent = 0, m_lineGap = 0;

    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::vector<uint8_t> m_pixels;
    int m_shelfX = 1, m_shelfY = 1, m_shelfH = 0;
    int m_dirtyTop = 0, m_dirtyBottom = 0;
    bool m_full = false;
    int m_generation = 0;
    std::vector<unsigned char> m_scratch;
};

/// Decodes one UTF-8 codepoint at `i` and moves past it; malformed bytes give U+FFFD.
uint32_t decodeUtf8(std::string_view s, size_t& i);

}  // namespace engine
