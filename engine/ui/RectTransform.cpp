/*
 * Turns anchors, pivot, offset and size into rectangles. computeRect handles one level from a
 * given parent rectangle, and worldRect climbs the parents to a Canvas or the root, then applies
 * computeRect on the way back down. Nothing is cached here, so a changed field shows in the next
 * call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void RectTransform::describeFields(Fields<RectTransform>& f) {
    f.add("anchorMin", &RectTransform::m_anchorMin)
        .add("anchorMax", &RectTransform::m_anchorMax)
        .add("pivot", &RectTransform::m_pivot)
        .add("anchoredPosition", &RectTransform::m_anchoredPosition)
        .add("sizeDelta", &RectTransform::m_sizeDelta);
}

Rect RectTransform::computeRect(const Rect& parent) const {
    float minX = parent.x + m_anchorMin.x * parent.width;
    float maxX = parent.x + m_anchorMax.x * parent.width;
    float minY = parent.y + m_anchorMin.y * parent.height;
    float maxY = parent.y + m_anchorMax.y * parent.height;
    // In a 1000 by 500 parent at (0, 0), anchors (0, 0) to (1, 1) and sizeDelta (-20, -20) give
    // 980 by 480; a centred pivot with no offset puts it at (10, 10).
    float w = maxX - minX + m_sizeDelta.x;
    float h = maxY - minY + m_sizeDelta.y;
    // The anchored position is the pivot's offset from the point between the anchors that the
    // pivot picks, so a stretched widget grows about its pivot.
    float pivotX = minX + (maxX - minX) * m_pivot.x + m_anchoredPosition.x;
    float pivotY = minY + (maxY - minY) * m_pivot.y + m_anchoredPosition.y;
    return {pivotX - m_pivot.x * w, pivotY - m_pivot.y * h, w, h};
}

Rect RectTransform::worldRect(const GameObject& object) {
    if (const auto* canvas = object.getComponent<Canvas>()) return canvas->rect();
    const Transform* parent = object.transform().parent();
    Rect parentRect = parent ? worldRect(parent->gameObject()) : Canvas::defaultRect();
    const auto* own = object.getComponent<RectTransform>();
    // An object without a RectTransform passes its parent's rectangle through unchanged.
    return own ? own->computeRect(parentRect) : parentRect;
}

}  // namespace engine
