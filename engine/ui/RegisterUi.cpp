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
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFieldCodecs.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {
template <class T>
void addOnce(ComponentRegistry& registry, const char* name) {
    if (!registry.has(name)) registry.add<T>(name);
}
}  // namespace

void registerUiComponents(ComponentRegistry& registry) {
    addOnce<RectTransform>(registry, "RectTransform");
    addOnce<Canvas>(registry, "Canvas");
    addOnce<Image>(registry, "Image");
    addOnce<Text>(registry, "Text");
    addOnce<Button>(registry, "Button");
    addOnce<Toggle>(registry, "Toggle");
    addOnce<Slider>(registry, "Slider");
    addOnce<InputField>(registry, "InputField");
    addOnce<CanvasGroup>(registry, "CanvasGroup");
    addOnce<HorizontalLayoutGroup>(registry, "HorizontalLayoutGroup");
    addOnce<VerticalLayoutGroup>(registry, "VerticalLayoutGroup");
    addOnce<GridLayoutGroup>(registry, "GridLayoutGroup");
    addOnce<ScrollRect>(registry, "ScrollRect");
    addOnce<ComponentAutoBindTool>(registry, "ComponentAutoBindTool");
}

}  // namespace engine
