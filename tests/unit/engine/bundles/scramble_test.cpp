#include "engine/bundles/Scramble.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The positions the scramble changed in a buffer of zeros of this size.
std::vector<std::size_t> touchedPositions(std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    engine::scramble(bytes);
    std::vector<std::size_t> touched;
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            EXPECT_EQ(bytes[i], engine::kScrambleKey) << "at " << i;
            touched.push_back(i);
        }
    }
    return touched;
}

TEST(Scramble, TouchesExactlyTheGrowingStridePositions) {
    // Written out for s = 7, d = 3: 0, 7, 7 + 10, 17 + 13, 30 + 16, 46 + 19, 65 + 22.
    ASSERT_EQ(engine::kFirstStride, 7u);
    ASSERT_EQ(engine::kStrideGrowth, 3u);
    struct Case {
        std::size_t size;
        std::vector<std::size_t> touched;
    };
    const Case cases[] = {
        {1, {0}},
        {6, {0}},  // shorter than the first stride: only the first byte
        {7, {0}},
        {8, {0, 7}},
        {17, {0, 7}},
        {18, {0, 7, 17}},
        {46, {0, 7, 17, 30}},
        {47, {0, 7, 17, 30, 46}},
        {100, {0, 7, 17, 30, 46, 65, 87}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(touchedPositions(c.size), c.touched) << "size " << c.size;
    }
}

TEST(Scramble, FollowsTheClosedFormOnALargeBuffer) {
    // Position k is k*s + d*k*(k-1)/2: checks the running stride without restating the loop.
    const std::size_t size = 1'000'000;
    std::vector<std::size_t> expected;
    for (std::size_t k = 0;; ++k) {
        const std::size_t p = k * engine::kFirstStride + engine::kStrideGrowth * k * (k - 1) / 2;
        if (p >= size) break;
        expected.push_back(p);
    }
    EXPECT_EQ(touchedPositions(size), expected);
    EXPECT_LT(expected.size(), 1000u);  // sparse: a large bundle costs little
}

TEST(Scramble, TwiceGivesBackTheOriginalAndLeavesEmptyAlone) {
    std::mt19937 random(1234);
    for (std::size_t size : {0u, 1u, 2u, 6u, 7u, 8u, 31u, 4096u}) {
        std::vector<std::uint8_t> original(size);
        for (auto& b : original) b = static_cast<std::uint8_t>(random());
        std::vector<std::uint8_t> bytes = original;
        engine::scramble(bytes);
        if (size > 0) {
            EXPECT_NE(bytes, original) << "size " << size;
        }
        engine::scramble(bytes);
        EXPECT_EQ(bytes, original) << "size " << size;
    }
}

TEST(Scramble, WorksInPlaceOnTheGivenSpan) {
    std::vector<std::uint8_t> bytes(20, 0x11);
    engine::scramble(std::span(bytes).subspan(10));  // positions 0 and 7 of the tail
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool touched = i == 10 || i == 17;
        EXPECT_EQ(bytes[i], touched ? (0x11 ^ engine::kScrambleKey) : 0x11) << "at " << i;
    }
}

}  // namespace
