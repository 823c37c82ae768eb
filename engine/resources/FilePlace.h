#pragma once
// Where a path leads, for outputs that must never land on an input: two paths name one file
// when they reach the same device and inode (links followed, a hard link included); a path not
// made yet is taken where it would be made.
#include <string>

namespace engine {

/// `a` and `b` name the same file.
bool IsSameFile(const std::string& a, const std::string& b);
/// `path` is `folder` or lies somewhere inside it.
bool IsInsideFolder(const std::string& path, const std::string& folder);
/// Writing `path` would change `folder`: it lies inside it, or it is a file that is also one of
/// the folder's files under another name (a hard link from outside).
bool LandsInFolder(const std::string& path, const std::string& folder);

}  // namespace engine
