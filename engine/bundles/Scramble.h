#pragma once
// The scramble of bundle files: single bytes XORed with a one-byte key at a growing stride,
// positions 0, s, s + (s + d), s + (s + d) + (s + 2d), ... while inside the data. Every other
// byte stays as it is. The routine is its own inverse, so the packer scrambles with it and
// the game unscrambles with it, in the loaded buffer itself. The gaps grow with every step,
// so even a large bundle costs only a few hundred touched bytes.
//
// Changing any of the three constants makes every shipped bundle unreadable.
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

inline constexpr std::uint8_t kScrambleKey = 0x5A;
inline constexpr std::size_t kFirstStride = 7;
inline constexpr std::size_t kStrideGrowth = 3;

/// Scrambles or unscrambles `data` in place; an empty span is left alone.
void scramble(std::span<std::uint8_t> data);

}  // namespace engine
