#pragma once
// The engine's JSON reader and writer. Game code reads its JSON resources through this header
// only; insertion order is kept so that written records compare byte for byte. Headers that
// only name the type include "engine/resources/JsonFwd.h" instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFwd.h"

// The library's value type and its reader and writer of JSON text are compiled once, in
// Json.cpp and JsonText.cpp, rather than in every unit that builds, parses or dumps JSON: these
// are the instantiations the engine's callers use.
namespace engine::json_detail {
namespace nd = nlohmann::detail;
using StringInput = nd::iterator_input_adapter<std::string::const_iterator>;
using CharsInput = nd::iterator_input_adapter<const char*>;
using BytesInput = nd::iterator_input_adapter<std::vector<std::uint8_t>::const_iterator>;
}  // namespace engine::json_detail

extern template class nlohmann::basic_json<nlohmann::ordered_map>;
extern template struct nlohmann::ordered_map<std::string, engine::Json, std::less<>,
                                             std::allocator<std::pair<const std::string, engine::Json>>>;
extern template class std::vector<engine::Json>;
extern template class nlohmann::detail::serializer<engine::Json>;
extern template class nlohmann::detail::json_sax_dom_parser<engine::Json>;
extern template class nlohmann::detail::json_sax_dom_callback_parser<engine::Json>;
extern template class nlohmann::detail::lexer<engine::Json, engine::json_detail::StringInput>;
extern template class nlohmann::detail::parser<engine::Json, engine::json_detail::StringInput>;
extern template class nlohmann::detail::lexer<engine::Json, engine::json_detail::CharsInput>;
extern template class nlohmann::detail::parser<engine::Json, engine::json_detail::CharsInput>;
extern template class nlohmann::detail::lexer<engine::Json, engine::json_detail::BytesInput>;
extern template class nlohmann::detail::parser<engine::Json, engine::json_detail::BytesInput>;
