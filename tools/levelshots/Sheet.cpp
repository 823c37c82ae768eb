/*
 * Composes pictures into one opaque sheet and writes it as a PNG. The largest shrunk picture sets
 * a common cell size, from which the sheet's size and each cell's corner follow. Pictures are then
 * averaged down into their cells, and cells without one are filled grey.
 */
#include "Sheet.h"

#include <algorithm>

namespace levelshots {

namespace {
constexpr int kGap = 6;

// Writes outside the sheet are dropped, and alpha is forced to opaque.
void put(engine::Image8& img, int x, int y, const unsigned char c[3]) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    unsigned char* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
}

/// The average of each shrink x shrink block.
void shrinkInto(engine::Image8& sheet, const engine::Image8& img, int shrink, int ox, int oy) {
    // Only whole blocks are read, so a width of 7 shrunk by 2 gives 3 pixels and drops the last
    // column. This matches the rounding down used for the cell size.
    for (int y = 0; y + shrink <= img.height; y += shrink)
        for (int x = 0; x + shrink <= img.width; x += shrink) {
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < shrink; ++j)
                for (int i = 0; i < shrink; ++i) {
                    unsigned char p[4];
                    img.at(x + i, y + j, p);
                    for (int k = 0; k < 3; ++k) sum[k] += p[k];
                }
            const unsigned char c[3] = {static_cast<unsigned char>(sum[0] / (shrink * shrink)),
                                        static_cast<unsigned char>(sum[1] / (shrink * shrink)),
                                        static_cast<unsigned char>(sum[2] / (shrink * shrink))};
            put(sheet, ox + x / shrink, oy + y / shrink, c);
        }
}

}  // namespace

// Both columns and shrink must be positive, since they are used as divisors.
bool writeSheet(const std::string& path, const std::vector<Cell>& cells, int columns, int shrink) {
    int cw = 0, ch = 0;
    for (const Cell& c : cells) cw = std::max(cw, c.image.width / shrink), ch = std::max(ch, c.image.height / shrink);
    // With no usable picture there is no size to take, so a fixed one keeps the grey cells
    // visible.
    if (cw == 0) cw = 180, ch = 320;
    // Rounds up so a partly filled last row gets its space: 7 cells in 3 columns give 3 rows.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    engine::Image8 sheet;
    sheet.width = columns * (cw + kGap) + kGap;
    sheet.height = rows * (ch + kGap) + kGap;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4)
        sheet.rgba[i] = 34, sheet.rgba[i + 1] = 36, sheet.rgba[i + 2] = 44, sheet.rgba[i + 3] = 255;
    for (size_t n = 0; n < cells.size(); ++n) {
        // Cells fill row by row; with 3 columns and cw 180, cell 4 is in column 1, at x = 6 + 186
        // = 192.
        const int cx = kGap + static_cast<int>(n % columns) * (cw + kGap);
        const int cy = kGap + static_cast<int>(n / columns) * (ch + kGap);
        if (cells[n].image.width > 0) {
            shrinkInto(sheet, cells[n].image, shrink, cx, cy);
        } else {
            const unsigned char grey[3] = {90, 90, 90};
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) put(sheet, cx + x, cy + y, grey);
        }
    }
    return engine::writePng(path, sheet);
}

}  // namespace levelshots
