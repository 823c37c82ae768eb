/*
 * Fills the registry with the engine's widgets first, then the game's own components under their
 * scene names. The name "GameManager" stands for the whole set: a registry that has it is left
 * untouched.
 */
#include "match/GameRegistry.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RegisterUi.h"
#include "match/GameManager.h"
#include "match/LevelStart.h"
#include "ui/GamePanel.h"
#include "ui/JoystickPanel.h"
#include "ui/PanelComponent.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    if (registry.has("GameManager")) return;  // once per process
    engine::registerUiComponents(registry);
    registry.add<GameManager>("GameManager");
    registry.add<_LevelStart>("_LevelStart");
    registry.add<GamePanel>("GamePanel");
    registry.add<JoystickPanel>("JoystickPanel");
    registry.add<BasicPanel>("BasicPanel");
}
