#pragma once
// CRC-32 (the IEEE polynomial, as in zip and PNG) for the per-entry check of bundle files.
// It finds damaged files, not forged ones.
#include <cstdint>
#include <span>

namespace engine {

/// The CRC-32 of `bytes`. Pass the result of an earlier call as `crc` to continue over
/// several pieces: crc32(b, crc32(a)) equals the CRC-32 of a followed by b.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace engine
