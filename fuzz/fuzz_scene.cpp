// Scene and template files: the JSON reader and the shape check every scene and template
// passes before a single object is built from it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/resources/Json.h"
#include "engine/scene/SceneFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::Json doc = engine::Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return 0;
    (void)engine::checkSceneFile(doc);
    return 0;
}
