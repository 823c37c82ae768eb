#pragma once
// The engine's JSON reader and writer. Game code reads its JSON resources through this header
// only; insertion order is kept so that written records compare byte for byte. Headers that
// only name the type include "engine/resources/JsonFwd.h" instead.
#include <nlohmann/json.hpp>

#include "engine/resources/JsonFwd.h"
