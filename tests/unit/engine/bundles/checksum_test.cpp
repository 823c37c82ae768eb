#include "engine/bundles/Checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Checksum, MatchesTheStandardCrc32AndChainsOverPieces) {
    // The published check values of CRC-32 (IEEE), as zip and PNG compute it.
    EXPECT_EQ(engine::crc32(bytesOf("")), 0x00000000u);
    EXPECT_EQ(engine::crc32(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(engine::crc32(bytesOf("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
    EXPECT_EQ(engine::crc32(bytesOf("6789"), engine::crc32(bytesOf("12345"))), 0xCBF43926u);
}

// The eight-bytes-a-step loop and the byte loop after it, at every length and alignment, each
// split into two pieces, against the CRC worked out bit by bit.
TEST(Checksum, EveryLengthAndSplitMatchesTheBitwiseCrc) {
    auto bitwise = [](const std::uint8_t* p, size_t n) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return ~c;
    };
    std::uint8_t bytes[48];
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<std::uint8_t>(i * 167 + 13);
    for (size_t from = 0; from < 8; ++from)
        for (size_t n = 0; from + n <= sizeof bytes; ++n) {
            const std::uint8_t* p = bytes + from;
            const std::uint32_t want = bitwise(p, n);
            ASSERT_EQ(engine::crc32({p, n}), want) << from << " " << n;
            const size_t half = n / 3;
            ASSERT_EQ(engine::crc32({p + half, n - half}, engine::crc32({p, half})), want) << from << " " << n;
        }
}

}  // namespace
