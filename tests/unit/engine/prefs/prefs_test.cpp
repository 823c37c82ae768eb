/*
 * Checks which store engine::prefs() hands out and how the default data folder and the store's
 * path are built. The first test installs a store, takes it away again and ends with none
 * installed. The folder test runs a table of cases, with EnvVar overriding two environment
 * variables for each. Both the installed store and the environment are shared by the whole
 * process, so what a test leaves there reaches the tests that run after it.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name) {
        // Copied because the later setenv or unsetenv may invalidate getenv's pointer. m_old stays
        // empty only if the variable was unset, which is not the same as set to "".
        if (const char* old = getenv(name)) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Prefs, FallsBackToAStoreInMemoryAndRoutesToTheInstalledOne) {
    engine::installPrefs(nullptr);
    engine::PrefStore& fallback = engine::prefs();
    EXPECT_FALSE(fallback.persistent());
    fallback.setInt("PrefsRegistryTest", 1);

    engine::PrefStore mine;
    engine::installPrefs(&mine);
    EXPECT_EQ(&engine::prefs(), &mine);
    engine::prefs().setInt("PrefsRegistryTest", 2);
    EXPECT_EQ(mine.getInt("PrefsRegistryTest", 0), 2);

    // Uninstalled while mine is still alive, so the registry never points at a dead store.
    engine::installPrefs(nullptr);
    EXPECT_EQ(&engine::prefs(), &fallback);
    EXPECT_EQ(engine::prefs().getInt("PrefsRegistryTest", 0), 1);
    fallback.deleteAll();
}

struct DataDirCase {
    const char* xdg;
    const char* home;
    const char* expected;
};

TEST(Prefs, DefaultDataDirFollowsXdgThenHome) {
    const DataDirCase cases[] = {
        {"/x/data", "/home/u", "/x/data/snakehide"},
        {"", "/home/u", "/home/u/.local/share/snakehide"},
        {nullptr, "/home/u", "/home/u/.local/share/snakehide"},
        {"relative/data", "/home/u", "/home/u/.local/share/snakehide"},  // not absolute: ignored
    };
    for (const auto& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataDir("snakehide"), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(Prefs, StorePathIsInsideTheDataFolder) {
    EXPECT_EQ(engine::prefStorePath("/d"), "/d/prefs.db");
    EXPECT_EQ(engine::prefStorePath("/d/"), "/d/prefs.db");
    EXPECT_EQ(engine::prefStorePath(""), "./prefs.db");
}

}  // namespace
