#pragma once
// The process's preference store, as the game reaches it. The application opens a store and
// installs it; until then (and in tests that install nothing) an always-present store in
// memory answers, so game code never checks for a missing store.
#include <string>
#include <string_view>

#include "engine/prefs/PrefStore.h"

namespace engine {

/// The installed store, or the in-memory fallback when none is installed.
PrefStore& prefs();
/// Installs `store` (not owned; it must outlive its installation); nullptr uninstalls.
void installPrefs(PrefStore* store);

/// Where saved progress lives by default: $XDG_DATA_HOME/<appFolder>, else
/// $HOME/.local/share/<appFolder> (else "<appFolder>-data" in the working folder).
std::string DefaultDataDir(std::string_view appFolder);
/// The store file inside a data folder.
std::string prefStorePath(std::string_view dataDir);

}  // namespace engine
