/*
 * Bakes one level in a fixed order: name check, JSON parse, source parse, scene expansion, then
 * the check that loads the scene. The first step to report a reason ends the bake, and that reason
 * comes back in the result's error instead of being thrown. The file entry point only reads the
 * text and takes the name from the path, then hands over to the text one.
 */
#include "LevelBake.h"

#include <cstdint>

#include "LevelSource.h"
#include "SceneExpand.h"
#include "engine/bundles/SafeName.h"
#include "engine/resources/JsonDepth.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneFileCheck.h"

namespace levelbake {

namespace {

// The side a character template plays, by the character script on its root. A template that
// does not load is left to the checks, which name it.
TemplateSide sideOfTemplate(const std::string& path) {
    std::string why;
    auto doc = engine::Resources::loadJson(path, why);
    // The loops below index keys without testing for them, so a document that fails the scene
    // check must not reach them.
    if (!doc || !engine::checkSceneFile(*doc).empty()) return TemplateSide::Other;
    for (const engine::Json& o : (*doc)["objects"]) {
        // A missing parent counts as 0, which marks a root.
        if (o.value("parent", std::int64_t{0}) != 0) continue;
        for (const engine::Json& c : o.value("components", engine::Json::array())) {
            const std::string& type = c["type"].get_ref<const std::string&>();
            if (type == "SnackControl") return TemplateSide::Snake;
            if (type == "ChildControl") return TemplateSide::Child;
        }
        break;  // the first root is the instance's root
    }
    return TemplateSide::Other;
}

}  // namespace

// "level7" gives "Navigation/level7.navmesh".
std::string navMeshResource(std::string_view name) { return "Navigation/" + std::string(name) + ".navmesh"; }

// Edits the scene in place. Each matching builder gets the same resource, and a missing "fields"
// object is created by the assignment.
void nameNavMesh(engine::Json& scene, const std::string& resource) {
    for (engine::Json& o : scene["objects"]) {
        auto components = o.find("components");
        if (components == o.end() || !components->is_array()) continue;
        for (engine::Json& c : *components)
            if (c.value("type", "") == "LocalNavMeshBuilder") c["fields"]["BakedMesh"] = resource;
    }
}

BakeResult bakeLevel(std::string_view name, std::string_view sourceText, const CheckOptions& options) {
    BakeResult r;
    const std::string label(name);
    auto failed = [&](const std::string& why) {
        // The check can fail after the scene was expanded, so it is dropped here. navMesh may
        // already be filled by then: test error first.
        r.scene = nullptr;
        r.error = label + ": " + why;
        return r;
    };
    // The level becomes a bundle entry of this name, which the game asks for by name.
    if (std::string why = engine::unsafeNameReason(label); !why.empty()) return failed("the name " + why);

    if (std::string deep = engine::jsonNestingProblem(sourceText); !deep.empty()) return failed("bad JSON: " + deep);
    engine::Json doc;
    try {
        doc = engine::Json::parse(sourceText.begin(), sourceText.end());
    } catch (const engine::Json::parse_error& e) {
        return failed(std::string("bad JSON: ") + e.what());
    }
    ParseResult parsed = parseLevelSource(name, doc);
    if (!parsed.level) return failed(parsed.error);

    r.scene = expandScene(*parsed.level, sideOfTemplate);
    if (std::string why = checkLevel(*parsed.level, r.scene, options, &r.navMesh); !why.empty()) return failed(why);
    // Set only once the check has passed, so a failed level carries no rules.
    r.rules = parsed.level->rules;
    return r;
}

BakeResult bakeFile(const std::filesystem::path& source, const CheckOptions& options) {
    // Only the last extension goes: "level7.json" gives "level7", "a.b.json" gives "a.b".
    const std::string name = source.stem().string();
    auto text = engine::readFileText(source.string());
    if (!text) return BakeResult{nullptr, name + ": cannot read " + source.string(), std::nullopt, {}};
    return bakeLevel(name, *text, options);
}

}  // namespace levelbake
