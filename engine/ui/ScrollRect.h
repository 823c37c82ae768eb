#pragma once
// A scroll view: moves its content on the axes it allows (a long list in a short box).
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

template <class T>
class Fields;

class ScrollRect final : public Component {
public:
    static void describeFields(Fields<ScrollRect>& f);

    RectTransform* content() const { return m_content.get(); }
    void setContent(RectTransform* content) { m_content = content; }
    bool horizontal() const { return m_horizontal; }
    void setHorizontal(bool on) { m_horizontal = on; }
    bool vertical() const { return m_vertical; }
    void setVertical(bool on) { m_vertical = on; }

    /// Moves the content by `delta` (canvas units) on the allowed axes; nothing without content.
    void scrollBy(Vec2 delta);

private:
    Ref<RectTransform> m_content;
    bool m_horizontal = true;
    bool m_vertical = true;
};

}  // namespace engine
