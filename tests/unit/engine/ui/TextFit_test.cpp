// Fitting labels into their boxes, with a font whose every character is half as wide as the
// size (a wide character as wide as the size) and whose lines are as high as the size.
#include "engine/ui/TextFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"

namespace {
using engine::FittedText;
using engine::Vec2;

Vec2 Measure(std::string_view s, float size) {
    float widest = 0, w = 0;
    int lines = 1;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            widest = std::max(widest, w);
            w = 0;
            ++lines;
            ++i;
            continue;
        }
        const bool wide = c >= 0xE0;  // a three-byte character: CJK in these cases
        w += wide ? size : size * 0.5f;
        i += wide ? 3 : c >= 0xC0 ? 2 : 1;
    }
    return {std::max(widest, w), size * static_cast<float>(lines)};
}

struct FitCase {
    const char* name;
    const char* text;
    float width, height, size;
    const char* drawn;  ///< the text as drawn
    float drawnSize;    ///< 0: smaller than the size, any
    bool fits;
};

class FitText : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitText, TakesTheLargestSizeThatFitsWithLinesBrokenWhereTheyMay) {
    const FitCase& c = GetParam();
    const FittedText f = engine::fitText(c.text, c.width, c.height, c.size, c.size * 0.5f, true, Measure);
    EXPECT_EQ(f.text, c.drawn);
    if (c.drawnSize > 0)
        EXPECT_FLOAT_EQ(f.size, c.drawnSize);
    else
        EXPECT_LT(f.size, c.size);
    EXPECT_EQ(f.fits, c.fits);
    if (f.fits) {
        EXPECT_LE(f.extent.x, c.width);
        EXPECT_LE(f.extent.y, c.height);
    }
    EXPECT_GE(f.size, c.size * 0.5f - 1e-4f) << "never below the smallest size";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitText,
    ::testing::Values(
        // 12 characters at 10 = 60 wide.
        FitCase{"FitsAsItIs", "Find snakes!", 100, 20, 10, "Find snakes!", 10, true},
        FitCase{"TwoLinesWhenTheBoxIsTall", "Find the snakes", 50, 25, 10, "Find the\nsnakes", 10, true},
        FitCase{"SmallerWhenTheBoxHasOneLine", "Find the snakes", 50, 12, 10, "Find the snakes", 0, true},
        FitCase{"ALongWordShrinks", "Supercalifragilistic", 60, 40, 10, "Supercalifragilistic", 0, true},
        // Chinese breaks between characters, and its full stop stays with the one before it.
        FitCase{"ChineseBreaksBetweenCharacters", "找到蛇吃掉它们。", 45, 35, 10, "找到蛇吃\n掉它们。", 10, true},
        FitCase{"TooSmallAtAnySize", "Find the snakes and eat them all", 10, 2, 10, "Find the snakes and eat them all",
                5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WrapText, KeepsTheTextsOwnLinesAndBreaksOnlyTheLongOnes) {
    EXPECT_EQ(engine::wrapText("Eat\nall the snakes", 40, 10, Measure), "Eat\nall the\nsnakes");
    EXPECT_EQ(engine::wrapText("", 40, 10, Measure), "");
}

TEST(TextBestFit, RemembersTheFitUntilTheTextOrTheBoxChanges) {
    engine::Text t;
    t.setText("Find the snakes");
    int measured = 0;
    const engine::TextMeasure counting = [&measured](std::string_view s, float size) {
        ++measured;
        return Measure(s, size);
    };
    EXPECT_EQ(t.fitted(50, 25, 10, counting).text, "Find the\nsnakes");
    const int first = measured;
    t.fitted(50, 25, 10, counting);
    EXPECT_EQ(measured, first) << "the same text in the same box is not measured again";
    EXPECT_EQ(t.fitted(200, 25, 10, counting).text, "Find the snakes");
    t.setBestFit(false);
    EXPECT_EQ(t.fitted(50, 12, 10, counting).text, "Find the snakes");
    EXPECT_FALSE(t.fitted(50, 12, 10, counting).fits);
}

}  // namespace
