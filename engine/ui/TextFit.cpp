#include "engine/ui/TextFit.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
/// A character after which a line may break without a space: the wide scripts of East Asia.
bool breaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

/// Punctuation that must not start a line (it stays with the character before it).
bool noLineStart(uint32_t cp) {
    return cp == 0x3001 || cp == 0x3002 || cp == 0xFF01 || cp == 0xFF0C || cp == 0xFF1F || cp == 0xFF1A ||
           cp == 0xFF1B || cp == '!' || cp == '?' || cp == '.' || cp == ',' || cp == ':' || cp == ';';
}

uint32_t decode(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + static_cast<size_t>(n) > s.size()) n = 1;
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(n);
    return cp;
}

/// The pieces a line may be broken between: words with the space after them, and single wide
/// characters (with the punctuation that follows them).
std::vector<std::string_view> pieces(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0, i = 0;
    while (i < line.size()) {
        const size_t at = i;
        const uint32_t cp = decode(line, i);
        if (cp == ' ') {
            out.push_back(line.substr(start, i - start));  // the space stays with its word
            start = i;
        } else if (breaksAnywhere(cp)) {
            // Closing punctuation after it joins it.
            size_t j = i;
            while (j < line.size()) {
                size_t k = j;
                if (!noLineStart(decode(line, k))) break;
                j = k;
            }
            if (at > start) out.push_back(line.substr(start, at - start));
            out.push_back(line.substr(at, j - at));
            start = i = j;
        }
    }
    if (start < line.size()) out.push_back(line.substr(start));
    return out;
}

std::string_view trimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
}  // namespace

std::string wrapText(std::string_view text, float width, float size, const TextMeasure& measure) {
    std::string out;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t nl = text.find('\n', from);
        const std::string_view line =
            text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        if (!out.empty() || from > 0) out += '\n';
        if (measure(line, size).x <= width) {
            out += line;
        } else {
            std::string current;
            for (std::string_view p : pieces(line)) {
                const std::string tryLine = current + std::string(p);
                if (!current.empty() && measure(trimEnd(tryLine), size).x > width) {
                    out += trimEnd(current);
                    out += '\n';
                    current = std::string(p);
                } else {
                    current = tryLine;
                }
            }
            out += trimEnd(current);
        }
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    return out;
}

FittedText fitText(std::string_view text, float width, float height, float size, float minSize, bool wrap,
                   const TextMeasure& measure) {
    FittedText f;
    minSize = std::clamp(minSize, 1.0f, std::max(size, 1.0f));
    for (float s = std::max(size, 1.0f);; s = std::max(minSize, s * 0.92f)) {
        // Its own lines first, then broken to the width: the largest size that fits wins.
        f.text = std::string(text);
        f.size = s;
        f.extent = measure(f.text, s);
        f.fits = f.extent.x <= width && f.extent.y <= height;
        if (f.fits) return f;
        if (wrap) {
            std::string wrapped = wrapText(text, width, s, measure);
            const Vec2 e = measure(wrapped, s);
            if (e.x <= width && e.y <= height) {
                f.text = std::move(wrapped);
                f.extent = e;
                f.fits = true;
                return f;
            }
        }
        if (s <= minSize) return f;
    }
}

}  // namespace engine
