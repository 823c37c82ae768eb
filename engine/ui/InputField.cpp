#include "engine/ui/InputField.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

void InputField::describeFields(Fields<InputField>& f) {
    describeSelectable(f);
    f.add("text", &InputField::m_text);
}

void InputField::setText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    m_onValueChanged.invoke(m_text);
}

}  // namespace engine
