/*
 * Exposes the label's fields to templates and works out the string, size and extent to draw,
 * keeping the last answer for the next frame.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void Text::describeFields(Fields<Text>& f) {
    f.add("text", &Text::m_text)
        .add("fontSize", &Text::m_fontSize)
        .add("color", &Text::m_color)
        .add("alignment", &Text::m_alignment)
        .add("bestFit", &Text::m_bestFit)
        .add("wrap", &Text::m_wrap)
        .add("minFontSize", &Text::m_minFontSize);
}

// The reference points into this label's single cache, so a later call with other arguments
// overwrites what it shows.
const FittedText& Text::fitted(float width, float height, float pixelSize, const TextMeasure& measure) const {
    if (m_fitFor == m_text && m_fitW == width && m_fitH == height && m_fitSize == pixelSize && m_fitBest == m_bestFit)
        return m_fit;
    m_fitFor = m_text;
    m_fitW = width, m_fitH = height, m_fitSize = pixelSize, m_fitBest = m_bestFit;
    if (!m_bestFit) {
        m_fit.text = m_text;
        m_fit.size = pixelSize;
        m_fit.extent = measure(m_text, pixelSize);
        m_fit.fits = m_fit.extent.x <= width && m_fit.extent.y <= height;
        return m_fit;
    }
    // The minimum is scaled like the font: size 32, minimum 16 and 64 pixels give 64 * 16 / 32 =
    // 32. The max keeps a font size of 0 from dividing by zero.
    const float smallest =
        m_minFontSize > 0 ? pixelSize * static_cast<float>(m_minFontSize) / std::max(m_fontSize, 1) : pixelSize * 0.5f;
    m_fit = fitText(m_text, width, height, pixelSize, smallest, m_wrap, measure);
    return m_fit;
}

}  // namespace engine
