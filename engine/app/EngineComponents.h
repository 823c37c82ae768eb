#pragma once
// Registers every engine component type (render model, physics, navigation, animation) with
// the registry, so that scene and template files can name them.
#include "engine/scene/ComponentRegistry.h"

namespace engine {
void registerEngineComponents(ComponentRegistry& registry);
}
