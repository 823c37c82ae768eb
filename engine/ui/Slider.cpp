/*
 * Keeps the number within its two ends on reading as well as on writing, since the ends and the
 * raw value can be set separately.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

void Slider::describeFields(Fields<Slider>& f) {
    describeSelectable(f);
    f.add("value", &Slider::m_value).add("minValue", &Slider::m_minValue).add("maxValue", &Slider::m_maxValue);
}

float Slider::clampToRange(float v) const {
    float lo = std::min(m_minValue, m_maxValue);
    float hi = std::max(m_minValue, m_maxValue);
    // std::clamp would hand NaN back, as every comparison with it is false.
    if (std::isnan(v)) return lo;
    return std::clamp(v, lo, hi);
}

float Slider::value() const { return clampToRange(m_value); }

void Slider::setValue(float v) {
    float before = value();
    m_value = clampToRange(v);
    // With 1 held in 0..1, setValue(5) clamps to 1 and stays silent.
    if (m_value != before) m_onValueChanged.invoke(m_value);
}

float Slider::normalizedValue() const {
    float span = m_maxValue - m_minValue;
    // Reversed ends work too: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
    return span == 0.0f ? 0.0f : (value() - m_minValue) / span;
}

void Slider::setNormalizedValue(float t) { setValue(m_minValue + (m_maxValue - m_minValue) * clamp01(t)); }

}  // namespace engine
