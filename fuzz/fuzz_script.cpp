// The input script of --script: parsed, then every step run against handlers that check what
// reaches the game.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "NestingLadder.h"

#include "engine/app/InputScript.h"
#include "engine/resources/JsonDepth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t depth = NoteNesting(text);
    std::string error;
    auto script = engine::InputScript::parse(text, error);
    // A script nested past the bound is refused for its nesting, whatever else is wrong with it:
    // most deep texts are no list of steps, and a reader that lost its bound refuses them too.
    if (depth > engine::kMaxJsonDepth && (script || error.find("nested deeper") == std::string::npos)) std::abort();
    if (!script) {
        if (error.empty()) std::abort();
        return 0;
    }
    auto finite = [](engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    engine::InputScript::Handlers h;
    h.tap = [](const std::string&) {};
    h.key = [](const std::string&) {};
    h.joystick = [&](engine::Vec2 d, float s) {
        if (!finite(d) || !(s >= 0 && s <= 3600)) std::abort();
    };
    h.drag = [&](engine::Vec2 a, engine::Vec2 b, float s) {
        if (!finite(a) || !finite(b) || !(s >= 0 && s <= 3600)) std::abort();
    };
    script->run(UINT64_MAX, 1e300, h);
    return 0;
}
