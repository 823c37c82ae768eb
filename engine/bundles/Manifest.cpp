/*
 * Writes and reads the manifest as a bundle file with one JSON entry. Both directions pass every
 * name through nameProblem, so a list that writeManifest accepts meets the same name rules in
 * readManifest. They differ in how they fail: bad names throw when writing, while reading returns
 * the reason as text.
 */
#include "engine/bundles/Manifest.h"

#include <set>
#include <stdexcept>

#include "engine/bundles/BundleFile.h"
#include "engine/bundles/SafeName.h"
#include "engine/resources/Json.h"
#include "engine/resources/JsonDepth.h"
#include "engine/resources/TextCheck.h"

namespace engine {

namespace {

// The problem with the name at `index` (1-based) of the list, or empty.
std::string nameProblem(const std::string& name, std::size_t index, std::set<std::string, std::less<>>& seen) {
    const std::string label = "bundle " + std::to_string(index) + " names " + quotedName(name);
    if (std::string why = unsafeNameReason(name); !why.empty()) return label + ", which " + why;
    if (name == kManifestBundleName) return label + ", which is the manifest itself";
    // The insert is both the test and the record, so callers keep one set for the whole list. For
    // two entries "a.scene" the second gives: bundle 2 names 'a.scene' a second time.
    if (!seen.insert(name).second) return label + " a second time";
    return {};
}

ManifestReadResult failure(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

std::vector<std::uint8_t> writeManifest(const std::vector<std::string>& bundleNames) {
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < bundleNames.size(); ++i) {
        if (std::string why = nameProblem(bundleNames[i], i + 1, seen); !why.empty()) {
            throw std::invalid_argument("manifest: " + why);
        }
    }
    Json doc = {{"bundles", bundleNames}};
    const std::string text = doc.dump();
    return writeBundle({{std::string(kManifestEntryName), {text.begin(), text.end()}}});
}

ManifestReadResult readManifest(std::span<const std::uint8_t> bytes) {
    BundleReadResult read = readBundle(bytes);
    if (!read) return failure(read.error);
    // The entry points into read.bundle, so read must stay alive while its text is used.
    const BundleEntry* entry = read.bundle->find(kManifestEntryName);
    if (!entry) return failure("no '" + std::string(kManifestEntryName) + "' entry");

    // Nesting is checked on the raw text, so a document found too deep never reaches the parser.
    if (std::string deep = jsonNestingProblem(entry->text()); !deep.empty())
        return failure("bad JSON in '" + std::string(kManifestEntryName) + "': " + deep);
    Json doc;
    try {
        doc = Json::parse(entry->text());
    } catch (const Json::parse_error& e) {
        // The position only: the reader's own message quotes the bytes, which may not be text.
        return failure("bad JSON in '" + std::string(kManifestEntryName) + "' at " +
                       textPosition(entry->text(), e.byte));
    } catch (const Json::exception&) {
        return failure("bad JSON in '" + std::string(kManifestEntryName) + "': a number out of range");
    }
    // The order matters: [] on a non-const Json would insert a null for a missing key and throw on
    // a value that is not an object or null.
    if (!doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array()) {
        return failure("'" + std::string(kManifestEntryName) + "' is not an object with a \"bundles\" list");
    }

    std::vector<std::string> names;
    std::set<std::string, std::less<>> seen;
    for (const Json& item : doc["bundles"]) {
        // Each accepted item is pushed and any bad one returns, so the size plus one is the item's
        // 1-based position.
        const std::size_t index = names.size() + 1;
        if (!item.is_string()) {
            return failure("bundle " + std::to_string(index) + " of the list is not a name");
        }
        std::string name = item.get<std::string>();
        if (std::string why = nameProblem(name, index, seen); !why.empty()) return failure(why);
        names.push_back(std::move(name));
    }
    // An empty list is a success with no names, not a failure.
    return {std::move(names), {}};
}

}  // namespace engine
