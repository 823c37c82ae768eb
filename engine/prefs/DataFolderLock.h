#pragma once
// One writer per data folder: a game, or a `prefs` change, holds its folder's lock for as long
// as it may write there, and a second one is refused instead of overwriting the first one's
// saves with its own. The lock goes with its holder: on destruction, and (natively) when the
// process ends in any way, a crash included.
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Status {
        Held,         ///< this process may write the folder
        Busy,         ///< another process holds it
        Unavailable,  ///< no lock can be had (the folder cannot be made): nothing is written
    };

    virtual ~DataFolderLock() = default;
    /// Takes the lock of `dataDir`, making the folder when it is missing. `why` receives the
    /// reason when the lock is not held.
    virtual Status acquire(const std::string& dataDir, std::string& why) = 0;
};

/// The platform's lock. Natively: flock on the folder itself.
std::unique_ptr<DataFolderLock> MakeDataFolderLock();

}  // namespace engine
