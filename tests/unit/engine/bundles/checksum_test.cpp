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

}  // namespace
