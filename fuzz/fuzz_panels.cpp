// The panel list: which template each panel is made from.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "NestingLadder.h"

#include "engine/resources/JsonDepth.h"
#include "engine/resources/Resources.h"
#include "ui/PanelList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t depth = NoteNesting(text);
    std::string why;
    const std::optional<engine::Json> doc = engine::Resources::parseJson(text, why);
    if (!doc) return 0;
    if (depth > engine::kMaxJsonDepth) std::abort();  // a list nested past the bound was taken
    std::map<std::string, std::string, std::less<>> paths;
    std::vector<std::string> problems;
    ParsePanelList(*doc, paths, problems);
    for (const auto& [type, path] : paths)
        if (type.empty() || !engine::Resources::isSafePath(path)) std::abort();  // only usable entries kept
    return 0;
}
