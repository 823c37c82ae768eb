// The browser's data-folder lock: one tab of the game writes the saves at a time. A lock on the
// folder would not do (each tab has a file system of its own, in memory); the page takes the
// browser's lock of the game's name before main() runs (shell.html), and the tab that did not
// get it is refused.
#include <filesystem>
#include <system_error>

#include "engine/prefs/DataFolderLock.h"
#include "engine/web/WebPage.h"

namespace engine {
namespace {

class TabLock final : public DataFolderLock {
public:
    Status acquire(const std::string& dataDir, std::string& why) override {
        std::error_code ec;
        std::filesystem::create_directories(dataDir.empty() ? std::string(".") : dataDir, ec);
        if (ec) {
            why = "it cannot be made: " + ec.message();
            return Status::Unavailable;
        }
        if (web::holdsTabLock()) return Status::Held;
        why = "the game is open in another tab";
        return Status::Busy;
    }
};

}  // namespace

std::unique_ptr<DataFolderLock> MakeDataFolderLock() { return std::make_unique<TabLock>(); }

}  // namespace engine
