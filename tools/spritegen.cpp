// spritegen: draws the interface sprites (buttons, icons, the joystick), the skin icons and the
// locked-skin silhouettes into PNG files at build time, so the repository carries no binary
// art. Every shape is a signed distance field: its edge is anti-aliased from the distance, and a
// soft shadow is the same field blurred by a smooth step.
//
//   spritegen <resources folder>  writes <folder>/<Path>.png for every sprite, by the resource
//                                 path the game loads it by ("Sprites/Play", "Icon/Child3")
#include <stb_image_write.h>
#include <string_view>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

// A point or an offset in pixels. With y pointing down, a negative y offset moves up the picture.
struct V2 {
    float x = 0, y = 0;
    V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
    V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
    V2 operator*(float s) const { return {x * s, y * s}; }
};
float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float len(V2 a) { return std::sqrt(dot(a, a)); }
// Because y points down, a positive angle turns clockwise on screen: {1, 0} turned by kPi / 2
// becomes {0, 1}, from right to down.
V2 rotate(V2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Holds two kinds of colour: paints carry plain alpha, while the pixels inside Picture are
// premultiplied. Converting happens in Picture::over and Picture::write. The default is opaque
// white.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};
// Takes 0xRRGGBB, with the alpha given apart: hex(0x2E7D32) gives 46, 125 and 50 over 255, about
// 0.18, 0.49 and 0.20.
Rgba hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
Rgba mix(Rgba a, Rgba b, float t) {
    // The clamp lets gradients pass a t outside 0 to 1: beyond either end the end colour simply
    // carries on.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float smoothstep(float e0, float e1, float x) {
    // The two edges must differ, since their distance is the divisor.
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// ---- distance fields (pixels, y down; negative inside) ----
using Sdf = std::function<float(V2)>;

// Distances are combined by a few idioms throughout: d - n grows a shape by n pixels and rounds
// its corners, std::max(a, b) keeps the overlap, and std::fabs(d) - n leaves a band 2n wide along
// the edge.
float circle(V2 p, V2 c, float r) { return len(p - c) - r; }
float roundBox(V2 p, V2 c, V2 half, float r) {
    // The radius is part of `half`, so rounding does not enlarge the box; r should not exceed the
    // smaller half. With half {120, 144} and r 36, a point 130 right of the centre has q.x = 130 -
    // 120 + 36 = 46 and a negative q.y, so its distance is 46 - 36 = 10.
    const V2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    const V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float segment(V2 p, V2 a, V2 b, float r) {
    const V2 pa = p - a, ba = b - a;
    // h is the place along the line nearest to p, clamped so that points past an end measure to
    // that end, which gives round caps. The ends a and b must differ, or this divides by zero.
    const float h = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0f, 1.0f);
    return len(pa - ba * h) - r;
}
float ellipse(V2 p, V2 c, V2 radii) {
    // Not exact away from the edge, which is all the anti-aliasing needs.
    const V2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    // Scaled by the smaller radius, so distances along the longer axis come out short: with radii
    // {52, 40}, a point 10 pixels beyond the long end gives (62 / 52 - 1) * 40, about 7.7.
    // Subtracting n therefore widens the long axis by more than n; for an even rim, enlarge the
    // radii instead.
    return (len(q) - 1.0f) * std::min(radii.x, radii.y);
}
// Works for concave outlines and for either winding. It needs at least one point, and neighbouring
// points must differ, because each edge's squared length is a divisor.
float polygon(V2 p, const std::vector<V2>& v) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last point, so the closing edge is included and the list need
    // not repeat its first point.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const V2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
        d = std::min(d, dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Flips the sign for an edge that spans p's row and lies on one side of p; an odd number
        // of flips means inside. Pairing >= with < keeps a point exactly on the row from being
        // counted for both edges that meet there.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    // The loop compares squared distances, so one root at the end is enough.
    return s * std::sqrt(d);
}
float unite(float a, float b) { return std::min(a, b); }
// Negating b turns it inside out, so the maximum keeps what is inside a and outside b.
float cut(float a, float b) { return std::max(a, -b); }

// ---- the picture: premultiplied colour, composited front over back ----
class Picture {
public:
    // Starts fully transparent, so whatever no fill touches stays clear in the PNG.
    Picture(int w, int h) : m_w(w), m_h(h), m_px(static_cast<size_t>(w) * h, Rgba{0, 0, 0, 0}) {}
    int width() const { return m_w; }
    int height() const { return m_h; }

    /// Paints the inside of `sdf` with `paint(p)`, anti-aliased over one pixel.
    template <class Paint>
    void fill(const Sdf& sdf, Paint paint, float opacity = 1.0f) {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) {
                // Samples the centre of the pixel, so a shape with whole-number edges lines up
                // with the pixel grid.
                const V2 p{x + 0.5f, y + 0.5f};
                // Coverage runs from 1 at half a pixel inside the edge, through 0.5 on it, to 0 at
                // half a pixel outside.
                const float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
                // `paint` runs just for pixels the shape touches, and the result lands on top of
                // earlier fills, so the order of calls is the order of layers.
                if (cover > 0.0f) over(x, y, paint(p), cover * opacity);
            }
    }
    void fill(const Sdf& sdf, Rgba c, float opacity = 1.0f) {
        fill(
            sdf, [c](V2) { return c; }, opacity);
    }
    /// A vertical gradient from `top` at y0 to `bottom` at y1.
    void fillGradient(const Sdf& sdf, Rgba top, Rgba bottom, float y0, float y1, float opacity = 1.0f) {
        // y0 and y1 must differ. They need not match the shape's extent: rows outside them take
        // the nearer end colour.
        fill(
            sdf, [&](V2 p) { return mix(top, bottom, (p.y - y0) / (y1 - y0)); }, opacity);
    }
    /// A soft dark shadow of the shape, moved by `offset`.
    void shadow(const Sdf& sdf, V2 offset, float blur, float opacity) {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) {
                // Moving the sample back by the offset moves the shape forward: with {0, 8}, the
                // pixel row at y = 100 tests the shape at y = 92.
                const float d = sdf(V2{x + 0.5f, y + 0.5f} - offset);
                // Fades over 2 * blur pixels centred on the edge, where it is at half strength. A
                // blur of 0 would make both ends of the smooth step equal. The canvas must leave
                // room for offset plus blur, or the shadow is cropped.
                const float cover = 1.0f - smoothstep(-blur, blur, d);
                if (cover > 0.0f) over(x, y, hex(0x000000), cover * opacity);
            }
    }

    /// A copy at another size, sampled bilinearly (premultiplied, so edges stay clean).
    Picture resized(int w, int h) const {
        Picture out(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Maps the centre of an output pixel back into this picture. Going from 192 to 256
                // wide, x = 1 gives 1.5 * 0.75 - 0.5 = 0.625, so it takes 37.5% of column 0 and
                // 62.5% of column 1. For x = 0 the result is -0.125, which the clamp brings to 0.
                const float sx = std::clamp((x + 0.5f) * m_w / w - 0.5f, 0.0f, m_w - 1.0f);
                const float sy = std::clamp((y + 0.5f) * m_h / h - 0.5f, 0.0f, m_h - 1.0f);
                const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
                // On the last column or row the neighbour is the pixel itself, which keeps the
                // reads inside the buffer.
                const int x1 = std::min(x0 + 1, m_w - 1), y1 = std::min(y0 + 1, m_h - 1);
                const float fx = sx - x0, fy = sy - y0;
                auto at = [&](int px, int py) { return m_px[static_cast<size_t>(py) * m_w + px]; };
                const Rgba top = mix(at(x0, y0), at(x1, y0), fx), bottom = mix(at(x0, y1), at(x1, y1), fx);
                out.m_px[static_cast<size_t>(y) * w + x] = mix(top, bottom, fy);
            }
        return out;
    }

    // PNG stores plain alpha, so the premultiplied colours are divided back by their alpha first.
    // The folder must exist already; false means the image writer failed.
    bool write(const std::filesystem::path& file) const {
        std::vector<unsigned char> bytes(m_px.size() * 4);
        for (size_t i = 0; i < m_px.size(); ++i) {
            const Rgba& c = m_px[i];
            const float a = std::clamp(c.a, 0.0f, 1.0f);
            // Fully transparent pixels keep the colour of the edge beside them white, so that a
            // filtered edge never darkens.
            const float inv = a > 0.0f ? 1.0f / a : 0.0f;
            // A half-covered white pixel is held as 0.5, 0.5, 0.5, 0.5 and is written as full
            // white at half alpha.
            const Rgba s = a > 0.0f ? Rgba{c.r * inv, c.g * inv, c.b * inv, a} : Rgba{1, 1, 1, 0};
            bytes[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(s.r, 0.0f, 1.0f) * 255));
            bytes[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(s.g, 0.0f, 1.0f) * 255));
            bytes[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(s.b, 0.0f, 1.0f) * 255));
            bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(a * 255));
        }
        // The last argument is the length of a row in bytes, four per pixel with no padding.
        return stbi_write_png(file.string().c_str(), m_w, m_h, 4, bytes.data(), m_w * 4) != 0;
    }

