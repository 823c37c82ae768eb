/*
 * Puts a thin SQLite file layer in front of the default one and kills the process at a chosen
 * write. KillAtWriteVfs reads the plan from the environment and registers the layer; PrefStore's
 * writable open passes the returned name to SQLite. From then on hookOpen lays out each file as a
 * small header followed by the real layer's file, and the other hooks forward to that second part.
 * Only hookWrite adds behaviour: it counts writes in a total shared by all the counted files and
 * compares it with the plan.
 */
#include "engine/prefs/KillAtWrite.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

enum class When { Before, Half, After };

struct Plan {
    uint64_t at = 0;  ///< the write that kills; 0: none
    When when = When::After;
};

// Splits the text at the first colon: "3:half" gives at = 3 and when = Half, while "3" alone keeps
// After. The number must use up its whole part, so "3x" or an empty number leaves at = 0, which
// means no kill.
Plan readPlan() {
    Plan plan;
    const char* text = std::getenv("SH_TEST_KILL_AT_STORE_WRITE");
    if (!text) return plan;
    std::string_view v(text);
    const size_t colon = v.find(':');
    std::string_view number = v.substr(0, colon);
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec != std::errc() || end != number.data() + number.size()) return plan;
    if (colon != std::string_view::npos) {
        std::string_view when = v.substr(colon + 1);
        if (when == "before")
            plan.when = When::Before;
        else if (when == "half")
            plan.when = When::Half;
        else if (when != "after")
            return plan;
    }
    // Set last, so that an unknown word after the colon returns earlier with at still 0 and
    // switches the hook off.
    plan.at = n;
    return plan;
}

Plan g_plan;
uint64_t g_writes = 0;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
sqlite3_vfs* g_real = nullptr;

// Our file: the counting flag, then the real layer's file in the rest of the space SQLite
// allocates (szOsFile).
struct alignas(8) HookFile {
    // Must stay the first member: SQLite hands the hooks a sqlite3_file pointer, which they cast
    // back to HookFile.
    sqlite3_file base;
    bool counted;
};

// Adding 1 steps over the whole HookFile. Its 8-byte alignment makes its size a multiple of 8, so
// the real file behind it starts aligned too.
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<HookFile*>(f) + 1); }

// SIGKILL cannot be caught, so no handler, destructor or SQLite cleanup runs first. The abort
// keeps the promise of noreturn should kill come back.
[[noreturn]] void die() {
    ::kill(::getpid(), SIGKILL);
    std::abort();
}

int hookWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_file* r = real(f);
    // The order of the test matters: a write to an uncounted file passes without advancing the
    // total. With at = 3, two counted writes go through and the third reaches the switch.
    if (!reinterpret_cast<HookFile*>(f)->counted || ++g_writes != g_plan.at)
        return r->pMethods->xWrite(r, data, amount, offset);
    switch (g_plan.when) {
        case When::Before: die();
        // Half rounds down: of 4096 bytes, the first 2048 reach the file at the same offset.
        case When::Half: r->pMethods->xWrite(r, data, amount / 2, offset); die();
        case When::After: r->pMethods->xWrite(r, data, amount, offset); die();
    }
    die();
}

int hookClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
// This and the forwards below pass the inner file, not f, because the real layer's methods expect
// their own structure there.
int hookRead(sqlite3_file* f, void* d, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), d, n, o); }
int hookTruncate(sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
int hookSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int hookFileSize(sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); }
int hookLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int hookUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int hookReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int hookControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int hookSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int hookDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int hookShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int hookShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void hookShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int hookShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int hookFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), o, n, out);
}
int hookUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

int hookOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* hook = reinterpret_cast<HookFile*>(f);
    hook->base.pMethods = nullptr;
    // The writes to the store and to its write-ahead log; the shared-memory file is mapped.
    hook->counted = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
    sqlite3_file* r = real(f);
    const int rc = g_real->xOpen(g_real, name, r, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so ours is set
    // exactly when the real layer set its own.
    if (r->pMethods) hook->base.pMethods = &g_methods;
    return rc;
}

}  // namespace

// The static initialiser runs once; later calls return the same result, whatever has since
// happened to the environment.
const char* KillAtWriteVfs() {
    static const char* name = []() -> const char* {
        g_plan = readPlan();
        if (g_plan.at == 0) return nullptr;
        g_real = sqlite3_vfs_find(nullptr);
        if (!g_real || g_real->iVersion < 1) return nullptr;
        g_methods = sqlite3_io_methods{};
        // Version 3 tells SQLite that the shared-memory and fetch entries are present.
        g_methods.iVersion = 3;
        g_methods.xClose = hookClose;
        g_methods.xRead = hookRead;
        g_methods.xWrite = hookWrite;
        g_methods.xTruncate = hookTruncate;
        g_methods.xSync = hookSync;
        g_methods.xFileSize = hookFileSize;
        g_methods.xLock = hookLock;
        g_methods.xUnlock = hookUnlock;
        g_methods.xCheckReservedLock = hookReserved;
        g_methods.xFileControl = hookControl;
        g_methods.xSectorSize = hookSectorSize;
        g_methods.xDeviceCharacteristics = hookDevice;
        g_methods.xShmMap = hookShmMap;
        g_methods.xShmLock = hookShmLock;
        g_methods.xShmBarrier = hookShmBarrier;
        g_methods.xShmUnmap = hookShmUnmap;
        g_methods.xFetch = hookFetch;
        g_methods.xUnfetch = hookUnfetch;
        // Everything but opening is the real layer's own: it never looks at its first argument
        // beyond what is copied here.
        g_vfs = *g_real;
        g_vfs.zName = "snakehide-kill-at-write";
        // SQLite allocates this many bytes per file. A 16-byte header before a 120-byte real file
        // needs 136; with less, the real layer would write past the end.
        g_vfs.szOsFile = static_cast<int>(sizeof(HookFile)) + g_real->szOsFile;
        g_vfs.xOpen = hookOpen;
        g_vfs.pNext = nullptr;
        // The 0 keeps the default layer as it was, so only connections that ask for this name are
        // counted.
        if (sqlite3_vfs_register(&g_vfs, 0) != SQLITE_OK) return nullptr;
        return g_vfs.zName;
    }();
    return name;
}

}  // namespace engine
