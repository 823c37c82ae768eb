/*
 * Edits one line of text by key names and keeps a label in step with it. Keys count only between
 * beginEdit and endEdit, and each change they make passes through setText, which updates the label
 * before the listeners run. The caret is added to the label alone and never enters the stored
 * text.
 */
#include "engine/ui/InputField.h"

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// The longest text a tester's box takes: numbers and short names.
constexpr size_t kMaxLength = 32;
}  // namespace

void InputField::describeFields(Fields<InputField>& f) {
    describeSelectable(f);
    f.add("text", &InputField::m_text).add("textComponent", &InputField::m_textComponent);
}

void InputField::showText() {
    if (Text* t = m_textComponent.get()) t->setText(m_editing ? m_text + "|" : m_text);
}

void InputField::setText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    showText();
    m_onValueChanged.invoke(m_text);
}

bool InputField::beginEdit() {
    if (!acceptsInput()) return false;
    m_editing = true;
    showText();
    return true;
}

// The flag is cleared first, so the label loses its caret and a listener that calls endEdit again
// does nothing.
void InputField::endEdit() {
    if (!m_editing) return;
    m_editing = false;
    showText();
    auto& events = EventLog::get();
    if (events.enabled()) events.write("ui", Json{{"op", "input"}, {"object", gameObject().name()}, {"text", m_text}});
    m_onEndEdit.invoke(m_text);
}

bool InputField::typeKey(std::string_view key) {
    if (!m_editing) return false;
    // Escape keeps what was typed; it ends editing just as Enter does.
    if (key == "return" || key == "keypad enter" || key == "escape" || key == "tab") {
        endEdit();
        return true;
    }
    if (key == "backspace") {
        if (!m_text.empty()) setText(m_text.substr(0, m_text.size() - 1));
        return true;
    }
    if (key.starts_with("keypad ")) key.remove_prefix(7);
    char c = 0;
    if (key == "space")
        c = ' ';
    else if (key.size() == 1 && ((key[0] >= '0' && key[0] <= '9') || (key[0] >= 'a' && key[0] <= 'z') || key[0] == '-'))
        c = key[0];
    if (!c) return false;
    // At the limit the key is still taken, but the text stays as it is.
    if (m_text.size() < kMaxLength) setText(m_text + c);
    return true;
}

}  // namespace engine