private:
    // Puts a plain-alpha colour over the stored pixel and keeps the result premultiplied. The
    // paint's own alpha and the coverage multiply: hex(0xFFFFFF, 0.5f) at coverage 0.5 adds 0.25
    // white and leaves 75% of what was there.
    void over(int x, int y, Rgba c, float alpha) {
        const float a = c.a * alpha;
        Rgba& d = m_px[static_cast<size_t>(y) * m_w + x];
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    }

    int m_w, m_h;
    // Row by row from the top, pixel x, y at y * m_w + x, premultiplied.
    std::vector<Rgba> m_px;
};

// A glossy band over the upper part of a shape: what makes a flat button look pressable.
void gloss(Picture& pic, const Sdf& shape, float yTop, float yBottom, float strength = 0.35f) {
    // The maximum cuts the shape off at yBottom, where the white has faded to nothing, so no line
    // shows. Call it after the face is filled, since it lies over whatever is there.
    pic.fill([&](V2 p) { return std::max(shape(p), p.y - yBottom); },
             [&](V2 p) { return mix(hex(0xFFFFFF, strength), hex(0xFFFFFF, 0.0f), (p.y - yTop) / (yBottom - yTop)); });
}

// A casual-game button body: shadow, dark rim, gradient face, gloss.
void buttonBody(Picture& pic, V2 c, V2 half, float r, Rgba rim, Rgba top, Rgba bottom) {
    // The inner box loses the same 6 pixels from both halves and from the radius, so the corners
    // stay concentric and the rim keeps an even width. r has to be larger than this.
    const float rimW = 6.0f;
    auto outer = [=](V2 p) { return roundBox(p, c, half, r); };
    auto inner = [=](V2 p) { return roundBox(p, c, {half.x - rimW, half.y - rimW}, r - rimW); };
    pic.shadow(outer, {0, 8}, 9, 0.35f);
    pic.fill(outer, rim);
    pic.fillGradient(inner, top, bottom, c.y - half.y, c.y + half.y);
    gloss(pic, inner, c.y - half.y, c.y - half.y * 0.15f, 0.4f);
}

Picture play() {
    Picture pic(512, 192);
    // Centred at 90, not at the canvas's middle of 96, to make room for the shadow: the body ends
    // at 90 + 78 = 168, and the shadow, moved by 8 and blurred by 9, ends at 185 of 192.
    const V2 c{256, 90};
    buttonBody(pic, c, {240, 78}, 64, hex(0x2E7D32), hex(0x8BE36A), hex(0x3FAE3A));
    const std::vector<V2> tri{{228, 50}, {228, 130}, {298, 90}};
    // Subtracting 8 rounds the triangle's corners and also pushes its sides out by 8, so the
    // points are set smaller than the arrow looks.
    auto arrow = [&](V2 p) { return polygon(p, tri) - 8.0f; };
    // The same arrow 4 pixels lower in dark green, painted first so that just its lower edge shows
    // under the white one.
    pic.fill([&](V2 p) { return arrow(p - V2{0, 4}); }, hex(0x1B5E20, 0.45f));
    pic.fill(arrow, hex(0xFFFFFF));
    return pic;
}

Picture button() {
    Picture pic(256, 128);
    const V2 c{128, 60};
    auto outer = [=](V2 p) { return roundBox(p, c, {116, 48}, 36); };
    pic.shadow(outer, {0, 6}, 8, 0.3f);
    pic.fill(outer, hex(0xD8D8D8));
    // Five pixels less in both halves and in the radius, which leaves an even grey rim of 5.
    auto inner = [=](V2 p) { return roundBox(p, c, {111, 43}, 31); };
    pic.fillGradient(inner, hex(0xFFFFFF), hex(0xEEEEEE), c.y - 43, c.y + 43);
    return pic;
}

Picture coin() {
    Picture pic(256, 256);
    const V2 c{128, 124};
    pic.shadow([=](V2 p) { return circle(p, c, 112); }, {0, 8}, 8, 0.35f);
    pic.fill([=](V2 p) { return circle(p, c, 112); }, hex(0xB8770B));
    pic.fillGradient([=](V2 p) { return circle(p, c, 100); }, hex(0xFFE680), hex(0xF2A900), 24, 224);
    // A raised line on the face: a band 6 pixels wide, from radius 77 to 83.
    pic.fill([=](V2 p) { return std::fabs(circle(p, c, 80)) - 3.0f; }, hex(0xC98A10, 0.8f));
    std::vector<V2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, taken in turn at radius 58 and 26, make the five-pointed
        // star. The angle starts at -kPi / 2, which is straight up with y down, so one tip points
        // upward.
        const float a = -kPi / 2 + i * kPi / 5;
        const float r = i % 2 ? 26.0f : 58.0f;
        star.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    auto starShape = [&](V2 p) { return polygon(p, star) - 3.0f; };
    pic.fill([&](V2 p) { return starShape(p - V2{0, 4}); }, hex(0xB8770B, 0.6f));
    pic.fill(starShape, hex(0xFFF4C2));
    pic.fill([=](V2 p) { return ellipse(p, {92, 70}, {26, 14}); }, hex(0xFFFFFF, 0.55f));
    return pic;
}

