#pragma once
// A line of text the player types (a tester's value box). Tells its listeners each time the text
// changes, and once more when editing ends (the player pressed Enter or left the field). Its
// `textComponent` (a label of the template) shows the text, with a caret while it is edited.
// In a window a tap on it starts editing and keys type into it (UiRenderer); a script sets the
// whole text and ends editing in one step.
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class InputField final : public Selectable {
public:
    static void describeFields(Fields<InputField>& f);

    const std::string& text() const { return m_text; }
    /// The listeners hear of it only when the text changed.
    void setText(std::string text);
    UiEvent<const std::string&>& onValueChanged() { return m_onValueChanged; }
    UiEvent<const std::string&>& onEndEdit() { return m_onEndEdit; }

    bool isEditing() const { return m_editing; }
    /// Starts editing when input reaches the field; returns whether it did.
    bool beginEdit();
    /// Ends editing (nothing when not editing) and tells the end-edit listeners. Writes a
    /// "ui" record ("op": "input", "object", "text") before they run.
    void endEdit();
    /// A key while editing, by name: digits, letters, "-", "space" and "backspace" change the
    /// text; "return", "keypad enter", "escape" and "tab" end editing. Returns whether the field
    /// took the key.
    bool typeKey(std::string_view key);

protected:
    void awake() override { showText(); }
    void onDisable() override { endEdit(); }

private:
    void showText();

    std::string m_text;
    Ref<Text> m_textComponent;
    bool m_editing = false;
    UiEvent<const std::string&> m_onValueChanged;
    UiEvent<const std::string&> m_onEndEdit;
};

}  // namespace engine
