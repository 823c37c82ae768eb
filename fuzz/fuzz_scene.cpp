// Scene and template files: the JSON reader the game reads them with (the nesting bound
// included) and the shape check every scene and template passes before a single object is built
// from it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "NestingLadder.h"

#include "engine/resources/Json.h"
#include "engine/resources/JsonDepth.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t depth = NoteNesting(text);
    std::string why;
    const std::optional<engine::Json> doc = engine::Resources::parseJson(text, why);
    if (!doc) return 0;
    if (depth > engine::kMaxJsonDepth) std::abort();  // a file nested past the bound was taken
    (void)engine::checkSceneFile(*doc);
    const engine::Json copy = *doc;  // what the game does with a template: copy it, dump it
    (void)copy.dump();
    return 0;
}
