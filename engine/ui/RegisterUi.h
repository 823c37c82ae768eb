#pragma once
// Puts the interface's component types into a registry under their plain names ("Button",
// "RectTransform", ...), the names the panel templates use.
namespace engine {

class ComponentRegistry;

/// Adds each type that `registry` does not know yet, so calling it twice is harmless.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace engine
