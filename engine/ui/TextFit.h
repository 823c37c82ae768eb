#pragma once
// Fitting a label into its box: at its own size when it fits; else broken into lines at spaces
// (and between the characters of Chinese or Japanese text, which have no spaces); else at a
// smaller size, tried the same two ways, down to a smallest size. What still does not fit at
// the smallest size is drawn as it is then (the box is too small for any size; a test of the
// panels catches it).
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Vec.h"

namespace engine {

/// The width and height of text (lines broken by "\n") at a pixel size.
using TextMeasure = std::function<Vec2(std::string_view text, float pixelSize)>;

struct FittedText {
    std::string text;  ///< the text as drawn, with the line breaks the fit added
    float size = 0;    ///< the pixel size it is drawn at
    Vec2 extent;       ///< its width and height at that size
    bool fits = false;
};

/// Fits `text` into a box of `width` x `height` pixels, starting at `size` and going no
/// smaller than `minSize`; `wrap` false keeps the text's own lines.
FittedText fitText(std::string_view text, float width, float height, float size, float minSize, bool wrap,
                   const TextMeasure& measure);

/// `text` broken into lines no wider than `width` where it can be (see above).
std::string wrapText(std::string_view text, float width, float size, const TextMeasure& measure);

}  // namespace engine
