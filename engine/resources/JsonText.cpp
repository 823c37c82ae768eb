// The one copy of the JSON library's text reader and writer (declared extern in Json.h).
#include "engine/resources/Json.h"

// Each instantiation here answers an extern declaration in Json.h; one declared there but left out
// here can fail at link time.
template class nlohmann::detail::serializer<engine::Json>;
template class nlohmann::detail::json_sax_dom_parser<engine::Json>;
// Used when a parse is given a callback; without one the plain parser above builds the value.
template class nlohmann::detail::json_sax_dom_callback_parser<engine::Json>;
template class nlohmann::detail::lexer<engine::Json, engine::json_detail::StringInput>;
template class nlohmann::detail::parser<engine::Json, engine::json_detail::StringInput>;
template class nlohmann::detail::lexer<engine::Json, engine::json_detail::CharsInput>;
template class nlohmann::detail::parser<engine::Json, engine::json_detail::CharsInput>;
template class nlohmann::detail::lexer<engine::Json, engine::json_detail::BytesInput>;
template class nlohmann::detail::parser<engine::Json, engine::json_detail::BytesInput>;
