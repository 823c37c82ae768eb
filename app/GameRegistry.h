#pragma once
// The game put together: every component type of the game (and the engine's widgets) registered
// so that scenes and templates can name them, and the run's wiring between the folders (the
// screens, the camera and the ads the match controller talks to, and how a character's match is
// made where a scene has none). Only app/ knows the whole game, so only it does this.
namespace engine {
class ComponentRegistry;
}
class RunContext;

/// Once per process; later calls do nothing.
void RegisterGameComponents(engine::ComponentRegistry& registry);
/// Once per run, after the run's state was reset: the ports between the folders, and `run` (not
/// owned) as the run's context until UnwireRun.
void WireGame(RunContext& run);
/// The run's context goes (it is being destroyed): nothing asks it any more.
void UnwireRun(const RunContext& run);
