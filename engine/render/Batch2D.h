#pragma once
// The 2D layer: quads, pie-filled quads and text in screen pixels, the origin at the TOP-LEFT
// corner and y growing downwards (a Rect's x, y is its top-left corner here, unlike the
// canvas's lower-left convention). Calls queue geometry for this frame; Renderer::endFrame
// draws it all on top of the 3D picture in call order, with alpha blending, merging
// neighbouring calls that use the same texture into one draw.
//
// Textures are named by resource path (Resources::root() + "/" + path + ".png"), loaded once;
// an empty or missing path draws plain colour. Text uses one TrueType font (see FontAtlas) and
// a glyph atlas filled on demand. Nothing is allocated per frame once the buffers have grown to
// the frame's size and the glyphs in use are in the atlas.
//
// Owned by the renderer (Renderer::get().ui()); main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderStats.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class TextureCache;

class Batch2D {
public:
    /// A textured quad; `uv` is the part of the texture shown, (0, 0) its top-left corner.
    void quad(const Rect& r, Color c, std::string_view texture = {}, Rect uv = {0, 0, 1, 1});
    /// As quad(), turned about its centre by `degrees`, clockwise on screen.
    void quadRotated(const Rect& r, float degrees, Color c, std::string_view texture = {}, Rect uv = {0, 0, 1, 1});
    /// The quad filled as a pie from 12 o'clock over `fill` of the full turn [0..1], clockwise
    /// or counter-clockwise (a radial countdown). The texture is mapped over the whole rect.
    void radial(const Rect& r, Color c, std::string_view texture, float fill, bool clockwise = true);
    /// UTF-8 text in a box, `pixelSize` high (ascent to descent), "\n" breaks lines.
    /// hAlign: 0 left, 1 centre, 2 right; vAlign: 0 top, 1 middle, 2 bottom. Not clipped to the
    /// box (use pushClip).
    void text(std::string_view utf8, const Rect& box, float pixelSize, Color c, int hAlign = 0, int vAlign = 0);
    /// Width of the widest line and height of the block text() would draw.
    Vec2 measure(std::string_view utf8, float pixelSize);

    /// Clips what follows to `r` (intersected with the clip already in force) until popClip().
    /// Pushes and pops must pair within a frame; begin() drops any left over.
    void pushClip(const Rect& r);
    void popClip();

    /// Uses the font at `path` instead of the default ones; false (and the old font kept) when
    /// it does not load.
    bool setFont(const std::string& path);
    FontAtlas& font() { return m_font; }

    /// Vertices queued this frame.
    size_t vertexCount() const { return m_vertices.size(); }

    // --- the renderer's side ---
    /// Starts a frame of `width` x `height` pixels: the queue is emptied (keeping its memory).
    void begin(int width, int height);
    /// Creates the GL objects; `textures` resolves texture paths. Needs a current context.
    bool initGl(TextureCache* textures, std::string& why);
    void shutdownGl();
    /// Draws the queue and empties it, adding its draws to `stats`.
    void flush(RenderStats& stats);
    /// A quad of a GL texture by name (0 the white one; the glyph atlas when `glyphs`).
    void quadOfTexture(const Rect& r, Color c, unsigned texture, bool glyphs);

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        float mode;  ///< 0: texture colour; 1: glyph (alpha from the atlas' red channel)
    };
    struct Command {
        unsigned texture;  ///< 0 = white
        int clip;          ///< index into m_clips, -1 = none
        uint32_t first, count;
    };

    unsigned textureOf(std::string_view path);
    /// Makes room for `n` more vertices drawn with `texture`, merging with the last command.
    Vertex* append(unsigned texture, uint32_t n);
    void emitQuad(Vertex* v, const Vec2 p[4], const Vec2 t[4], Color c, float mode);
    /// Lays out the text; with `emit` false only measures. Returns the block size.
    Vec2 layout(std::string_view utf8, const Rect& box, float pixelSize, Color c, int hAlign, int vAlign, bool emit);

    std::vector<Vertex> m_vertices;
    std::vector<Command> m_commands;
    std::vector<Rect> m_clips;
    std::vector<int> m_clipStack;
    std::vector<float> m_lineWidths;
    int m_width = 0, m_height = 0;

    FontAtlas m_font;
    TextureCache* m_textures = nullptr;
    unsigned m_program = 0, m_vao = 0, m_vbo = 0, m_atlasTexture = 0;
    int m_uScreen = -1;
    size_t m_vboCapacity = 0;
    bool m_atlasUploadAll = true;  ///< the GL atlas is new: send all of it
};

}  // namespace engine
