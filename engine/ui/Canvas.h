#pragma once
// The root of a piece of interface (each panel template carries its own). Everything below it is
// laid out on a canvas of the reference resolution, portrait by default; the renderer scales
// that canvas to the screen. Canvases draw in ascending sorting order.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

template <class T>
class Fields;

class Canvas final : public Component {
public:
    static constexpr Vec2 kDefaultResolution{1080.0f, 1920.0f};

    static void describeFields(Fields<Canvas>& f);

    Vec2 referenceResolution() const { return m_referenceResolution; }
    void setReferenceResolution(Vec2 v) { m_referenceResolution = v; }
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }

    /// The canvas's own rectangle: the reference resolution from the origin.
    Rect rect() const { return {0, 0, m_referenceResolution.x, m_referenceResolution.y}; }
    static Rect defaultRect() { return {0, 0, kDefaultResolution.x, kDefaultResolution.y}; }

private:
    Vec2 m_referenceResolution = kDefaultResolution;
    int m_sortingOrder = 0;
};

}  // namespace engine
