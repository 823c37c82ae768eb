/*
 * Reads a whole file into memory under a size limit applied twice: to the size the system reports
 * before the first read, then to the bytes that really arrive. Checks and reads share one open
 * descriptor. Each failure leaves through refuse(), so a result carries either bytes or an error
 * with its reason.
 */
#include "engine/resources/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

FileRead refuse(const std::string& path, const FileKind& kind, const std::string& reason, bool missing = false) {
    FileRead r;
    r.error = std::string(kind.label) + " " + path + ": " + reason;
    r.reason = reason;
    r.missing = missing;
    return r;
}

// A `size` of 0 stands for a file that outgrew its limit while being read, so its real size is
// unknown.
std::string tooLarge(const FileKind& kind, uint64_t size) {
    return (size == 0 ? std::string("more") : std::to_string(size) + " bytes, more") + " than the " +
           std::to_string(kind.maxBytes) + " bytes allowed";
}

}  // namespace

FileRead readBoundedFile(const std::string& path, const FileKind& kind) {
    if (path.find('\0') != std::string::npos) return refuse(path, kind, "the path holds a NUL byte");
    // Non-blocking, so that opening a FIFO nobody writes to does not wait; the type is checked
    // on what was opened, so a link swapped afterwards changes nothing.
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (f.fd < 0) {
        // Kept at once, because building the message may change errno.
        int e = errno;
        return refuse(path, kind, std::string("cannot be read (") + std::strerror(e) + ")", e == ENOENT);
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        return refuse(path, kind, std::string("cannot be read (") + std::strerror(errno) + ")");
    if (S_ISDIR(st.st_mode)) return refuse(path, kind, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return refuse(path, kind, "is not a regular file (a device, pipe or socket)");
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size > kind.maxBytes) return refuse(path, kind, tooLarge(kind, size));

    std::string bytes(static_cast<size_t>(size), '\0');
    size_t got = 0;
    // One byte past the size read at the start tells a file that grew meanwhile.
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > kind.maxBytes) return refuse(path, kind, tooLarge(kind, 0));
            // The cap of maxBytes + 1 tells full from too large. With a limit of 64, a 10-byte
            // file grows the buffer to min(4116, 65) = 65; a file of 64 bytes then ends with one
            // byte to spare, while one of 65 fills it and is refused on the next turn.
            const uint64_t grown = std::max<uint64_t>(bytes.size() + 1, bytes.size() * 2 + 4096);
            bytes.resize(static_cast<size_t>(std::min<uint64_t>(grown, kind.maxBytes + 1)));
        }
        ssize_t n = ::read(f.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(path, kind, std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    // Cuts off the unused zero bytes; a file that shrank meanwhile gives fewer than first
    // reported.
    bytes.resize(got);
    FileRead r;
    r.bytes = std::move(bytes);
    return r;
}

}  // namespace engine
