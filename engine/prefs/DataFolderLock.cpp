#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

// The folder itself is the lock file: a lock on it creates nothing beside the store, holds on a
// read-only disk as well, and goes with the last descriptor, which the kernel closes however
// the process ends. A store that is a link to another folder's is locked there too, so that two
// data folders never write one store.
class FlockLock final : public DataFolderLock {
public:
    ~FlockLock() override { release(); }

    Status acquire(const std::string& dataDir, std::string& why) override {
        release();
        const std::string dir = dataDir.empty() ? std::string(".") : dataDir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (Status s = lock(dir, ec, why); s != Status::Held) return s;
        const std::filesystem::path real = std::filesystem::weakly_canonical(prefStorePath(dir), ec).parent_path();
        if (ec || std::filesystem::equivalent(real, dir, ec) || ec) return Status::Held;
        if (Status s = lock(real.string(), ec, why); s != Status::Held) {
            release();
            return s;
        }
        return Status::Held;
    }

private:
    Status lock(const std::string& dir, const std::error_code& made, std::string& why) {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            const int e = errno;
            why = e == ENOENT && made ? "it cannot be made: " + made.message()
                                      : std::string("it cannot be opened: ") + std::strerror(e);
            return Status::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fds.push_back(fd);
            return Status::Held;
        }
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            why = "another game is using it";
            return Status::Busy;
        }
        why = std::string("it cannot be locked: ") + std::strerror(e);
        return Status::Unavailable;
    }
    void release() {
        for (int fd : m_fds) ::close(fd);
        m_fds.clear();
    }

    std::vector<int> m_fds;
};

}  // namespace

std::unique_ptr<DataFolderLock> MakeDataFolderLock() { return std::make_unique<FlockLock>(); }

}  // namespace engine
