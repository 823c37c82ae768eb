// UTF-8 checks of texts from outside, and positions in a text for error lines.
#include "engine/resources/TextCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextCheck, Utf8IsCheckedByTheStandardsRules) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"caf\xc3\xa9", true},               // é
        {"\xe4\xb8\xad\xe6\x96\x87", true},  // 中文
        {"\xf0\x9f\x90\x8d", true},          // a snake, 4 bytes
        {"\xff", false},                     // never in UTF-8
        {"a\x80", false},                    // a continuation byte alone
        {"\xc3", false},                     // cut short
        {"\xe4\xb8", false},                 // cut short
        {"\xc0\xaf", false},                 // overlong '/'
        {"\xe0\x80\xaf", false},             // overlong '/'
        {"\xed\xa0\x80", false},             // a surrogate
        {"\xf4\x90\x80\x80", false},         // past U+10FFFF
        {"ok\xc3\x28", false},               // a lead byte followed by ASCII
    };
    for (const Case& c : cases) EXPECT_EQ(engine::isValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(TextCheck, PositionsCountLinesAndCharacters) {
    const std::string text = "[\n  {\"tap\": \"caf\xc3\xa9\"},\n  {";
    EXPECT_EQ(engine::textPosition(text, 1), "line 1, column 1");
    EXPECT_EQ(engine::textPosition(text, 3), "line 2, column 1");
    // Bytes 17 and 18 are one character (é): the closing quote, byte 19, is column 16 of line 2.
    EXPECT_EQ(engine::textPosition(text, 19), "line 2, column 16");
    EXPECT_EQ(engine::textPosition(text, 0), "line 3, column 4") << "0 is the end";
    EXPECT_EQ(engine::textPosition(text, 999), "line 3, column 4");
}

}  // namespace