// The snake every snake picture is drawn from: a wave from the lower left up to the head.
struct SnakeShape {
    // 25 points from tail to neck. Other code picks points out by index, so changing their number
    // moves the skin patterns.
    std::vector<V2> spine;
    V2 head{160, 96};
    SnakeShape() {
        for (int i = 0; i <= 24; ++i) {
            const float t = i / 24.0f;
            // The straight climb from {40, 210} carries a sine wave 22 pixels high. The last point
            // comes to about {150, 141}, near enough to the head at {160, 96} for the thick body
            // to run into it.
            spine.push_back({40 + 110 * t, 210 - 90 * t + 22 * std::sin(t * 2.4f * kPi)});
        }
    }
    float body(V2 p, float r) const {
        float d = 1e9f;
        // The nearest of the 24 segments wins; their round caps close the joints where the line
        // bends.
        for (size_t i = 1; i < spine.size(); ++i) d = std::min(d, segment(p, spine[i - 1], spine[i], r));
        return d;
    }
    // The radii grow instead of the distance shrinking, which keeps an outline even on both axes.
    float headShape(V2 p, float grow) const { return ellipse(p, head, {52 + grow, 40 + grow}); }
    // Uses the radius 21 and growth 5 of the dark outline in snake(), so silhouette and icon share
    // their contour, except that here the body is not trimmed to a disc.
    float outline(V2 p) const { return unite(body(p, 21), headShape(p, 5)); }
    /// The unit direction across the body at spine point i.
    V2 across(size_t i) const {
        // Takes the direction from the point before to the point after; at either end the missing
        // neighbour is replaced by the point itself, so the difference is one-sided but not zero.
        const V2 d = spine[std::min(i + 1, spine.size() - 1)] - spine[i > 0 ? i - 1 : 0];
        const float l = len(d);
        return {-d.y / l, d.x / l};
    }
};

// What a skin adds to the plain body.
enum class SnakePattern { None, Stripes, Spots, Crown };

// Filled by position in snakeShow, snakeDead and snakeSkin, so a field added or moved in the
// middle shifts their colours. The pattern and its colour may be left off.
struct SnakeColours {
    Rgba rim, disc, outline, body, belly;
    bool dead;
    SnakePattern pattern = SnakePattern::None;
    Rgba mark{};  ///< the pattern's colour
};

// A small crown with three points standing on the line y = base around x = cx.
float crownShape(V2 p, float cx, float base, float halfWidth, float height) {
    // The middle tip stands 5% higher than the outer ones and the dips reach 55%. With base 82 and
    // height 52 the outer tips are at y = 30, the middle one at 27.4 and the dips at 53.4, before
    // the 2 pixels of rounding.
    const float w = halfWidth, h = height;
    const std::vector<V2> crown{{cx - w, base},
                                {cx - w, base - h},
                                {cx - w * 0.5f, base - h * 0.55f},
                                {cx, base - h * 1.05f},
                                {cx + w * 0.5f, base - h * 0.55f},
                                {cx + w, base - h},
                                {cx + w, base}};
    return polygon(p, crown) - 2.0f;
}

// Paints from back to front: disc, outline, body, pattern, head, crown, face. The pattern must
// come before the head, which covers the neck, and the face after it.
Picture snake(const SnakeColours& k) {
    Picture pic(256, 256);
    const V2 c{128, 124};
    const SnakeShape s;
    auto disc = [=](V2 p) { return circle(p, c, 104); };
    pic.shadow([=](V2 p) { return circle(p, c, 116); }, {0, 7}, 8, 0.35f);
    pic.fill([=](V2 p) { return circle(p, c, 116); }, k.rim);
    pic.fillGradient(disc, mix(k.disc, hex(0xFFFFFF), 0.4f), k.disc, 20, 228);

    // The body, kept inside the disc.
    auto body = [&](V2 p, float r) { return std::max(s.body(p, r), disc(p)); };
    // Body and head share one outline fill, so no dark line runs between them. It is 5 pixels
    // wider than the body's radius of 16 and than the head's own shape.
    pic.fill([&](V2 p) { return unite(body(p, 21), s.headShape(p, 5)); }, k.outline);
    pic.fill([&](V2 p) { return body(p, 16); }, k.body);
    pic.fill([&](V2 p) { return body(p, 7); }, k.belly, 0.7f);
    // The pattern lies on the body only, the way the model's parts sit on its segments.
    // The spine points between the disc's edge and the neck: where the body shows.
    const size_t marks[] = {7, 10, 13, 16};
    // With SnakePattern::None no branch applies and the loop paints nothing.
    for (size_t i : marks) {
        const V2 at = s.spine[i], n = s.across(i);
        if (k.pattern == SnakePattern::Stripes) {
            // The stripe reaches 20 to either side, past the body's radius of 16; the maximum in
            // the fill trims it to the body's edge.
            auto stripe = [&](V2 p) { return segment(p, at + n * 20.0f, at - n * 20.0f, 4.5f); };
            pic.fill([&](V2 p) { return std::max(stripe(p), body(p, 16)); }, k.mark);
        } else if (k.pattern == SnakePattern::Spots) {
            // Two dots abreast: centres 7.5 off the spine with radius 5 cover 2.5 to 12.5, clear
            // of the middle and inside the 16 of the body.
            for (float side : {-7.5f, 7.5f})
                pic.fill([&](V2 p) { return std::max(circle(p, at + n * side, 5.0f), body(p, 16)); }, k.mark);
        } else if (k.pattern == SnakePattern::Crown) {
            // One dot on the spine at each mark, in the colour of the crown.
            pic.fill([&](V2 p) { return std::max(circle(p, at, 5.0f), body(p, 16)); }, k.mark);
        }
    }
    pic.fillGradient([&](V2 p) { return s.headShape(p, 0); }, mix(k.body, hex(0xFFFFFF), 0.25f), k.body, 56, 136);
    if (k.pattern == SnakePattern::Crown) {
        // The crown's place is written in numbers, not taken from SnakeShape::head: x = 160 is the
        // head's centre and the base at 64 sits 8 below the head's top at 56. Moving the head
        // means moving this, the eyes and the mouth too.
        auto crown = [](V2 p) { return crownShape(p, 160, 64, 30, 40); };
        pic.fill([&](V2 p) { return crown(p) - 4.0f; }, mix(k.mark, hex(0x000000), 0.45f));
        pic.fillGradient(crown, mix(k.mark, hex(0xFFFFFF), 0.45f), k.mark, 22, 64);
        pic.fill([](V2 p) { return circle(p, {160, 52}, 5); }, hex(0xD81B60));
    }

    // Eyes, and a forked tongue for the live one.
    for (float ex : {142.0f, 182.0f}) {
        const V2 e{ex, 84};
        // A dead snake gets two crossed strokes for an eye; a live one gets white, pupil and a
        // small glint, each over the last.
        if (k.dead) {
            pic.fill(
                [=](V2 p) {
                    return unite(segment(p, e + V2{-9, -9}, e + V2{9, 9}, 3.5f),
                                 segment(p, e + V2{-9, 9}, e + V2{9, -9}, 3.5f));
                },
                hex(0x263238));
        } else {
            pic.fill([=](V2 p) { return circle(p, e, 12); }, hex(0xFFFFFF));
            pic.fill([=](V2 p) { return circle(p, e + V2{2, 1}, 6); }, hex(0x1B1B1B));
            pic.fill([=](V2 p) { return circle(p, e + V2{4, -2}, 2); }, hex(0xFFFFFF));
        }
    }
    if (!k.dead) {
        // The root lies just inside the head, whose lower edge is near y = 136, so the tongue
        // joins it without a gap. From the fork two thinner strokes part by 8 pixels to each side.
        const V2 root{166, 132}, fork{166, 152};
        pic.fill(
            [=](V2 p) {
                return unite(segment(p, root, fork, 3.5f),
                             unite(segment(p, fork, fork + V2{-8, 10}, 3), segment(p, fork, fork + V2{8, 10}, 3)));
            },
            hex(0xE53935));
    } else {
        pic.fill([=](V2 p) { return segment(p, {148, 118}, {176, 118}, 3); }, hex(0x263238));
    }
    return pic;
}

