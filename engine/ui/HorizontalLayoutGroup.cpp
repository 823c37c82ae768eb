/*
 * Lays children out in a left-to-right row by running the shared linear layout in its horizontal
 * direction.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFieldCodecs.h"

namespace engine {

void HorizontalLayoutGroup::describeFields(Fields<HorizontalLayoutGroup>& f) { describeLinear(f); }

void HorizontalLayoutGroup::layoutIn(const Rect& own) { layoutAlong(false, own); }

}  // namespace engine
