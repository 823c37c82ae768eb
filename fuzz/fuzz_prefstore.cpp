// The preference store's open path: whatever bytes lie where prefs.db should be. The store
// either adopts a sound file of its own or leaves the file exactly as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"

namespace {
std::string Folder() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/sh-fuzz-prefs-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) std::abort();
        return std::string(made);
    }();
    return dir;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::log::setQuiet(true);
    const std::string path = Folder() + "/prefs.db";
    for (const char* extra : {"", "-wal", "-shm", "-journal"}) ::unlink((path + extra).c_str());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary) << bytes;
    {
        engine::PrefStore store;
        if (store.open(path)) {
            for (const auto& e : store.entries()) (void)e.text();
            store.setInt("Coin", 1);
            store.setString("Localization.language", "English");
        } else if (size > 0 && ReadAll(path) != bytes) {
            std::abort();  // a file the store refused is left byte for byte
        }
    }
    return 0;
}
