#pragma once
// Registers every component type of the game (and the engine's widgets) with the registry,
// so that scenes and templates can name them.
namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