// ---- the skins: one icon a skin in the colours of its model, and the locked silhouettes ----

enum class Hat { None, Cap, StrawHat, Crown };

// The hat's colours are used just by hats that exist; with Hat::None they can be left at their
// default.
struct ChildLook {
    Rgba shirt;
    Hat hat;
    Rgba hatColour{}, hatAccent{};
};

const Rgba kSkinTone = hex(0xFFD9B3);
const Rgba kHair = hex(0x6D4C41);

// The child as a bust: shoulders in the shirt, the head above.
float childShoulders(V2 p) { return roundBox(p, {128, 222}, {80, 50}, 44); }
// This and childShoulders also shape the locked silhouette, so a change here alters both pictures
// together.
float childHead(V2 p) { return circle(p, {128, 120}, 54); }

Picture childIcon(const ChildLook& k) {
    Picture pic(256, 256);
    const V2 c{128, 124};
    auto disc = [=](V2 p) { return circle(p, c, 104); };
    pic.shadow([=](V2 p) { return circle(p, c, 116); }, {0, 7}, 8, 0.35f);
    pic.fill([=](V2 p) { return circle(p, c, 116); }, mix(k.shirt, hex(0x000000), 0.35f));
    pic.fillGradient(disc, hex(0xFFFFFF), mix(k.shirt, hex(0xFFFFFF), 0.65f), 20, 228);

    // The shoulders' box runs down to y = 272, past the canvas; the disc, which ends at 228, gives
    // the bust its round lower edge.
    auto shoulders = [&](V2 p) { return std::max(childShoulders(p), disc(p)); };
    pic.fill([&](V2 p) { return shoulders(p) + 0.0f; }, mix(k.shirt, hex(0x000000), 0.35f));
    // Pulled in by 5 against both the shirt and the disc, so that the darker layer beneath shows
    // as a rim along both edges.
    pic.fillGradient([&](V2 p) { return std::max(childShoulders(p) + 5.0f, disc(p) + 5.0f); },
                     mix(k.shirt, hex(0xFFFFFF), 0.25f), k.shirt, 170, 228);
    // Head and hair come after the shirt and hide its collar; the hat comes last and covers the
    // hair.
    pic.fill([](V2 p) { return childHead(p) - 4.0f; }, mix(kSkinTone, hex(0x000000), 0.35f));
    pic.fillGradient(childHead, hex(0xFFF1E3), kSkinTone, 66, 174);
    // Hair over the top of the head.
    pic.fill([](V2 p) { return std::max(childHead(p), p.y - 92 + 8 * std::cos((p.x - 128) / 14)); }, kHair);
    // Face: eyes, cheeks, a smile.
    for (float ex : {106.0f, 150.0f}) {
        pic.fill([=](V2 p) { return circle(p, {ex, 124}, 8); }, hex(0x2B1B17));
        pic.fill([=](V2 p) { return circle(p, {ex + 3, 121}, 2.5f); }, hex(0xFFFFFF));
        // Cheeks sit 8 pixels outward from the eyes: 106 gives 98 and 150 gives 158.
        const V2 cheek{ex + (ex < 128 ? -8.0f : 8.0f), 144};
        pic.fill([=](V2 p) { return ellipse(p, cheek, {10, 6}); }, hex(0xFF8A80, 0.55f));
    }
    // The smile is the lower part of a circle line: a band from radius 17 to 23 around {128, 132},
    // of which just the part below y = 146 is kept.
    pic.fill([](V2 p) { return std::max(std::fabs(circle(p, {128, 132}, 20)) - 3.0f, 146 - p.y); }, hex(0x8D3B2F));

    const Rgba dark = mix(k.hatColour, hex(0x000000), 0.4f);
    switch (k.hat) {
        case Hat::None: break;
        case Hat::Cap: {
            // A circle 4 pixels larger than the head and centred 8 higher, cut flat at y = 90, so
            // it covers the crown of the head from y = 54 down to the brow.
            auto dome = [](V2 p) { return std::max(circle(p, {128, 112}, 58), p.y - 90); };
            auto brim = [](V2 p) { return ellipse(p, {168, 90}, {52, 10}); };
            // The dark outline is drawn once around dome and brim together, then the brim, then
            // the dome, so the dome overlaps the brim with no outline between them. The brim's
            // centre at x = 168 makes the peak point right.
            pic.fill([&](V2 p) { return unite(dome(p), brim(p)) - 4.0f; }, dark);
            pic.fill(brim, mix(k.hatColour, hex(0x000000), 0.15f));
            pic.fillGradient(dome, mix(k.hatColour, hex(0xFFFFFF), 0.35f), k.hatColour, 54, 90);
            pic.fill([](V2 p) { return circle(p, {128, 56}, 6); }, k.hatAccent);
            break;
        }
        case Hat::StrawHat: {
            auto brim = [](V2 p) { return ellipse(p, {128, 82}, {96, 17}); };
            auto top = [](V2 p) { return roundBox(p, {128, 58}, {46, 26}, 14); };
            // Same layering as the cap: joint outline, brim, then the top part over it.
            pic.fill([&](V2 p) { return unite(brim(p), top(p)) - 4.0f; }, dark);
            pic.fill(brim, k.hatColour);
            pic.fillGradient(top, mix(k.hatColour, hex(0xFFFFFF), 0.3f), k.hatColour, 32, 84);
            // The ribbon is one pixel wider on each side than the top part, so none of the straw
            // shows beside it.
            pic.fill([](V2 p) { return roundBox(p, {128, 74}, {47, 7}, 3); }, k.hatAccent);
            break;
        }
        case Hat::Crown: {
            auto crown = [](V2 p) { return crownShape(p, 128, 82, 48, 52); };
            pic.fill([&](V2 p) { return crown(p) - 4.0f; }, dark);
            pic.fillGradient(crown, mix(k.hatColour, hex(0xFFFFFF), 0.45f), k.hatColour, 28, 82);
            pic.fill([](V2 p) { return circle(p, {128, 66}, 8); }, k.hatAccent);
            // Two smaller jewels, 36 pixels to either side of the one in the middle.
            for (float x : {92.0f, 164.0f}) pic.fill([=](V2 p) { return circle(p, {x, 70}, 5); }, k.hatAccent);
            break;
        }
    }
    return pic;
}

