#pragma once
// Names read from bundle files (bundle names in the manifest, entry names in a bundle) end up
// joined to a folder path, so they must stay plain file names: a hostile file must not be
// able to reach outside the folder it belongs to, nor hide control characters in log lines.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxSafeNameLength = 128;

/// Empty when `name` is a safe plain file name; otherwise why not ("is empty",
/// "leaves its folder", ...), worded to follow the name in a message.
std::string unsafeNameReason(std::string_view name);

/// Non-empty, at most kMaxSafeNameLength bytes, no '/', '\\', ':', NUL or other control
/// character, and not starting with '.' (which rules out "." and ".." and hidden files).
/// "level.scene" and "ABundles" pass; "../x", "a/b" and "" do not.
bool isSafeName(std::string_view name);

/// The name in single quotes for a message, control bytes shown as \xNN and cut after
/// kMaxSafeNameLength bytes, so that hostile names cannot garble a log line.
std::string quotedName(std::string_view name);

}  // namespace engine
