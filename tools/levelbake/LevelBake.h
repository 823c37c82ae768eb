#pragma once
// The level baker: a level source in, a checked scene file out. Reads the source
// (LevelSource), expands it (SceneExpand) and checks the result headless (LevelCheck).
//
// The built-in resources (templates, the HUD panel) come from engine::Resources::root(),
// which the caller sets. Main thread only; the game's state is reset around each level.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "LevelCheck.h"
#include "core/LevelRules.h"
#include "engine/resources/Json.h"

namespace levelbake {

struct BakeResult {
    engine::Json scene;  ///< the scene file, when `error` is empty
    /// Empty on success, else "<level name>: <reason>".
    std::string error;
    /// A level's rules, for the table of every level's (none for the showroom).
    std::optional<LevelRule> rules;
    /// The level's first walkable mesh as its load built it (engine::NavWorld::bakeMesh); empty
    /// for a level without one.
    std::string navMesh;
};

/// Where a level's baked walkable mesh lies among the built-in resources.
std::string navMeshResource(std::string_view name);
/// Names `resource` as the first mesh of the scene's walkable-mesh builder (LocalNavMeshBuilder's
/// BakedMesh), which the game then puts in place instead of building it while the level loads.
void nameNavMesh(engine::Json& scene, const std::string& resource);

/// Bakes the source text of the level `name` (the file's stem: "level7", "GetNewSkin").
BakeResult bakeLevel(std::string_view name, std::string_view sourceText, const CheckOptions& options);

/// Bakes a source file; the level is named by the file's stem.
BakeResult bakeFile(const std::filesystem::path& source, const CheckOptions& options);

}  // namespace levelbake