// The shop shows a skin not owned yet as its side's flat silhouette: a child (0) or a snake (1).
Picture silhouette(int side, Rgba colour) {
    Picture pic(256, 256);
    const SnakeShape s;
    auto shape = [&](V2 p) {
        // A side other than 0 gives the snake. The child's shoulders are cut level at y = 236,
        // because the box behind them runs off the canvas and no disc trims it here.
        return side == 0 ? unite(childHead(p), std::max(childShoulders(p), p.y - 236)) : s.outline(p);
    };
    pic.fill(shape, colour);
    // A faint inner edge, so the shape reads on a background of its own colour too.
    pic.fill([&](V2 p) { return std::fabs(shape(p) + 6.0f) - 2.0f; }, hex(0xFFFFFF, 0.18f));
    return pic;
}

Picture timeBar() {
    Picture pic(512, 96);
    // A radius equal to the half height turns the box into a pill with half-round ends.
    auto bar = [](V2 p) { return roundBox(p, {256, 48}, {248, 40}, 40); };
    pic.fillGradient(bar, hex(0xFFFFFF), hex(0xE8E8E8), 8, 88);
    // The gloss gets a smaller pill of its own, from y = 18 to 62, cut at 48, so it keeps clear of
    // the bar's edge.
    gloss(
        pic,
        [](V2 p) {
            return roundBox(p, {256, 40}, {232, 22}, 22);
        },
        18, 48, 0.5f);
    return pic;
}

Picture timeBg() {
    Picture pic(512, 96);
    auto bar = [](V2 p) { return roundBox(p, {256, 46}, {252, 44}, 44); };
    // The canvas is used to its last row: the pill ends at 90, and the shadow moved by 3 and
    // blurred by 3 ends at 96.
    pic.shadow(bar, {0, 3}, 3, 0.25f);
    pic.fill(bar, hex(0x3E2A1C, 0.85f));
    pic.fill([](V2 p) { return roundBox(p, {256, 48}, {244, 38}, 38); }, hex(0x1A120C, 0.55f));
    return pic;
}

Picture disc() {
    Picture pic(256, 256);
    pic.fill([](V2 p) { return circle(p, {128, 128}, 124); }, hex(0xFFFFFF));
    return pic;
}

Picture ring() {
    Picture pic(256, 256);
    // A ring 20 pixels thick, from radius 102 to 122.
    pic.fill([](V2 p) { return std::fabs(circle(p, {128, 128}, 112)) - 10.0f; }, hex(0xFFFFFF));
    return pic;
}

Picture joystickBase() {
    Picture pic(256, 256);
    const V2 c{128, 128};
    pic.fill([=](V2 p) { return circle(p, c, 122); }, hex(0x000000, 0.18f));
    // The rim runs from radius 111 to 121, just inside the dark disc of 122.
    pic.fill([=](V2 p) { return std::fabs(circle(p, c, 116)) - 5.0f; }, hex(0xFFFFFF, 0.65f));
    // A chevron at each of the four ways.
    for (int i = 0; i < 4; ++i) {
        // Quarter turns clockwise from the top: up, right, down, left.
        const float a = i * kPi / 2;
        std::vector<V2> tri;
        // The chevron is set around the origin with its tip up, turned there and then moved to the
        // centre; adding c first would swing it around the canvas's corner.
        for (V2 v : {V2{0, -100}, V2{-14, -84}, V2{14, -84}}) tri.push_back(c + rotate(v, a));
        pic.fill([&](V2 p) { return polygon(p, tri) - 2.0f; }, hex(0xFFFFFF, 0.55f));
    }
    return pic;
}

Picture joystickKnob() {
    Picture pic(256, 256);
    const V2 c{128, 124};
    pic.shadow([=](V2 p) { return circle(p, c, 108); }, {0, 8}, 10, 0.35f);
    pic.fill([=](V2 p) { return circle(p, c, 108); }, hex(0xCFD8DC));
    // The face is 8 pixels smaller than the grey disc beneath, which is left as a rim.
    pic.fillGradient([=](V2 p) { return circle(p, c, 100); }, hex(0xFFFFFF), hex(0xE6EAEC), 24, 224);
    pic.fill([=](V2 p) { return ellipse(p, {100, 80}, {34, 18}); }, hex(0xFFFFFF, 0.8f));
    return pic;
}

Picture skin() {
    Picture pic(256, 256);
    const std::vector<V2> shirt{{96, 40},   {52, 58},   {16, 112},  {50, 140},  {72, 120}, {72, 222},
                                {184, 222}, {184, 120}, {206, 140}, {240, 112}, {204, 58}, {160, 40}};
    // The neckline is a bite taken by a circle of radius 34 near the top edge, which reaches down
    // to y = 64.
    auto shape = [&](V2 p) { return cut(polygon(p, shirt) - 8.0f, circle(p, {128, 30}, 34)); };
    pic.shadow(shape, {0, 7}, 8, 0.35f);
    // Growing the finished shape also shrinks the bite to radius 29, so the dark rim follows the
    // neckline as well as the outside.
    pic.fill([&](V2 p) { return shape(p) - 5.0f; }, hex(0x0D47A1));
    pic.fillGradient(shape, hex(0x64B5F6), hex(0x1E88E5), 30, 230);
    // A strip 8 pixels wide down the middle, from x = 124 to 132, trimmed to the shirt.
    pic.fill([&](V2 p) { return std::max(shape(p), std::fabs(p.x - 128) - 4.0f); }, hex(0x0D47A1, 0.35f));
    gloss(pic, shape, 32, 100, 0.35f);
    return pic;
}

Picture setting() {
    Picture pic(256, 256);
    const V2 c{128, 124};
    auto gear = [=](V2 p) {
        const V2 q = p - c;
        const float sector = 2 * kPi / 8;
        // Rounds the point's angle to the nearest of eight directions 45 degrees apart: 100
        // degrees is 2.2 sectors, which rounds to 2, or 90 degrees.
        const float k = std::round(std::atan2(q.y, q.x) / sector) * sector;
        // Turning the point back by that angle lets one tooth, drawn to the right, stand for all
        // eight; the point at 100 degrees is tested at 10. The tooth spans radius 64 to 108, so
        // its foot is buried in the wheel of 78.
        const float tooth = roundBox(rotate(q, -k), {86, 0}, {22, 17}, 6);
        // The hole is cut from the joined shape, so it goes through whatever lies over the centre.
        return cut(unite(circle(p, c, 78), tooth), circle(p, c, 30));
    };
    pic.shadow(gear, {0, 7}, 8, 0.35f);
    pic.fill([&](V2 p) { return gear(p) - 5.0f; }, hex(0x455A64));
    pic.fillGradient(gear, hex(0xF5F7F8), hex(0xAAB6BD), 14, 234);
    pic.fill([=](V2 p) { return std::fabs(circle(p, c, 48)) - 3.0f; }, hex(0x78909C, 0.6f));
    return pic;
}

