/*
 * Exposes the scroll view's fields to templates and shifts its content through the content's
 * anchored position.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void ScrollRect::describeFields(Fields<ScrollRect>& f) {
    f.add("content", &ScrollRect::m_content)
        .add("horizontal", &ScrollRect::m_horizontal)
        .add("vertical", &ScrollRect::m_vertical);
}

void ScrollRect::scrollBy(Vec2 delta) {
    RectTransform* c = m_content.get();
    if (!c) return;
    Vec2 p = c->anchoredPosition();
    if (m_horizontal) p.x += delta.x;
    if (m_vertical) p.y += delta.y;
    // No limit is applied here: the renderer's drag handling runs clampScroll after this call.
    c->setAnchoredPosition(p);
}

}  // namespace engine
