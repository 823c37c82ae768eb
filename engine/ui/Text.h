#pragma once
// A label: one string in one size and colour, placed in its rectangle by the alignment.
#include <string>
#include <utility>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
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

private:
    std::string m_text;
    int m_fontSize = 32;
    Color m_color{0.2f, 0.2f, 0.2f, 1.0f};  // dark grey: readable on the light panels
    // Labels of this game are centred (counters, captions); a template says otherwise.
    Alignment m_alignment = Alignment::MiddleCenter;
};

}  // namespace engine
