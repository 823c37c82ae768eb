#pragma once
// An outline around the Text on the same object: the label drawn again in the outline's colour,
// moved by its distance in the eight directions, under the label itself.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;

class Outline final : public Component {
public:
    static void describeFields(Fields<Outline>& f);

    Color effectColor() const { return m_effectColor; }
    void setEffectColor(Color c) { m_effectColor = c; }
    /// Canvas units [Limit: >= 0].
    float effectDistance() const { return m_effectDistance; }
    void setEffectDistance(float d) { m_effectDistance = d < 0 ? 0 : d; }

private:
    Color m_effectColor{0, 0, 0, 0.5f};
    float m_effectDistance = 3.0f;
};

}  // namespace engine
