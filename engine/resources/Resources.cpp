/*
 * Turns resource paths relative to one shared root into text, parsed JSON or sorted folder
 * listings. Loading runs in stages: the path check, a size-bounded read, the nesting check, then
 * the parse. A stage that refuses puts its reason in `why` and yields nullopt, so callers get a
 * message rather than a parse exception. The root is process-wide state, read afresh on each call.
 */
#include "engine/resources/Resources.h"

#include "engine/resources/BoundedFile.h"

#include <algorithm>
#include <filesystem>

#include "engine/resources/Json.h"
#include "engine/resources/JsonDepth.h"

namespace engine {
namespace {
std::string& rootPath() {
    static std::string root = "Resources";
    return root;
}
}  // namespace

void Resources::setRoot(std::string root) { rootPath() = std::move(root); }
// This refers to the one shared string, so a reference kept by a caller sees the text change after
// setRoot.
const std::string& Resources::root() { return rootPath(); }

// Accepts only relative, slash-separated paths whose parts are all real names, so joining one to
// the root cannot climb out by "..". This looks at the text alone and does not touch the disk.
bool Resources::isSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: for "a/" the second pass
    // starts at 2, finds an empty part and refuses it.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Takes the path as given, without the root or the path check, and drops the reason for a failure.
std::optional<std::string> readFileText(const std::string& path) {
    FileRead read = readBoundedFile(path, filekind::Resource);
    return std::move(read.bytes);
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    std::string why;
    return loadText(path, why);
}

std::optional<std::string> Resources::loadText(std::string_view path, std::string& why) {
    if (!isSafePath(path)) {
        why = "unsafe resource path '" + std::string(path) + "'";
        return std::nullopt;
    }
    const std::string base = rootPath() + "/" + std::string(path);
    // The first of the names that is there is the resource; a damaged one is not passed over
    // for another.
    for (const char* suffix : {".json", "", ".csv"}) {
        FileRead read = readBoundedFile(base + suffix, filekind::Resource);
        if (read.ok()) return std::move(read.bytes);
        // Only absence moves on to the next suffix; any other failure ends the search with its
        // reason.
        if (read.missing) continue;
        why = "resource '" + std::string(path) + "': " + read.reason;
        return std::nullopt;
    }
    why = "resource '" + std::string(path) + "' not found under " + rootPath();
    return std::nullopt;
}

std::optional<Json> Resources::loadJson(std::string_view path, std::string& why) {
    if (!isSafePath(path)) {
        why = "unsafe resource path '" + std::string(path) + "'";
        return std::nullopt;
    }
    auto text = loadText(path, why);
    if (!text) return std::nullopt;
    std::optional<Json> j = parseJson(*text, why);
    // parseJson leaves a bare phrase, completed here into, say, "resource 'a/b' is not valid
    // JSON".
    if (!j) why = "resource '" + std::string(path) + "' is " + why;
    return j;
}

std::optional<Json> Resources::parseJson(std::string_view text, std::string& why) {
    // Must come before the parse, which would otherwise already have built the deep value.
    if (std::string deep = jsonNestingProblem(text); !deep.empty()) {
        why = "not valid JSON: " + deep;
        return std::nullopt;
    }
    // With exceptions turned off, bad text comes back as a discarded value, hence the test below.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

std::vector<std::string> Resources::list(std::string_view folder, std::string_view suffix) {
    std::vector<std::string> out;
    if (!isSafePath(folder)) return out;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop is skipped and the list is empty.
    std::filesystem::directory_iterator it(rootPath() + "/" + std::string(folder), ec);
    // Errors part-way (a file removed while listing) end the walk with what was found.
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        std::string name = it->path().filename().string();
        // A name must be longer than the suffix, or nothing would remain after trimming; dot files
        // are skipped too.
        if (name.size() <= suffix.size() || name.front() == '.' || !name.ends_with(suffix)) continue;
        name.resize(name.size() - suffix.size());
        std::string path = std::string(folder) + "/" + name;
        // Results keep the folder and lose the suffix: "Level1.json" in "Maps" becomes
        // "Maps/Level1". Names that loadText would refuse are left out.
        if (isSafePath(path)) out.push_back(std::move(path));
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
