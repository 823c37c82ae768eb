#pragma once
// What the layout groups share: the padding inside the group's edges, where the children sit
// when they do not fill the space, and placing one child. A layout is pure geometry: it rewrites
// the RectTransforms of the group's active children (in child order) and nothing else, and it
// allocates nothing.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

template <class T>
class Fields;

class LayoutGroup : public Component {
public:
    Padding padding() const { return m_padding; }
    void setPadding(Padding p) { m_padding = p; }
    Alignment childAlignment() const { return m_childAlignment; }
    void setChildAlignment(Alignment a) { m_childAlignment = a; }

    /// Lays the children out in the group's own rectangle (RectTransform::worldRect).
    void layout();
    /// Lays the children out as if the group's rectangle were `own` (only its size matters:
    /// children are placed relative to the group).
    virtual void layoutIn(const Rect& own) = 0;

protected:
    template <class T>
    static void describeLayoutGroup(Fields<T>& f) {
        f.add("padding", &LayoutGroup::m_padding).add("childAlignment", &LayoutGroup::m_childAlignment);
    }

    /// The space inside the padding, in the group's local frame (origin at its lower-left).
    Rect innerRect(const Rect& own) const;
    /// Calls fn(RectTransform&) for each child that takes part: active, not being destroyed,
    /// with a RectTransform.
    template <class F>
    void forEachChild(F&& fn) const {
        for (Transform* t : transform().children()) {
            GameObject& o = t->gameObject();
            if (!o.activeSelf() || o.isDestroying()) continue;
            if (auto* rt = o.getComponent<RectTransform>()) fn(*rt);
        }
    }
    /// Pins `child` to the group's top-left corner and gives it `target` (group-local frame).
    static void place(RectTransform& child, const Rect& target, float groupHeight);

private:
    Padding m_padding{};
    Alignment m_childAlignment = Alignment::UpperLeft;
};

}  // namespace engine
