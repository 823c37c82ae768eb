/*
 * Registers the canvas's resolution and sorting order under the names used for its fields.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void Canvas::describeFields(Fields<Canvas>& f) {
    f.add("referenceResolution", &Canvas::m_referenceResolution).add("sortingOrder", &Canvas::m_sortingOrder);
}

}  // namespace engine
