/*
 * Ties each interface component's template name to its C++ type through one run of addOnce calls
 * on the caller's registry, and keeps no state of its own.
 */
#include "engine/ui/RegisterUi.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFieldCodecs.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
void registerUiComponents(ComponentRegistry& registry) {
    // The string is the name templates spell, so changing it breaks the templates that use it,
    // while renaming the C++ class alone does not. Selectable has no entry, being the shared base
    // of widgets such as Toggle and Slider. A new component type needs a registration like these
    // before a template can name it.
    registry.addOnce<RectTransform>("RectTransform");
    registry.addOnce<Canvas>("Canvas");
    registry.addOnce<Image>("Image");
    registry.addOnce<Text>("Text");
    registry.addOnce<Button>("Button");
    registry.addOnce<Toggle>("Toggle");
    registry.addOnce<Slider>("Slider");
    registry.addOnce<InputField>("InputField");
    registry.addOnce<CanvasGroup>("CanvasGroup");
    registry.addOnce<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.addOnce<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.addOnce<GridLayoutGroup>("GridLayoutGroup");
    registry.addOnce<ScrollRect>("ScrollRect");
    registry.addOnce<ComponentAutoBindTool>("ComponentAutoBindTool");
    registry.addOnce<OnScreenJoystick>("OnScreenJoystick");
    registry.addOnce<Outline>("Outline");
}

}  // namespace engine
