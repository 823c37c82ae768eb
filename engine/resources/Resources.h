#pragma once
// Built-in resources by path: templates, the panel list and other data shipped with the game
// in the Resources/ folder beside the binary. A path is a relative name like
// "UIPanel/MainPanel"; ".json" is tried before the bare name, ".csv" (a table) after it. Paths
// that would leave the folder (absolute, "..", backslashes) are refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/JsonFwd.h"

namespace engine {

class Resources {
public:
    static void setRoot(std::string root);
    static const std::string& root();

    static bool isSafePath(std::string_view path);
    /// The text of the resource, or nothing (missing, unsafe path, unreadable).
    static std::optional<std::string> loadText(std::string_view path);
    /// As loadText, with the reason when there is none: "not found under ROOT", or what is
    /// wrong with the file that is there ("is not a regular file", "is N bytes, more than ...").
    static std::optional<std::string> loadText(std::string_view path, std::string& why);
    /// The resource parsed as JSON; on failure nothing, with the reason in `why`.
    static std::optional<Json> loadJson(std::string_view path, std::string& why);
    /// A JSON text from a file of the game (a template, a scene, a record): nothing, with
    /// "not valid JSON" or "not valid JSON: nested deeper than 64 levels at ..." in `why`,
    /// when it cannot be one.
    static std::optional<Json> parseJson(std::string_view text, std::string& why);
    /// The resource paths of the files directly in `folder` whose names end in `suffix`, with
    /// the suffix taken off ("Skin" gives "Skin/Child0", "Skin/Snack1", ...), sorted by byte
    /// value so that every machine sees one order. Subfolders, hidden files (".name") and names
    /// that would not make a safe path are left out; an unsafe or missing folder lists nothing.
    static std::vector<std::string> list(std::string_view folder, std::string_view suffix = ".json");
};

/// Reads a whole regular file of at most 16 MiB; nothing when it cannot be read.
std::optional<std::string> readFileText(const std::string& path);

}  // namespace engine
