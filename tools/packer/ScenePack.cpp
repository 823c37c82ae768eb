/*
 * Reads scene files, validates them and turns their JSON into bundle entries, stopping at the
 * first file that fails. packScenes runs packOne over the files in the order given and shares one
 * set of names between the calls, so a repeat is caught across the whole run. Problems travel as
 * strings, where empty means success. On failure the entries gathered so far are dropped, so a
 * caller gets all the scenes or none.
 */
#include "ScenePack.h"

#include <set>

#include "engine/bundles/SafeName.h"
#include "engine/resources/Json.h"
#include "engine/resources/JsonDepth.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneFileCheck.h"

namespace shpack {

namespace {

// Empty when the file became an entry, else its problem (without the file name).
std::string packOne(const std::filesystem::path& file, std::set<std::string>& seen,
                    std::vector<engine::BundleEntry>& entries) {
    auto text = engine::readFileText(file.string());
    if (!text) return "cannot be read";
    // Nesting is judged on the raw text, so a file refused here does not reach the parser.
    if (std::string deep = engine::jsonNestingProblem(*text); !deep.empty()) return "bad JSON: " + deep;
    engine::Json doc;
    try {
        doc = engine::Json::parse(*text);
    } catch (const engine::Json::parse_error& e) {
        return std::string("bad JSON: ") + e.what();
    }
    if (std::string why = engine::checkSceneFile(doc); !why.empty()) return why;

    const std::string stem = file.stem().string();
    auto name = doc.find("name");
    if (name == doc.end()) return "has no 'name'";
    if (*name != stem) {
        return "'name' is " + name->dump() + " but the file is named '" + stem + "'";
    }
    if (std::string why = engine::unsafeNameReason(stem); !why.empty()) {
        return "the scene name " + engine::quotedName(stem) + " " + why;
    }
    // The insert doubles as the test: its second value is false when the name is already there.
    if (!seen.insert(stem).second) return "a scene named '" + stem + "' was already given";

    const std::string compact = doc.dump();
    entries.push_back({stem, {compact.begin(), compact.end()}});
    return {};
}

}  // namespace

ScenePackResult packScenes(const std::vector<std::filesystem::path>& files) {
    ScenePackResult result;
    std::set<std::string> seen;
    for (const auto& file : files) {
        if (std::string why = packOne(file, seen, result.entries); !why.empty()) {
            result.entries.clear();
            result.error = file.string() + ": " + why;
            return result;
        }
    }
    return result;
}

}  // namespace shpack
