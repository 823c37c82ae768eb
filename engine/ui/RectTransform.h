#pragma once
// Where a widget sits inside its parent's rectangle: two anchors (fractions of the parent's
// rectangle), a pivot (a fraction of its own), the pivot's offset from the anchors and the size
// beyond the anchors' span. With the anchors apart the widget stretches with its parent; with
// them together it keeps its size. Rotation and scale of the Transform are not part of it (the
// renderer applies a scale about the pivot).
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

template <class T>
class Fields;

class RectTransform final : public Component {
public:
    static void describeFields(Fields<RectTransform>& f);

    Vec2 anchorMin() const { return m_anchorMin; }
    void setAnchorMin(Vec2 v) { m_anchorMin = v; }
    Vec2 anchorMax() const { return m_anchorMax; }
    void setAnchorMax(Vec2 v) { m_anchorMax = v; }
    Vec2 pivot() const { return m_pivot; }
    void setPivot(Vec2 v) { m_pivot = v; }
    Vec2 anchoredPosition() const { return m_anchoredPosition; }
    void setAnchoredPosition(Vec2 v) { m_anchoredPosition = v; }
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(Vec2 v) { m_sizeDelta = v; }

    /// The rectangle in the same units as `parentRect`; depends on the fields only.
    Rect computeRect(const Rect& parentRect) const;

    /// The object's rectangle in canvas units: its nearest Canvas (itself included) spans the
    /// reference resolution, objects on the way down without a RectTransform pass their parent's
    /// rectangle through. Without a Canvas above, the top object stands on a canvas of the
    /// default reference resolution.
    static Rect worldRect(const GameObject& object);

private:
    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition{};
    // Zero: the panels give anchors only and mean "fill the anchors' span".
    Vec2 m_sizeDelta{};
};

}  // namespace engine
