#pragma once
// The characters' part of the game put together: every component type of characters/ registered
// under its name, and the physics layers the characters' scenes name (CharacterLayers).
namespace engine {
class ComponentRegistry;
}

/// Once per process; later calls do nothing.
void RegisterCharacterComponents(engine::ComponentRegistry& registry);
