#pragma once
// Plain value types of the interface's geometry. Canvas units, y up, the origin at the lower-left
// corner of the canvas: the panels are authored that way, and the renderer flips once at its edge.
#include <cmath>

#include "engine/math/Vec.h"

namespace engine {

/// An axis-aligned rectangle: (x, y) is its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Space kept free inside a layout group's edges.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const Padding&, const Padding&) = default;
};

/// Where content sits in the space it is given (text in its box, children in a layout group).
/// Stored as its number in templates, row by row from the top-left.
enum class Alignment : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// 0 = left, 0.5 = centre, 1 = right. Unknown numbers read as upper-left.
inline float alignmentX(Alignment a) {
    int v = static_cast<int>(a);
    return v < 0 || v > 8 ? 0.0f : static_cast<float>(v % 3) * 0.5f;
}
/// 0 = bottom, 0.5 = middle, 1 = top (y up).
inline float alignmentY(Alignment a) {
    const int v = static_cast<int>(a);
    const int row = v / 3;  // the alignments run row by row from the top
    return v < 0 || v > 8 ? 1.0f : 1.0f - static_cast<float>(row) * 0.5f;
}

/// Clamps to [0, 1]; NaN becomes 0 so that a bad value never reaches the renderer.
inline float clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f;  // also NaN
    return v < 1.0f ? v : 1.0f;
}

}  // namespace engine
