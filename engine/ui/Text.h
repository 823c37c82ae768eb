#pragma once
// A label: one string in one size and colour, placed in its rectangle by the alignment. With
// `bestFit` (the default) it is fitted to the rectangle: broken into lines and made smaller,
// down to `minFontSize`, as it needs (see TextFit), so that no translation spills out.
#include <string>
#include <utility>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextFit.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

template <class T>
class Fields;

class Text final : public Component {
public:
    static void describeFields(Fields<Text>& f);

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment a) { m_alignment = a; }
    bool bestFit() const { return m_bestFit; }
    void setBestFit(bool on) { m_bestFit = on; }

    /// The text as it is drawn in a box of `width` x `height` at `pixelSize` (the font size on
    /// the screen): fitted when bestFit is on, as it is otherwise. Remembered until the text,
    /// the box or the size change, so that a frame measures nothing new.
    const FittedText& fitted(float width, float height, float pixelSize, const TextMeasure& measure) const;

private:
    std::string m_text;
    int m_fontSize = 32;
    Color m_color{0.2f, 0.2f, 0.2f, 1.0f};  // dark grey: readable on the light panels
    // Centred unless a template says otherwise: a label sits in the middle of its box.
    Alignment m_alignment = Alignment::MiddleCenter;
    bool m_bestFit = true;
    bool m_wrap = true;     ///< may break into lines when fitting
    int m_minFontSize = 0;  ///< 0: half the font size

    // The last fit, for the drawing that asks every frame.
    mutable FittedText m_fit;
    mutable std::string m_fitFor;
    mutable float m_fitW = -1, m_fitH = -1, m_fitSize = -1;
    mutable bool m_fitBest = true;
};

}  // namespace engine
