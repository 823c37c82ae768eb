#include "engine/resources/FilePlace.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The path with every link that exists followed, and the rest as written. A link to a file not
// made yet is followed too: writing through it makes the file where it points.
fs::path resolved(const std::string& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return fs::path(p).lexically_normal();
    fs::path real = fs::weakly_canonical(abs, ec);
    if (ec) return abs.lexically_normal();
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(real, ec)); ++hops) {
        const fs::path target = fs::read_symlink(real, ec);
        if (ec) break;
        real = fs::weakly_canonical(target.is_absolute() ? target : real.parent_path() / target, ec);
        if (ec) break;
    }
    return real;
}

bool identity(const fs::path& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

}  // namespace

bool IsSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat sa {
    }, sb{};
    const fs::path ra = resolved(a), rb = resolved(b);
    if (identity(ra, sa) && identity(rb, sb)) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return ra == rb;
}

bool IsInsideFolder(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    const fs::path rf = resolved(folder);
    struct stat sf {};
    const bool folderThere = identity(rf, sf);
    // Up from the path through every folder that holds it: one of them is the folder itself.
    for (fs::path p = resolved(path);; p = p.parent_path()) {
        struct stat sp {};
        if (folderThere && identity(p, sp) && sp.st_dev == sf.st_dev && sp.st_ino == sf.st_ino) return true;
        if (!folderThere && p == rf) return true;
        if (p == p.parent_path() || p.empty()) return false;
    }
}

bool LandsInFolder(const std::string& path, const std::string& folder) {
    if (IsInsideFolder(path, folder)) return true;
    // Only a file with more than one name can be one of the folder's from outside it.
    struct stat sp {};
    if (!identity(resolved(path), sp) || !S_ISREG(sp.st_mode) || sp.st_nlink < 2) return false;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(resolved(folder), fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        struct stat sf {};
        if (::stat(it->path().c_str(), &sf) == 0 && sf.st_dev == sp.st_dev && sf.st_ino == sp.st_ino) return true;
    }
    return false;
}

}  // namespace engine
