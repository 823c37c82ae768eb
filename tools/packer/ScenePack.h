#pragma once
// Turns scene files into the entries of the level bundle: one entry per scene, named by the
// scene's "name" (which must equal the file's stem, so a scene is found under the name its
// file suggests), holding the scene's JSON as compact text.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bundles/BundleFile.h"

namespace shpack {

struct ScenePackResult {
    std::vector<engine::BundleEntry> entries;
    /// Empty on success, else "FILE: problem" for the first file that failed.
    std::string error;
};

ScenePackResult packScenes(const std::vector<std::filesystem::path>& files);

}  // namespace shpack
