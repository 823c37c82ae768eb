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

// A folder of its own for each input in the temporary folder (TMPDIR), removed after it: the
// fuzzer may end a run without calling anything at exit.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "sh-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::log::setQuiet(true);
    const Folder folder;
    const std::string path = (folder.path() / "prefs.db").string();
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
