// Batch2D's CPU side: UTF-8, text measurement and the queue (no context needed).
#include "engine/render/Batch2D.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
using engine::Batch2D;

bool HaveFont() {
    return std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc") ||
           std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

TEST(Utf8Test, DecodesOneToFourBytesAndReplacesBadOnes) {
    // Characters of 1, 2, 3 and 4 bytes and one stray 0xFF make 11 bytes. Each call moves i past
    // what it read, bad byte included, so i ends at 11.
    std::string_view s = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x90\x8D\xFF";
    size_t i = 0;
    EXPECT_EQ(engine::decodeUtf8(s, i), 'a');
    EXPECT_EQ(engine::decodeUtf8(s, i), 0xE9u);     // é
    EXPECT_EQ(engine::decodeUtf8(s, i), 0x4E2Du);   // 中
    EXPECT_EQ(engine::decodeUtf8(s, i), 0x1F40Du);  // the snake
    EXPECT_EQ(engine::decodeUtf8(s, i), 0xFFFDu);
    EXPECT_EQ(i, s.size());
    // The first two bytes of a three-byte character: the decoder must give the replacement
    // character instead of reading past the view.
    std::string_view cut = "\xE4\xB8";
    i = 0;
    EXPECT_EQ(engine::decodeUtf8(cut, i), 0xFFFDu);
}

TEST(Batch2DTest, MeasuresTextByItsSizeAndLines) {
    if (!HaveFont()) GTEST_SKIP() << "no font installed";
    Batch2D b;
    engine::Vec2 one = b.measure("Hello", 20);
    EXPECT_GT(one.x, 20);
    EXPECT_NEAR(one.y, 20, 1.0f);
    engine::Vec2 two = b.measure("Hello", 40);
    EXPECT_NEAR(two.x, one.x * 2, one.x * 0.15f);
    // The width is that of the widest line, and two lines at size 20 come to about 40, so 38
    // leaves some room.
    engine::Vec2 lines = b.measure("Hello\nHello world", 20);
    EXPECT_GT(lines.x, one.x);
    EXPECT_GT(lines.y, 38);
    EXPECT_EQ(b.measure("", 20).x, 0);
    EXPECT_GT(b.measure("\xE8\x9B\x87", 30).x, 10);  // 蛇: the Chinese font has it
}

TEST(Batch2DTest, QueuesSixVerticesAQuadAndSkipsEmptyOnes) {
    Batch2D b;
    b.begin(100, 100);
    b.quad({0, 0, 10, 10}, {1, 0, 0, 1});
    b.quad({0, 0, 0, 10}, {1, 0, 0, 1});   // no width
    b.quad({0, 0, 10, 10}, {1, 0, 0, 0});  // invisible
    b.quadRotated({10, 10, 10, 10}, 30, {0, 1, 0, 1});
    // Only the plain and the rotated quad count: 2 * 6 = 12.
    EXPECT_EQ(b.vertexCount(), 12u);
    // 0.3 of a turn is 108 degrees, between the square's corners at 45 and 135, so 12 + 2 * 3 =
    // 18.
    b.radial({0, 0, 10, 10}, {1, 1, 1, 1}, {}, 0.3f);  // past the first corner: two triangles
    EXPECT_EQ(b.vertexCount(), 18u);
    b.radial({0, 0, 10, 10}, {1, 1, 1, 1}, {}, 0.0f);
    EXPECT_EQ(b.vertexCount(), 18u);
    b.begin(100, 100);
    EXPECT_EQ(b.vertexCount(), 0u);
}

}  // namespace