// A speech bubble as wide as the hints it carries, its tail low on the left; its text goes in
// the body (the templates keep their labels off the tail), with nothing drawn under it.
Picture hint() {
    Picture pic(512, 160);
    const std::vector<V2> tail{{92, 112}, {150, 112}, {70, 154}};
    // The tail's top edge at y = 112 lies above the body's bottom at 116, so the two join into one
    // outline for shadow, rim and face.
    auto bubble = [&](V2 p) { return unite(roundBox(p, {256, 64}, {238, 52}, 40), polygon(p, tail) - 4.0f); };
    pic.shadow(bubble, {0, 5}, 6, 0.35f);
    pic.fill([&](V2 p) { return bubble(p) - 5.0f; }, hex(0xF9A825));
    pic.fillGradient(bubble, hex(0xFFFFFF), hex(0xFFF3D6), 10, 118);
    return pic;
}

// A title banner: a wide pill with an orange rim, for the result screens' and rewards' titles.
Picture banner() {
    Picture pic(512, 128);
    auto pill = [](V2 p) { return roundBox(p, {256, 60}, {240, 48}, 46); };
    pic.shadow(pill, {0, 5}, 6, 0.35f);
    pic.fill([&](V2 p) { return pill(p) - 6.0f; }, hex(0xF9A825));
    pic.fillGradient(pill, hex(0xFFFFFF), hex(0xFFF0CC), 14, 106);
    gloss(pic, pill, 16, 56, 0.35f);
    return pic;
}

// The multiplier dial of the win screen: a half disc, its foot at the bottom middle, in zones
// by the angle from upright (x5 up to 23 degrees, x4 to 46, x3 to 69, x2 beyond), as the win
// panel counts them; the labels and the needle are widgets over it.
Picture meter() {
    Picture pic(512, 272);
    const V2 c{256, 262};
    // The maximum with p.y - c.y keeps what lies above the centre, which leaves the upper half of
    // the circle.
    auto dial = [=](V2 p) { return std::max(circle(p, c, 246), p.y - c.y); };
    pic.shadow(dial, {0, 5}, 6, 0.35f);
    pic.fill([&](V2 p) { return dial(p) - 6.0f; }, hex(0x5D4037));
    const Rgba zones[4] = {hex(0x66BB6A), hex(0xC0CA33), hex(0xFFA726), hex(0xEF5350)};
    pic.fill(dial, [&](V2 p) {
        // With the sideways distance first, atan2 gives 0 straight up and 90 degrees to either
        // side, and fabs makes both halves alike. A point 100 right and 100 up is at 45 degrees,
        // in the second zone.
        const float a = std::fabs(std::atan2(p.x - c.x, c.y - p.y)) * 180.0f / kPi;
        // A limit itself belongs to the next zone: exactly 23 degrees is zone 1. These limits have
        // to agree with the way the win panel counts.
        const int zone = a < 23 ? 0 : a < 46 ? 1 : a < 69 ? 2 : 3;
        // Paler towards the middle, so the labels on the outer ring read well.
        return mix(zones[zone], hex(0xFFFFFF), 0.35f * (1.0f - len(p - c) / 246.0f));
    });
    // The hub is not cut at the dial's foot, so it runs on to the canvas's lower edge.
    pic.fill([=](V2 p) { return circle(p, c, 34); }, hex(0x4E342E));
    gloss(pic, dial, 16, 140, 0.25f);
    return pic;
}

Picture arrow() {
    Picture pic(256, 256);
    // Starts at the top left of the shaft and goes clockwise on screen to the tip at {128, 214}.
    // The head is 160 wide, the shaft 56, before the 8 pixels of rounding.
    const std::vector<V2> shape{{100, 28}, {156, 28}, {156, 118}, {208, 118}, {128, 214}, {48, 118}, {100, 118}};
    auto a = [&](V2 p) { return polygon(p, shape) - 8.0f; };
    pic.shadow(a, {0, 7}, 8, 0.35f);
    pic.fill([&](V2 p) { return a(p) - 6.0f; }, hex(0xE65100));
    pic.fillGradient(a, hex(0xFFE082), hex(0xFFA000), 20, 222);
    gloss(pic, a, 20, 90, 0.4f);
    return pic;
}

Picture warning() {
    Picture pic(512, 160);
    // Just the button body in reds; nothing is written on it here.
    buttonBody(pic, {256, 74}, {240, 62}, 44, hex(0xB71C1C), hex(0xFF7A70), hex(0xE53935));
    return pic;
}

// ---- the skin shop: tile backgrounds, tabs and badges ----

// A tile of the shop: a rounded card whose colour says locked, owned or chosen.
// Sprite widths are powers of two: a software rasteriser compiles a new texture path, for about
// a tenth of a second, the first time it meets a width that is not one.
Picture tileBg(Rgba rim, Rgba top, Rgba bottom, bool glow) {
    Picture pic(256, 312);
    const V2 c{128, 152};
    auto outer = [=](V2 p) { return roundBox(p, c, {120, 144}, 36); };
    auto inner = [=](V2 p) { return roundBox(p, c, {112, 136}, 30); };
    pic.shadow(outer, {0, 6}, 7, 0.3f);
    // Goes between the shadow and the rim, so that just the 4 pixels beyond the card show as a
    // glow.
    if (glow) pic.fill([&](V2 p) { return outer(p) - 4.0f; }, hex(0xFFE082, 0.9f));
    pic.fill(outer, rim);
    pic.fillGradient(inner, top, bottom, c.y - 136, c.y + 136);
    gloss(pic, inner, c.y - 136, c.y - 64, 0.3f);
    return pic;
}

// A tab of the shop: a card with the lower corners square, so that it sits on the shelf.
Picture tab(Rgba rim, Rgba top, Rgba bottom) {
    Picture pic(512, 256);
    auto shape = [](V2 p) {
        // The lower box, nearly square at its corners, covers the round lower corners of the tall
        // one, and the union leaves just the upper corners round.
        return unite(roundBox(p, {256, 128}, {248, 120}, 56), roundBox(p, {256, 206}, {248, 50}, 2));
    };
    auto inner = [](V2 p) {
        // Built the same way but smaller, so the rim shows 10 pixels wide at the sides and 4 at
        // the bottom.
        return unite(roundBox(p, {256, 132}, {238, 110}, 48), roundBox(p, {256, 208}, {238, 44}, 2));
    };
    pic.fill(shape, rim);
    pic.fillGradient(inner, top, bottom, 18, 252);
    gloss(pic, inner, 20, 92, 0.35f);
    return pic;
}

Picture check() {
    Picture pic(128, 128);
    const V2 c{64, 62};
    pic.shadow([=](V2 p) { return circle(p, c, 56); }, {0, 4}, 5, 0.35f);
    pic.fill([=](V2 p) { return circle(p, c, 56); }, hex(0x1B5E20));
    pic.fillGradient([=](V2 p) { return circle(p, c, 50); }, hex(0x81E26B), hex(0x2E9E3A), 12, 112);
    pic.fill(
        [](V2 p) {
            // Both strokes share the point {56, 82}, where their round caps form the tick's
            // corner.
            return unite(segment(p, {38, 64}, {56, 82}, 8), segment(p, {56, 82}, {92, 44}, 8));
        },
        hex(0xFFFFFF));
    return pic;
}

