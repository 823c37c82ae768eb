#include "engine/ui/Text.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void Text::describeFields(Fields<Text>& f) {
    f.add("text", &Text::m_text)
        .add("fontSize", &Text::m_fontSize)
        .add("color", &Text::m_color)
        .add("alignment", &Text::m_alignment);
}

}  // namespace engine
