#pragma once
// The match's part of the game put together: its component types (the match controller, the
// launch scene's script) registered under their names, after the characters' (which the match's
// scenes hold), and how a character's match is made where a scene has none.
namespace engine {
class ComponentRegistry;
}

/// Once per process; later calls do nothing.
void RegisterMatchComponents(engine::ComponentRegistry& registry);
/// Once per run, after the run's state was reset: a character asking for its match where the
/// scene has none gets a match controller made.
void WireMatchMaker();
