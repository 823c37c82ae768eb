#pragma once
// A fresh process's state, for each run of a test, a tool or the game: the engine's registries
// and scenes, the run's state (RunState), the kits, the clips, the store's installation and the
// event log.
/// Puts every static of the engine and the game back to a fresh process's state.
void ResetGameState();
