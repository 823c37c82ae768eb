/*
 * Lays children out as a column by handing both fields and placement to the shared linear layout
 * code.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void VerticalLayoutGroup::describeFields(Fields<VerticalLayoutGroup>& f) { describeLinear(f); }

// `true` selects the vertical axis.
void VerticalLayoutGroup::layoutIn(const Rect& own) { layoutAlong(true, own); }

}  // namespace engine
