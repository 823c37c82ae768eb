/*
 * Collects 2D triangles in a CPU-side list and draws them all with one buffer upload in flush.
 * Each drawing call turns its shape into vertices through append, which also extends or starts a
 * command holding a texture, a clip index and a vertex range. flush first uploads atlas rows
 * changed by text layout, then replays the commands in queue order, so later shapes cover earlier
 * ones. begin starts a frame by emptying the queue and the clips, and flush draws only after
 * initGl has succeeded. Texture id 0 in a command means the plain white texture.
 */
#include "engine/render/Batch2D.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/GlShader.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Turns a colour channel into a byte, clamping to 0..1. The negated test also sends NaN to 0. For
// example 0.5 gives 127.5 + 0.5 = 128.
uint8_t unorm(float v) {
    if (!(v > 0.0f)) return 0;
    // v is in (0, 1) here, where adding a half rounds correctly.
    return v >= 1.0f ? 255 : static_cast<uint8_t>(v * 255.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

// Rectangles that don't overlap give a size of zero, never a negative one, which glScissor would
// reject. Spans 0..10 and 20..30 give x0 = 20, x1 = 10 and so width 0.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Queueing

void Batch2D::begin(int width, int height) {
    m_width = width;
    m_height = height;
    m_vertices.clear();
    m_commands.clear();
    m_clips.clear();
    m_clipStack.clear();
    // Must come after the queue is emptied: queued glyph quads hold atlas coordinates, and these
    // must not outlive the glyphs they point at.
    m_font.resetIfFull();
}

// Returns 0 for an empty path, a missing texture or a batch without a texture cache. flush draws
// such shapes with the white texture instead of dropping them.
unsigned Batch2D::textureOf(std::string_view path) {
    if (path.empty() || !m_textures) return 0;
    const auto& t = m_textures->get(path);
    return t.missing ? 0 : t.id;
}

// Reserves n vertices, and the caller must fill all of them. The pointer holds only until the next
// append, because growing the vector may move it.
Batch2D::Vertex* Batch2D::append(unsigned texture, uint32_t n) {
    const int clip = m_clipStack.empty() ? -1 : m_clipStack.back();
    const auto first = static_cast<uint32_t>(m_vertices.size());
    // Only the last command may grow, as merging with an older one would change the drawing order.
    // Quads with textures A, A, B, A become three commands of 12, 6 and 6 vertices. A clip pushed
    // again after a pop has a new index, so it also starts a new command.
    if (!m_commands.empty() && m_commands.back().texture == texture && m_commands.back().clip == clip)
        m_commands.back().count += n;
    else
        m_commands.push_back({texture, clip, first, n});
    m_vertices.resize(m_vertices.size() + n);
    return &m_vertices[first];
}

// Takes corners in order around the outline and splits the quad along the diagonal from corner 0
// to corner 2. The mode is 1 for quads that sample the glyph atlas and 0 for the rest.
void Batch2D::emitQuad(Vertex* v, const Vec2 p[4], const Vec2 t[4], Color c, float mode) {
    const uint8_t r = unorm(c.r), g = unorm(c.g), b = unorm(c.b), a = unorm(c.a);
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        v[i] = {p[k].x, p[k].y, t[k].x, t[k].y, r, g, b, a, mode};
    }
}

void Batch2D::quad(const Rect& r, Color c, std::string_view texture, Rect uv) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    const Vec2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    const Vec2 t[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    emitQuad(append(textureOf(texture), 6), p, t, c, 0);
}

// Takes a GL texture id directly and maps the whole texture onto the rectangle. With glyphs set,
// the given id is ignored and the whole atlas is shown. Unlike quad, it queues empty and
// transparent rectangles too.
void Batch2D::quadOfTexture(const Rect& r, Color c, unsigned texture, bool glyphs) {
    const Vec2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    const Vec2 t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    emitQuad(append(glyphs ? m_atlasTexture : texture, 6), p, t, c, glyphs ? 1.0f : 0.0f);
}

// Turns the corners about the rectangle's centre while each keeps its texture coordinate, so the
// picture turns along. For a 40 by 20 rectangle at 90 degrees, the top-left offset (-20, -10)
// becomes (10, -20).
void Batch2D::quadRotated(const Rect& r, float degrees, Color c, std::string_view texture, Rect uv) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    const float a = degrees * kPi / 180.0f, cs = std::cos(a), sn = std::sin(a);
    const Vec2 m = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const Vec2 corner[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    Vec2 p[4];
    // y grows downwards, so this turn is clockwise on screen.
    for (int i = 0; i < 4; ++i)
        p[i] = {m.x + corner[i].x * cs - corner[i].y * sn, m.y + corner[i].x * sn + corner[i].y * cs};
    const Vec2 t[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    emitQuad(append(textureOf(texture), 6), p, t, c, 0);
}

// Draws a pie-shaped part of the rectangle as a fan of triangles around its centre, starting at 12
// o'clock. On a square, fill 0.25 ends at 90 degrees and passes the corner at 45, so the angles 0,
// 45 and 90 give two triangles.
void Batch2D::radial(const Rect& r, Color c, std::string_view texture, float fill, bool clockwise) {
    fill = clamp01(fill);
    if (r.width <= 0 || r.height <= 0 || c.a <= 0 || fill <= 0) return;
    if (fill >= 1) return quad(r, c, texture);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const Vec2 m = r.center();
    // The point of the rect's outline in the direction `a` (radians from 12 o'clock, clockwise).
    auto edge = [&](float a) {
        float dx = std::sin(a), dy = -std::cos(a);
        // Scales the direction until it meets the nearer pair of sides. Straight up, dx is 0 and
        // dy is -1, so k is hh and the point is (0, -hh).
        float k = 1.0f / std::max(std::fabs(dx) / hw, std::fabs(dy) / hh);
        return Vec2{dx * k, dy * k};
    };
    // Sweep angles: the start, each corner passed (the outline bends there), the end.
    const float end = fill * 2 * kPi, corner = std::atan2(hw, hh);
    // Room for the start, at most four corners and the end.
    float angles[6];
    int n = 0;
    angles[n++] = 0;
    // The corner angles are listed in rising order, which keeps the fan in sweep order. The strict
    // comparison leaves out a corner that equals the end, which would add an empty triangle.
    for (float ca : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
        if (ca < end) angles[n++] = ca;
    angles[n++] = end;
    const uint8_t cr = unorm(c.r), cg = unorm(c.g), cb = unorm(c.b), ca = unorm(c.a);
    Vertex* v = append(textureOf(texture), static_cast<uint32_t>(3 * (n - 1)));
    auto put = [&](Vertex& out, Vec2 off) {
        // Mirrors the position before the texture coordinates are derived from it, so a
        // counter-clockwise sweep uncovers the same unmirrored picture.
        if (!clockwise) off.x = -off.x;
        const float x = m.x + off.x, y = m.y + off.y;
        out = {x, y, (x - r.x) / r.width, (y - r.y) / r.height, cr, cg, cb, ca, 0};
    };
    for (int i = 0; i + 1 < n; ++i) {
        put(*v++, {0, 0});
        put(*v++, edge(angles[i]));
        put(*v++, edge(angles[i + 1]));
    }
}

// Shared by text and measure, so a measured size follows the same rules as the drawn text. Returns
// a zero size when the pixel size is not positive, the text is empty or the font does not load.
Vec2 Batch2D::layout(std::string_view s, const Rect& box, float px, Color c, int hAlign, int vAlign, bool emit) {
    if (!(px > 0) || s.empty() || !m_font.load()) return {};
    const int key = FontAtlas::sizeKey(px);
    // Glyph metrics and bitmaps belong to the size `key`, and k scales them to the requested one:
    // with key 32 and px 40, k is 1.25. Kerning and line metrics are asked for at px, so they are
    // not scaled.
    const float k = px / static_cast<float>(key);
    // Pass 1: line widths.
    m_lineWidths.clear();
    float w = 0, widest = 0;
    int prev = -1;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = decodeUtf8(s, i);
        if (cp == '\n') {
            m_lineWidths.push_back(w);
            widest = std::max(widest, w);
            w = 0;
            // No kerning between the last glyph of one line and the first of the next.
            prev = -1;
            continue;
        }
        if (cp == '\r') continue;
        const FontAtlas::Glyph* g = m_font.glyph(cp, key);
        if (prev >= 0) w += m_font.kerning(prev, g->glyphIndex, px);
        w += g->advance * k;
        prev = g->glyphIndex;
    }
    // The last line has no newline to close it. A text ending in a newline therefore gets a final
    // line of width 0, which counts towards the height.
    m_lineWidths.push_back(w);
    widest = std::max(widest, w);
    const float lineH = m_font.lineHeight(px);
    // One line step between neighbouring baselines, plus the extent of a single line. Three lines
    // with line height 20, ascent 15 and descent -5 give 40 + 20 = 60.
    const float height = static_cast<float>(m_lineWidths.size() - 1) * lineH + (m_font.ascent(px) - m_font.descent(px));
    if (!emit) return {widest, height};

    // Pass 2: glyph quads.
    float top = box.y;
    if (vAlign == 1) top += (box.height - height) * 0.5f;
    if (vAlign == 2) top += box.height - height;
    const uint8_t cr = unorm(c.r), cg = unorm(c.g), cb = unorm(c.b), ca = unorm(c.a);
    const float inv = 1.0f / FontAtlas::kAtlasSize;
    size_t line = 0;
    auto lineStart = [&](size_t l) {
        float x = box.x, lw = m_lineWidths[l];
        if (hAlign == 1) x += (box.width - lw) * 0.5f;
        if (hAlign == 2) x += box.width - lw;
        // Lines start on whole pixels, since centring often yields a half.
        return std::round(x);
    };
    float penX = lineStart(0);
    float baseline = std::round(top + m_font.ascent(px));
    prev = -1;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = decodeUtf8(s, i);
        if (cp == '\n') {
            ++line;
            penX = lineStart(line);
            baseline = std::round(top + m_font.ascent(px) + static_cast<float>(line) * lineH);
            prev = -1;
            continue;
        }
        if (cp == '\r') continue;
        const FontAtlas::Glyph* g = m_font.glyph(cp, key);
        if (prev >= 0) penX += m_font.kerning(prev, g->glyphIndex, px);
        prev = g->glyphIndex;
        // Glyphs without a bitmap queue no quad but still move the pen below.
        if (g->w > 0) {
            // At the native size each glyph snaps to a whole pixel so its texels match screen
            // pixels. Only x0 is rounded; penX keeps its fraction, so rounding errors don't add up
            // along the line.
            const float x0 = k == 1.0f ? std::round(penX + g->xoff) : penX + g->xoff * k;
            const float y0 = baseline + g->yoff * k;
            const float x1 = x0 + static_cast<float>(g->w) * k, y1 = y0 + static_cast<float>(g->h) * k;
            const float u0 = static_cast<float>(g->x) * inv, v0 = static_cast<float>(g->y) * inv;
            const float u1 = static_cast<float>(g->x + g->w) * inv, v1 = static_cast<float>(g->y + g->h) * inv;
            Vertex* v = append(m_atlasTexture, 6);
            v[0] = {x0, y0, u0, v0, cr, cg, cb, ca, 1};
            v[1] = {x1, y0, u1, v0, cr, cg, cb, ca, 1};
            v[2] = {x1, y1, u1, v1, cr, cg, cb, ca, 1};
            v[3] = v[0];
            v[4] = v[2];
            v[5] = {x0, y1, u0, v1, cr, cg, cb, ca, 1};
        }
        penX += g->advance * k;
    }
    return {widest, height};
}

void Batch2D::text(std::string_view utf8, const Rect& box, float pixelSize, Color c, int hAlign, int vAlign) {
    if (c.a <= 0) return;
    layout(utf8, box, pixelSize, c, hAlign, vAlign, true);
}

Vec2 Batch2D::measure(std::string_view utf8, float pixelSize) { return layout(utf8, {}, pixelSize, {}, 0, 0, false); }

// A nested clip is cut to the one around it, so it can only narrow the area. Rectangles stay in
// m_clips after a pop, because queued commands refer to them by index until flush.
void Batch2D::pushClip(const Rect& r) {
    Rect c = m_clipStack.empty() ? r : intersect(m_clips[static_cast<size_t>(m_clipStack.back())], r);
    m_clips.push_back(c);
    m_clipStack.push_back(static_cast<int>(m_clips.size() - 1));
}

void Batch2D::popClip() {
    if (!m_clipStack.empty()) m_clipStack.pop_back();
}

// Loads into a separate atlas, so the current font stays in use on failure. A load that ended up
// with a path other than the requested one counts as a failure too.
bool Batch2D::setFont(const std::string& path) {
    FontAtlas next;
    if (!next.load(path) || next.path() != path) return false;
    m_font = std::move(next);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool Batch2D::initGl(TextureCache* textures, std::string& why) {
    m_textures = textures;
    m_program = linkProgram("ui", shaders::kUiVertex, shaders::kUiFragment, "", why);
    if (!m_program) return false;
    m_uScreen = glGetUniformLocation(m_program, "uScreen");
    glUseProgram(m_program);
    // Texture unit 0 is the one flush activates. The program keeps this value, so it is set once.
    glUniform1i(glGetUniformLocation(m_program, "uTex"), 0);

    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so the bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
    m_vboCapacity = 0;

    glGenTextures(1, &m_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The whole atlas goes up with the first flush (the texture starts undefined).
    if (m_font.loaded()) m_font.resetIfFull();
    // Rows already marked as uploaded are no longer dirty, so the dirty range alone would leave
    // them out of this new texture.
    m_atlasUploadAll = true;
    return true;
}

// Needs the GL context to be current. The zeroed handles make a second call harmless and turn
// flush into a plain discard of the queue, while the font's pixels stay in memory for a later
// initGl.
void Batch2D::shutdownGl() {
    if (m_program) glDeleteProgram(m_program);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_atlasTexture) glDeleteTextures(1, &m_atlasTexture);
    m_program = m_vbo = m_vao = m_atlasTexture = 0;
    m_vboCapacity = 0;
    m_textures = nullptr;
    m_vertices.clear();
    m_commands.clear();
}

void Batch2D::flush(RenderStats& stats) {
    // When nothing can be drawn the queue is still emptied, so it does not grow from frame to
    // frame.
    if (!m_program || m_commands.empty() || m_width <= 0 || m_height <= 0) {
        m_vertices.clear();
        m_commands.clear();
        return;
    }
    // Glyphs rasterised since the last upload.
    if (m_font.loaded() && (m_atlasUploadAll || m_font.dirtyTop() < m_font.dirtyBottom())) {
        // Whole atlas rows are sent, so the source is simply offset by `top` rows. A dirty range
        // of 40 to 72 uploads 32 rows starting at row 40.
        const int top = m_atlasUploadAll ? 0 : m_font.dirtyTop();
        const int bottom = m_atlasUploadAll ? FontAtlas::kAtlasSize : m_font.dirtyBottom();
        glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, FontAtlas::kAtlasSize, bottom - top, GL_RED, GL_UNSIGNED_BYTE,
                        m_font.pixels().data() + static_cast<size_t>(top) * FontAtlas::kAtlasSize);
        m_font.markUploaded();
        m_atlasUploadAll = false;
    }

    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const size_t bytes = m_vertices.size() * sizeof(Vertex);
    // The capacity only grows, so the store keeps its size when a frame has fewer vertices.
    m_vboCapacity = std::max(bytes, m_vboCapacity);
    // A fresh store each frame (orphaning), so the upload never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_vertices.data());

    glUseProgram(m_program);
    glUniform2f(m_uScreen, static_cast<float>(m_width), static_cast<float>(m_height));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Culling must be off because a counter-clockwise radial is mirrored, which reverses the
    // winding of its triangles.
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that drawing over an opaque target leaves it opaque:
    // source alpha 0.5 over 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    const unsigned white = m_textures ? m_textures->white() : 0;
    unsigned bound = ~0u;
    // Commands hold -1 or a valid index, so -2 makes the first command set the scissor state
    // whatever it was before.
    int clip = -2;
    for (const Command& c : m_commands) {
        if (c.clip != clip) {
            clip = c.clip;
            if (clip < 0) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                // Clips are measured from the top, so y is flipped: with a height of 600, a clip
                // from y 100 to 150 gets the scissor origin 450.
                const Rect& r = m_clips[static_cast<size_t>(clip)];
                glEnable(GL_SCISSOR_TEST);
                // GL's scissor box starts at the bottom-left corner.
                glScissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(m_height - r.yMax())),
                          static_cast<GLsizei>(std::ceil(r.width)), static_cast<GLsizei>(std::ceil(r.height)));
            }
        }
        const unsigned tex = c.texture ? c.texture : white;
        if (tex != bound) {
            glBindTexture(GL_TEXTURE_2D, tex);
            bound = tex;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first), static_cast<GLsizei>(c.count));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(c.count / 3);
    }
    // The scissor test would otherwise also cut later drawing and clears.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // m_clips stays, since m_clipStack may still point into it and drawing can go on under the
    // same clip; begin clears both.
    m_vertices.clear();
    m_commands.clear();
}

}  // namespace engine
