#pragma once
// A row or a column of children with a gap between them. When it controls the children's size
// along the row, they share the space equally; across it, they fill it. Otherwise each keeps the
// size its RectTransform gives it, and the alignment places the lot.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return m_spacing; }
    void setSpacing(float s) { m_spacing = s; }
    bool childControlWidth() const { return m_childControlWidth; }
    void setChildControlWidth(bool on) { m_childControlWidth = on; }
    bool childControlHeight() const { return m_childControlHeight; }
    void setChildControlHeight(bool on) { m_childControlHeight = on; }

protected:
    template <class T>
    static void describeLinear(Fields<T>& f) {
        describeLayoutGroup(f);
        f.add("spacing", &LinearLayoutGroup::m_spacing)
            .add("childControlWidth", &LinearLayoutGroup::m_childControlWidth)
            .add("childControlHeight", &LinearLayoutGroup::m_childControlHeight);
    }

    /// Left to right, or top to bottom when `vertical`.
    void layoutAlong(bool vertical, const Rect& own);

private:
    float m_spacing = 0.0f;
    // On by default: the group shares its length among its children (a strip of equal cells);
    // a template that sizes its children itself turns it off.
    bool m_childControlWidth = true;
    bool m_childControlHeight = true;
};

}  // namespace engine
