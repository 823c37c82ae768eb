#pragma once
// The engine's JSON reader and writer. Game code reads its JSON resources through this header
// only; insertion order is kept so that written records compare byte for byte.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
