/*
 * Runs names through a table of accepted and refused spellings, then pins how a refused name is
 * explained and printed. isSafeName and unsafeNameReason have to agree on each row, an empty
 * reason standing for an accepted name.
 */
#include "engine/bundles/SafeName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SafeName, AcceptsPlainFileNamesOnly) {
    using namespace std::string_literals;
    struct Case {
        std::string name;
        bool safe;
    };
    // A name may have at most 128 bytes. The s suffix on the name with a zero byte matters: a
    // plain literal would end at "a" and be accepted.
    const Case cases[] = {
        {"level.scene", true},
        {"ABundles", true},
        {"AssetBundleManifest", true},
        {"level 2", true},
        {"niveau-\xc3\xa9t\xc3\xa9", true},  // UTF-8 is fine
        {std::string(128, 'a'), true},
        {std::string(129, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {".hidden", false},
        {"a/b", false},
        {"/abs", false},
        {"a\\b", false},
        {"C:x", false},
        {"a\0b"s, false},
        {"a\nb", false},
        {"a\x7f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::isSafeName(c.name), c.safe) << engine::quotedName(c.name);
        EXPECT_EQ(engine::unsafeNameReason(c.name).empty(), c.safe) << engine::quotedName(c.name);
    }
    EXPECT_EQ(engine::unsafeNameReason("../x"), "leaves its folder");
    EXPECT_EQ(engine::unsafeNameReason(""), "is empty");
}

TEST(SafeName, QuotingKeepsHostileNamesOnOneShortLine) {
    using namespace std::string_literals;
    EXPECT_EQ(engine::quotedName("level1"), "'level1'");
    EXPECT_EQ(engine::quotedName("a\nb\0c"s), "'a\\x0ab\\x00c'");
    // The cut comes after 128 characters, and the dots stand inside the closing quote.
    EXPECT_EQ(engine::quotedName(std::string(500, 'x')), "'" + std::string(128, 'x') + "...'");
}

}  // namespace
