/*
 * Places children into equal cells, filling a row from the left before starting the one below. It
 * counts the children first, since the size of the whole block must be known to align it inside
 * the padding, then walks them again in the same order to place each one.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void GridLayoutGroup::describeFields(Fields<GridLayoutGroup>& f) {
    describeLayoutGroup(f);
    f.add("cellSize", &GridLayoutGroup::m_cellSize)
        .add("spacing", &GridLayoutGroup::m_spacing)
        .add("constraintCount", &GridLayoutGroup::m_constraintCount);
}

void GridLayoutGroup::layoutIn(const Rect& own) {
    int count = 0;
    forEachChild([&](RectTransform&) { ++count; });
    if (count == 0) return;

    const Rect inner = innerRect(own);
    const float stepX = m_cellSize.x + m_spacing.x;
    const float stepY = m_cellSize.y + m_spacing.y;
    int columns = m_constraintCount;
    // With 320 inside, cells of 100 and gaps of 10, (320 + 10) / 110 gives 3 columns; the added
    // gap makes up for the last cell having none after it.
    if (columns <= 0) {
        // A little slack so that cells that fit exactly are not lost to rounding.
        columns = stepX > 0.0f ? static_cast<int>(std::floor((inner.width + m_spacing.x + 1e-3f) / stepX)) : count;
        columns = std::max(columns, 1);
    }
    // Aligning by the columns in use lets a single short row be centred as a block.
    const int usedColumns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    const float totalW = static_cast<float>(usedColumns) * stepX - m_spacing.x;
    const float totalH = static_cast<float>(rows) * stepY - m_spacing.y;
    const float left = inner.x + (inner.width - totalW) * alignmentX(childAlignment());
    const float top = inner.yMax() - (inner.height - totalH) * (1.0f - alignmentY(childAlignment()));

    int i = 0;
    forEachChild([&](RectTransform& c) {
        int col = i % columns;
        int row = i / columns;
        Rect cell{left + static_cast<float>(col) * stepX, top - static_cast<float>(row) * stepY - m_cellSize.y,
                  m_cellSize.x, m_cellSize.y};
        place(c, cell, own.height);
        ++i;
    });
}

}  // namespace engine
