/*
 * Round-trips lists of bundle names through writeManifest and readManifest, then gives the reader
 * damaged manifests and the writer bad lists. All but one of the damaged manifests pack
 * hand-written JSON into a real bundle, so the reader gets past the container and has to judge the
 * entry itself. The two sides refuse differently: a failed read comes back as a false result with
 * error text, while a failed write throws.
 */
#include "engine/bundles/Manifest.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bundles/BundleFile.h"
#include "engine/resources/Json.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A manifest bundle whose "AssetBundleManifest" entry holds this text.
Bytes manifestHolding(std::string_view text, std::string entryName = "AssetBundleManifest") {
    // The text is copied byte for byte, so broken JSON and bytes that are not UTF-8 reach the
    // entry unchanged. Another entryName gives a sound bundle without the entry the reader looks
    // for.
    return engine::writeBundle({{std::move(entryName), {text.begin(), text.end()}}});
}

TEST(Manifest, RoundTripKeepsTheOrderInAPlainBundle) {
    // These names are not in alphabetical order, so sorting on either side would break the
    // comparison.
    const std::vector<std::string> names = {"level.scene", "zz.extra", "a"};
    const Bytes file = engine::writeManifest(names);

    const auto read = engine::readManifest(file);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.bundleNames, names);

    // Not scrambled, and the entry's JSON is the agreed shape.
    const auto bundle = engine::readBundle(file);
    ASSERT_TRUE(bundle) << bundle.error;
    ASSERT_EQ(bundle.bundle->names(), std::vector<std::string>{"AssetBundleManifest"});
    const auto doc = engine::Json::parse(bundle.bundle->find("AssetBundleManifest")->text());
    EXPECT_EQ(doc, engine::Json::parse(R"({"bundles":["level.scene","zz.extra","a"]})"));

    // An empty list is a valid manifest and has to come back as a present but empty list, not as
    // an error.
    const auto empty = engine::readManifest(engine::writeManifest({}));
    ASSERT_TRUE(empty) << empty.error;
    EXPECT_TRUE(empty.bundleNames->empty());
}

TEST(Manifest, BadManifestsAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::string error;  // the start of the reason
    };
    // Places count from 1. The text {"bundles":[ has 12 characters, so the parser stops at column
    // 13, just past the end; in the list with the number 3, that number is the second element,
    // hence "bundle 2".
    const Case cases[] = {
        {"not a bundle", Bytes{'{', '}'}, "not a bundle (bad magic)"},
        {"no manifest entry", manifestHolding(R"({"bundles":[]})", "Other"), "no 'AssetBundleManifest' entry"},
        {"bad JSON", manifestHolding(R"({"bundles":[)"), "bad JSON in 'AssetBundleManifest' at line 1, column 13"},
        {"number beyond a double", manifestHolding(R"({"bundles":[], "n": 1e400})"),
         "bad JSON in 'AssetBundleManifest': a number out of range"},
        {"name not UTF-8", manifestHolding("{\"bundles\":[\"a\xff\"]}"), "bad JSON in 'AssetBundleManifest' at line 1"},
        {"not an object", manifestHolding(R"(["level.scene"])"),
         "'AssetBundleManifest' is not an object with a \"bundles\" list"},
        {"no list", manifestHolding(R"({"bundles":"level.scene"})"),
         "'AssetBundleManifest' is not an object with a \"bundles\" list"},
        {"not a name", manifestHolding(R"({"bundles":["level.scene", 3]})"), "bundle 2 of the list is not a name"},
        {"leaves the folder", manifestHolding(R"({"bundles":["level.scene","../x"]})"),
         "bundle 2 names '../x', which leaves its folder"},
        {"absolute path", manifestHolding(R"({"bundles":["/etc/passwd"]})"),
         "bundle 1 names '/etc/passwd', which leaves its folder"},
        {"empty name", manifestHolding(R"({"bundles":[""]})"), "bundle 1 names '', which is empty"},
        {"itself", manifestHolding(R"({"bundles":["ABundles"]})"),
         "bundle 1 names 'ABundles', which is the manifest itself"},
        {"twice", manifestHolding(R"({"bundles":["a","b","a"]})"), "bundle 3 names 'a' a second time"},
    };
    for (const Case& c : cases) {
        const auto read = engine::readManifest(c.bytes);
        EXPECT_FALSE(read) << c.what;
        // Only the start is compared, which leaves the parser free in the rest of its wording. An
        // error shorter than expected fails here as a mismatch, because substr from 0 does not
        // throw.
        EXPECT_EQ(read.error.substr(0, c.error.size()), c.error) << c.what << ": " << read.error;
    }
}

TEST(Manifest, WritingABadListIsAProgrammingError) {
    for (const auto& names : std::vector<std::vector<std::string>>{{"../x"}, {"a", "a"}, {"ABundles"}, {""}}) {
        EXPECT_THROW(engine::writeManifest(names), std::invalid_argument) << names.back();
    }
}

}  // namespace
