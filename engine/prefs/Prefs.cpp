/*
 * Holds one process-wide pointer to the current preference store and builds the path of the file
 * such a store can use. The path functions only put strings together from the environment and the
 * user database; they create no folder and do not check that one exists.
 */
#include "engine/prefs/Prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {

PrefStore* g_installed = nullptr;

// Built on the first use with nothing installed and kept until exit. Values written to it are not
// carried over by installPrefs().
PrefStore& fallback() {
    static PrefStore store;
    return store;
}

std::string envDir(const char* name) {
    const char* value = std::getenv(name);
    // Relative XDG values are invalid by the XDG rules and would land in the working folder.
    if (!value || value[0] != '/') return {};
    return value;
}

}  // namespace

PrefStore& prefs() { return g_installed ? *g_installed : fallback(); }

void installPrefs(PrefStore* store) { g_installed = store; }

std::string DefaultDataDir(std::string_view appFolder) {
    const std::string app(appFolder);
    std::string xdg = envDir("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg + "/" + app;
    std::string home = envDir("HOME");
    if (home.empty()) {
        // Covers a process started with HOME unset or relative.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') home = pw->pw_dir;
    }
    if (home.empty()) return app + "-data";
    return home + "/.local/share/" + app;
}

std::string prefStorePath(std::string_view dataDir) {
    std::string path(dataDir);
    if (path.empty()) path = ".";
    if (path.back() != '/') path += '/';
    return path + "prefs.db";
}

}  // namespace engine
