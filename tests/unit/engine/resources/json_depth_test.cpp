/*
 * Checks that jsonNestingProblem gives an empty string for text nested within its bound, and
 * otherwise a message with the place. It scans characters rather than parsing, so even text that
 * is not JSON gets an answer.
 */
#include "engine/resources/JsonDepth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Nested(size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonDepth, TheBoundCountsArraysAndObjectsOutsideStrings) {
    struct Case {
        const char* what;
        std::string text;
        bool within;
    };
    // The object's brace is a level too: 63 arrays inside it reach 64, and 64 arrays make 65.
    const Case cases[] = {
        {"at the bound", Nested(64), true},
        {"one past it", Nested(65), false},
        {"objects count too", "{\"a\": " + Nested(63) + "}", true},
        {"objects one past", "{\"a\": " + Nested(64) + "}", false},
        {"brackets inside a text", "[\"" + std::string(500, '[') + "\"]", true},
        {"an escaped quote keeps the text open", "[\"\\\"" + std::string(500, '{') + "\"]", true},
        {"an escaped backslash closes it", "[\"\\\\\"" + Nested(100) + "]", false},
        {"siblings do not add up", "[" + Nested(60) + "," + Nested(60) + "]", true},
        {"closing more than opened", "]]]]" + Nested(64), true},
        {"not JSON at all", std::string(10000, '{'), false},
        {"empty", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::jsonNestingProblem(c.text).empty(), c.within) << c.what;
}

TEST(JsonDepth, TheRefusalSaysWhere) {
    EXPECT_EQ(engine::jsonNestingProblem("[\n  " + Nested(65)), "nested deeper than 64 levels at line 2, column 66");
    EXPECT_EQ(engine::jsonNestingProblem(Nested(3), 2), "nested deeper than 2 levels at line 1, column 3");
}

}  // namespace
