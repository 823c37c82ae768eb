#pragma once
// A line of text the player types (a tester's value box). Tells its listeners each time the text
// changes.
#include <string>
#include <utility>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField final : public Selectable {
public:
    static void describeFields(Fields<InputField>& f);

    const std::string& text() const { return m_text; }
    /// The listeners hear of it only when the text changed.
    void setText(std::string text);
    UiEvent<const std::string&>& onValueChanged() { return m_onValueChanged; }

private:
    std::string m_text;
    UiEvent<const std::string&> m_onValueChanged;
};

}  // namespace engine
