#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// The folder itself is the lock file: a lock on it creates nothing beside the store, holds on a
// read-only disk as well, and goes with the last descriptor, which the kernel closes however
// the process ends.
class FlockLock final : public DataFolderLock {
public:
    ~FlockLock() override {
        if (m_fd >= 0) ::close(m_fd);
    }

    Status acquire(const std::string& dataDir, std::string& why) override {
        const std::string dir = dataDir.empty() ? std::string(".") : dataDir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        m_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) {
            const int e = errno;
            why = e == ENOENT && ec ? "it cannot be made: " + ec.message()
                                    : std::string("it cannot be opened: ") + std::strerror(e);
            return Status::Unavailable;
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return Status::Held;
        const int e = errno;
        ::close(m_fd);
        m_fd = -1;
        if (e == EWOULDBLOCK) {
            why = "another game is using it";
            return Status::Busy;
        }
        why = std::string("it cannot be locked: ") + std::strerror(e);
        return Status::Unavailable;
    }

private:
    int m_fd = -1;
};

}  // namespace

std::unique_ptr<DataFolderLock> MakeDataFolderLock() { return std::make_unique<FlockLock>(); }

}  // namespace engine
