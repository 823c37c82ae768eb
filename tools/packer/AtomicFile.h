#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary
// file beside the target, which then replaces the target in one rename.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace shpack {

/// Empty on success, else what went wrong (the target is then as it was before).
std::string writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace shpack