// The badge of a skin unlocked by videos: a film-like pill with a play triangle.
Picture video() {
    Picture pic(256, 96);
    auto pill = [](V2 p) { return roundBox(p, {128, 46}, {120, 40}, 40); };
    pic.shadow(pill, {0, 4}, 5, 0.3f);
    pic.fill(pill, hex(0x6A1B9A));
    pic.fillGradient([](V2 p) { return roundBox(p, {128, 46}, {114, 34}, 34); }, hex(0xCE93D8), hex(0x8E24AA), 12, 80);
    const std::vector<V2> tri{{112, 26}, {112, 66}, {148, 46}};
    // Rounded by 3 pixels and laid over the finished pill.
    pic.fill([&](V2 p) { return polygon(p, tri) - 3.0f; }, hex(0xFFFFFF));
    return pic;
}

// ---- the flags of the duel's labels: made-up countries, simple enough to read small ----

enum class FlagKind { VerticalThree, HorizontalThree, Cross, Disc, Star, Diagonal, Stripes, Canton, Chevron, Quarters };

Picture flagAt192(FlagKind kind, Rgba a, Rgba b, Rgba c) {
    Picture pic(192, 128);
    const V2 mid{96, 64};
    // The cloth spans x 6 to 186 and y 6 to 122, and the numbers in the cases below are measured
    // from those edges.
    auto cloth = [=](V2 p) { return roundBox(p, mid, {90, 58}, 10); };
    pic.shadow(cloth, {0, 3}, 3, 0.3f);
    pic.fill(cloth, a);
    // Trims a shape to the cloth, so the cases can pass endless bands and half planes. Colour a is
    // the ground, and parts painted later cover earlier ones.
    auto part = [&](const Sdf& shape, Rgba col) { pic.fill([&](V2 p) { return std::max(shape(p), cloth(p)); }, col); };
    switch (kind) {
        case FlagKind::VerticalThree:
            // The band from x = 66 to 126, with the next line taking what lies right of it; a
            // keeps 6 to 66, so the stripes are 60 wide each.
            part([](V2 p) { return std::fabs(p.x - 96) - 30; }, b);
            part([](V2 p) { return 126 - p.x; }, c);
            break;
        case FlagKind::HorizontalThree:
            // The band from y = 44.5 to 83.5, about a third of the cloth's 116; the next line
            // takes the rest below.
            part([](V2 p) { return std::fabs(p.y - 64) - 19.5f; }, b);
            part([](V2 p) { return 83.5f - p.y; }, c);
            break;
        case FlagKind::Cross:
            // The minimum joins an upright and a level bar, 24 pixels wide in b and then 10 wide
            // in c on top. They cross at x = 72, left of the middle.
            part([](V2 p) { return std::min(std::fabs(p.x - 72) - 12, std::fabs(p.y - 64) - 12); }, b);
            part([](V2 p) { return std::min(std::fabs(p.x - 72) - 5, std::fabs(p.y - 64) - 5); }, c);
            break;
        case FlagKind::Disc:
            part([](V2 p) { return circle(p, {96, 64}, 30); }, b);
            part([](V2 p) { return circle(p, {96, 64}, 14); }, c);
            break;
        case FlagKind::Star: {
            std::vector<V2> star;
            for (int i = 0; i < 10; ++i) {
                const float t = -kPi / 2 + i * kPi / 5;
                const float r = i % 2 ? 14.0f : 34.0f;
                star.push_back({96 + r * std::cos(t), 66 + r * std::sin(t)});
            }
            // A level band from y = 24 to 104 behind the star. It disappears where a and b are the
            // same colour, as Flag05 has them.
            part([](V2 p) { return std::fabs(p.y - 64) - 40; }, b);
            part([&](V2 p) { return polygon(p, star); }, c);
            break;
        }
        case FlagKind::Diagonal:
            // The factors 0.55 and 0.83 form a vector of nearly unit length, so the result is
            // close to a distance in pixels and the slanted edge stays smooth. Negative values,
            // the upper left, take b.
            part([](V2 p) { return (p.x * 0.55f + p.y * 0.83f - 111) * 1.0f; }, b);
            part([](V2 p) { return std::fabs(p.x * 0.55f + p.y * 0.83f - 111) - 9; }, c);
            break;
        case FlagKind::Stripes:
            // The period of 23.2 is a fifth of the cloth's height, and b fills the middle half of
            // each period: the first stripe runs from y = 11.8 to 23.4.
            part([](V2 p) { return std::fabs(std::fmod(p.y - 6, 23.2f) - 11.6f) - 5.8f; }, b);
            part([](V2 p) { return roundBox(p, {40, 30}, {34, 24}, 2); }, c);
            break;
        case FlagKind::Canton:
            part([](V2 p) { return p.y - 64; }, b);
            part([](V2 p) { return roundBox(p, {46, 36}, {40, 30}, 2); }, c);
            break;
        case FlagKind::Chevron: {
            const std::vector<V2> tri{{6, 6}, {84, 64}, {6, 122}};
            // Keeps the lower half, while the triangle after it grows from the whole left edge to
            // a point at {84, 64}.
            part([](V2 p) { return 64 - p.y; }, b);
            part([&](V2 p) { return polygon(p, tri); }, c);
            break;
        }
        case FlagKind::Quarters:
            // This and the next line paint the upper left and the lower right quarter in b,
            // leaving the other two in the ground colour.
            part([](V2 p) { return std::max(p.x - 96, p.y - 64); }, b);
            part([](V2 p) { return std::max(96 - p.x, 64 - p.y); }, b);
            part([](V2 p) { return circle(p, {96, 64}, 16); }, c);
            break;
    }
    // A light sheen and a thin rim, so that a flag reads on any label.
    gloss(pic, cloth, 6, 40, 0.25f);
    // A band 3 pixels wide lying wholly inside the edge, so it does not widen the flag.
    pic.fill([&](V2 p) { return std::fabs(cloth(p) + 1.5f) - 1.5f; }, hex(0x000000, 0.35f));
    return pic;
}

// The flag drawn at 192 x 128, resampled to 256 x 170 (a power-of-two width, same shape).
Picture flag(FlagKind kind, Rgba a, Rgba b, Rgba c) {
    const Picture small = flagAt192(kind, a, b, c);
    // The exact height would be 128 * 256 / 192 = 170.67; it is cut to a whole number of rows.
    return small.resized(256, 170);
}

// `draw` is a plain function pointer, so a lambda in the table cannot capture anything: its
// colours must be written inside it.
struct Sprite {
    const char* path;  ///< under the resources folder, without ".png"
    Picture (*draw)();
};

Picture snakeShow() {
    return snake({hex(0x2E7D32), hex(0xC5E8B0), hex(0x1B5E20), hex(0x4CAF50), hex(0xC8E6A0), false});
}
Picture snakeDead() { return snake({hex(0x616161), hex(0xDADADA), hex(0x424242), hex(0x9E9E9E), hex(0xD6D6D6), true}); }

