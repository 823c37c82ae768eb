#pragma once
// The JSON type by name only, for headers that pass it by reference or return it. Including
// the whole library costs a unit about twice its own compile time, so only the units that
// build, read or copy JSON include "engine/resources/Json.h".
#include <nlohmann/json_fwd.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
