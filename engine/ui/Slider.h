#pragma once
// A value picked between a minimum and a maximum (a volume slider). Tells its listeners each
// time the value changes.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider final : public Selectable {
public:
    static void describeFields(Fields<Slider>& f);

    /// Within [minValue, maxValue] (whichever way round they are), also for template values.
    float value() const;
    /// Clamps; the listeners hear of it only when the value changed.
    void setValue(float v);
    float minValue() const { return m_minValue; }
    void setMinValue(float v) { m_minValue = v; }
    float maxValue() const { return m_maxValue; }
    void setMaxValue(float v) { m_maxValue = v; }
    /// 0..1 between the ends (0 when they meet).
    float normalizedValue() const;
    void setNormalizedValue(float t);
    UiEvent<float>& onValueChanged() { return m_onValueChanged; }

private:
    float clampToRange(float v) const;

    float m_value = 0.0f;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    UiEvent<float> m_onValueChanged;
};

}  // namespace engine
