#pragma once
// Every file the game reads at run time goes through here: a regular file no larger than its
// kind allows, checked before a byte is read, so that a device (/dev/zero), a folder or a huge
// file in the wrong place is one clear refusal instead of a hang or an exhausted memory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A kind of file and the largest one the game accepts of it.
struct FileKind {
    std::string_view label;  ///< "input script", "bundle", ... as a refusal names it
    uint64_t maxBytes;
};

namespace filekind {
inline constexpr FileKind InputScript{"input script", 1u << 20};
inline constexpr FileKind KitSettings{"kit settings", 64u << 10};
inline constexpr FileKind Manifest{"bundle manifest", 1u << 20};
inline constexpr FileKind Bundle{"bundle", 256u << 20};
inline constexpr FileKind DebugFlag{"debug-mode file", 64};
inline constexpr FileKind Resource{"resource", 16u << 20};
inline constexpr FileKind Table{"table", 4u << 20};
}  // namespace filekind

/// The largest scene inside a bundle, and the longest text a name or key may be.
inline constexpr uint64_t kMaxSceneBytes = 32u << 20;

struct FileRead {
    std::optional<std::string> bytes;
    /// Why there are none: "<kind> <path>: <reason>", one line. Empty on success.
    std::string error;
    /// The reason alone ("is a folder, not a file"), for callers that name the file themselves.
    std::string reason;
    /// The file is not there at all (a missing optional file is no problem).
    bool missing = false;
    bool ok() const { return bytes.has_value(); }
};

/// Reads the whole file at `path` as `kind` allows: a regular file (links followed) of at most
/// `kind.maxBytes`. Never blocks on a pipe or device.
FileRead readBoundedFile(const std::string& path, const FileKind& kind);

}  // namespace engine
