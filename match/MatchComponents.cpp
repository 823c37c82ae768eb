/*
 * Registers the match's component types by name and supplies the character code with a
 * match-controller factory.
 */
#include "match/MatchComponents.h"

#include "characters/CharacterComponents.h"
#include "characters/MatchContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "match/GameManager.h"
#include "match/LevelStart.h"

void RegisterMatchComponents(engine::ComponentRegistry& registry) {
    // Runs before the guard below, so repeated calls reach it too.
    RegisterCharacterComponents(registry);
    if (registry.has("GameManager")) return;  // once per process
    registry.add<GameManager>("GameManager");
    registry.add<_LevelStart>("_LevelStart");
}

void WireMatchMaker() {
    MatchContext::SetMaker([]() -> MatchContext* { return GameManager::Instance(); });
}