// The skins in the colours of their models (content/resources/Model/).
Picture snakeSkin(Rgba body, SnakePattern pattern, Rgba mark) {
    // One body colour yields the other shades: darkened by 45% for outline and rim, lightened by
    // 70% for the disc and 55% for the belly.
    const Rgba outline = mix(body, hex(0x000000), 0.45f);
    const Rgba disc = mix(body, hex(0xFFFFFF), 0.7f), belly = mix(body, hex(0xFFFFFF), 0.55f);
    return snake({outline, disc, outline, body, belly, false, pattern, mark});
}

// One row makes one PNG. A path must appear once, since a second row with the same path would
// overwrite the first file. Folders in a path are created by main.
const Sprite kSprites[] = {
    {"Sprites/Play", play},
    {"Sprites/Button", button},
    {"Sprites/Coin", coin},
    {"Sprites/SnakeShow", snakeShow},
    {"Sprites/SnakeDead", snakeDead},
    {"Sprites/TimeBar", timeBar},
    {"Sprites/TimeBg", timeBg},
    {"Sprites/Circle", disc},
    {"Sprites/Ring", ring},
    {"Sprites/JoystickBase", joystickBase},
    {"Sprites/JoystickKnob", joystickKnob},
    {"Sprites/Skin", skin},
    {"Sprites/Setting", setting},
    {"Sprites/Hint", hint},
    {"Sprites/Banner", banner},
    {"Sprites/Meter", meter},
    {"Sprites/Arrow", arrow},
    {"Sprites/Warning", warning},
    {"Icon/Child0",
     [] {
         // No hat, so the hat's colours are left out.
         return childIcon({hex(0xF28C33), Hat::None});
     }},
    {"Icon/Child1",
     [] {
         return childIcon({hex(0xE63833), Hat::Cap, hex(0x2659D9), hex(0xFFFFFF)});
     }},
    {"Icon/Child2",
     [] {
         return childIcon({hex(0x26B3B3), Hat::StrawHat, hex(0xF2D173), hex(0xCC2626)});
     }},
    {"Icon/Child3",
     [] {
         return childIcon({hex(0x8C4DD9), Hat::Crown, hex(0xFFCC26), hex(0xD91A33)});
     }},
    {"Icon/Snack0", [] { return snakeSkin(hex(0x59CC4D), SnakePattern::None, {}); }},
    {"Icon/Snack1", [] { return snakeSkin(hex(0xFF991F), SnakePattern::Stripes, hex(0x1A140D)); }},
    {"Icon/Snack2", [] { return snakeSkin(hex(0xE62626), SnakePattern::Spots, hex(0x140F0F)); }},
    {"Icon/Snack3", [] { return snakeSkin(hex(0x8C4DD9), SnakePattern::Crown, hex(0xFFCC26)); }},
    {"Texture/ChoseSkinBg", [] { return tileBg(hex(0xF9A825), hex(0xFFF8E1), hex(0xFFE082), true); }},
    {"Texture/NormalSkinBg", [] { return tileBg(hex(0x90A4AE), hex(0xFFFFFF), hex(0xE3EAF0), false); }},
    {"Texture/LockSkinBg", [] { return tileBg(hex(0x546E7A), hex(0xB0BEC5), hex(0x78909C), false); }},
    {"Texture/TabChose", [] { return tab(hex(0xE65100), hex(0xFFB74D), hex(0xFB8C00)); }},
    {"Texture/TabNormal", [] { return tab(hex(0x455A64), hex(0xB0BEC5), hex(0x78909C)); }},
    {"Sprites/Check", check},
    {"Sprites/Video", video},
    // Sorted by name, the seventh (Flag07) is the player's.
    {"UI/CountryIcon/Flag01",
     [] { return flag(FlagKind::VerticalThree, hex(0x7E57C2), hex(0xFFEE58), hex(0x26A69A)); }},
    {"UI/CountryIcon/Flag02",
     [] { return flag(FlagKind::HorizontalThree, hex(0x4FC3F7), hex(0xFFFFFF), hex(0xF06292)); }},
    {"UI/CountryIcon/Flag03", [] { return flag(FlagKind::Cross, hex(0x00897B), hex(0xFF9800), hex(0xFFE0B2)); }},
    {"UI/CountryIcon/Flag04", [] { return flag(FlagKind::Disc, hex(0x26C6DA), hex(0xFFEB3B), hex(0xFF7043)); }},
    {"UI/CountryIcon/Flag05", [] { return flag(FlagKind::Star, hex(0x283593), hex(0x283593), hex(0xFFFFFF)); }},
    {"UI/CountryIcon/Flag06", [] { return flag(FlagKind::Diagonal, hex(0xEC407A), hex(0x8E24AA), hex(0xFFFFFF)); }},
    {"UI/CountryIcon/Flag07", [] { return flag(FlagKind::Stripes, hex(0xFFFFFF), hex(0x43A047), hex(0xFB8C00)); }},
    {"UI/CountryIcon/Flag08", [] { return flag(FlagKind::Canton, hex(0xFFEE58), hex(0x66BB6A), hex(0x7B1FA2)); }},
    {"UI/CountryIcon/Flag09", [] { return flag(FlagKind::Chevron, hex(0x5C6BC0), hex(0xFFCA28), hex(0x26A69A)); }},
    {"UI/CountryIcon/Flag10", [] { return flag(FlagKind::Quarters, hex(0xFFB300), hex(0x6A1B9A), hex(0xFFFFFF)); }},
    {"Texture/jy_black0", [] { return silhouette(0, hex(0x2B2B2B)); }},
    {"Texture/jy_black1", [] { return silhouette(1, hex(0x2B2B2B)); }},
    {"Texture/jy_green0", [] { return silhouette(0, hex(0x43A047)); }},
    {"Texture/jy_green1", [] { return silhouette(1, hex(0x43A047)); }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::printf("Paints the game's sprites and icons into FOLDER as PNG files.\n%s",
                    "usage: spritegen <resources folder>\\n");
        return 0;
    }
    // A wrong command line exits with 2, which keeps it apart from the 1 returned when a sprite
    // could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: spritegen <resources folder>\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::filesystem::path out = argv[1];
    // Failures are counted and the loop goes on, so one run reports every sprite it could not
    // write.
    int failed = 0;
    for (const Sprite& s : kSprites) {
        const std::filesystem::path file = out / (std::string(s.path) + ".png");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        // A folder that exists already is no error here, so sprites sharing one pass straight
        // through.
        if (ec) {
            std::fprintf(stderr, "spritegen: cannot make %s: %s\n", file.parent_path().string().c_str(),
                         ec.message().c_str());
            ++failed;
            continue;
        }
        // Drawn and written one at a time, so just one finished picture is held in memory.
        if (!s.draw().write(file)) {
            std::fprintf(stderr, "spritegen: cannot write %s\n", file.string().c_str());
            ++failed;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Counts the files written, not the rows of the table.
    std::printf("spritegen: %zu sprites in %.0f ms\n", std::size(kSprites) - failed, ms);
    return failed ? 1 : 0;
}
