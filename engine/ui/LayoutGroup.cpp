#include "engine/ui/LayoutGroup.h"

namespace engine {

void LayoutGroup::layout() { layoutIn(RectTransform::worldRect(gameObject())); }

Rect LayoutGroup::innerRect(const Rect& own) const {
    return {m_padding.left, m_padding.bottom, own.width - m_padding.left - m_padding.right,
            own.height - m_padding.top - m_padding.bottom};
}

void LayoutGroup::place(RectTransform& child, const Rect& target, float groupHeight) {
    // Anchored at the top-left, the child keeps its place when the group grows downwards.
    child.setAnchorMin({0.0f, 1.0f});
    child.setAnchorMax({0.0f, 1.0f});
    Vec2 p = child.pivot();
    child.setSizeDelta({target.width, target.height});
    child.setAnchoredPosition({target.x + p.x * target.width, target.y + p.y * target.height - groupHeight});
}

}  // namespace engine
