/*
 * Registers the outline's colour and distance as named fields, so that templates can set them.
 */
#include "engine/ui/Outline.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void Outline::describeFields(Fields<Outline>& f) {
    f.add("effectColor", &Outline::m_effectColor).add("effectDistance", &Outline::m_effectDistance);
}

}  // namespace engine
