/*
 * Places children one after another along a row or column, using one routine for both directions
 * by naming sizes as main and cross. The first pass measures, because alignment needs the total
 * length before any child can be placed; the second places them and moves a running offset on.
 */
#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

void LinearLayoutGroup::layoutAlong(bool vertical, const Rect& own) {
    const Rect inner = innerRect(own);
    const Rect local{0, 0, own.width, own.height};
    const float mainSpace = vertical ? inner.height : inner.width;
    const float crossSpace = vertical ? inner.width : inner.height;
    const bool controlMain = vertical ? m_childControlHeight : m_childControlWidth;
    const bool controlCross = vertical ? m_childControlWidth : m_childControlHeight;

    // First pass: how many, and how long the row is, so the alignment can place it.
    int count = 0;
    float ownLengths = 0.0f;
    forEachChild([&](RectTransform& c) {
        Rect r = c.computeRect(local);
        ownLengths += vertical ? r.height : r.width;
        ++count;
    });
    if (count == 0) return;
    const float gaps = m_spacing * static_cast<float>(count - 1);
    // With 320 of space, 3 children and gaps of 10, each gets (320 - 20) / 3 = 100; when the gaps
    // alone use up the space, the share is 0, not negative.
    const float shared = mainSpace > gaps ? (mainSpace - gaps) / static_cast<float>(count) : 0.0f;
    const float total = (controlMain ? shared * static_cast<float>(count) : ownLengths) + gaps;

    const float ax = alignmentX(childAlignment());
    const float ay = alignmentY(childAlignment());
    // Distance from the row's start (left, or top) to the first child.
    float along = (mainSpace - total) * (vertical ? 1.0f - ay : ax);

    forEachChild([&](RectTransform& c) {
        Rect r = c.computeRect(local);
        float len = controlMain ? shared : (vertical ? r.height : r.width);
        float thick = controlCross ? crossSpace : (vertical ? r.width : r.height);
        Rect target;
        if (vertical) {
            // y points up, so the first child hangs from the top edge and later ones go lower.
            target = {inner.x + (crossSpace - thick) * ax, inner.yMax() - along - len, thick, len};
        } else {
            target = {inner.x + along, inner.y + (crossSpace - thick) * ay, len, thick};
        }
        place(c, target, own.height);
        along += len + m_spacing;
    });
}

}  // namespace engine
