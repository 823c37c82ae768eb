// The preference store's open path: whatever bytes lie where prefs.db should be. The store
// either adopts a sound file of its own or leaves the file exactly as it was, with nothing
// made beside it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"

namespace {
namespace fs = std::filesystem;

// A folder of the run's own in the temporary folder (TMPDIR), gone when the run ends.
const fs::path& Folder() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "sh-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return fs::path(pattern);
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
    const std::string path = (Folder() / "prefs.db").string();
    for (const char* extra : {"", "-wal", "-shm", "-journal"}) ::unlink((path + extra).c_str());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary) << bytes;
    {
        engine::PrefStore store;
        if (store.open(path)) {
            for (const auto& e : store.entries()) (void)e.text();
            store.setInt("Coin", 1);
            store.setString("Localization.language", "English");
        } else if (size > 0) {
            if (ReadAll(path) != bytes) std::abort();  // a file the store refused is left byte for byte
            for (const char* extra : {"-wal", "-shm", "-journal"})
                if (::access((path + extra).c_str(), F_OK) == 0) std::abort();  // and nothing is made beside it
        }
    }
    return 0;
}
