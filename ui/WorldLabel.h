#pragma once
// A label that stands at a point of the level: its object carries a Canvas, and every frame its
// first child with a RectTransform is placed where the object's world position lands on the
// screen (the label's bottom centre on the point). Behind the camera it is moved out of sight.
// The floating counters, name tags and podium scores are built on it.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class WorldLabel final : public engine::Component {
public:
    /// Places the label now (it also does so after every frame).
    void Place();
    /// The widget that is moved, or null when the label has none.
    engine::RectTransform* root() const { return m_root.get(); }

protected:
    void awake() override;
    void lateUpdate() override { Place(); }

private:
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::RectTransform> m_root;
};
