// The one copy of the JSON value type and its containers (declared extern in Json.h).
#include "engine/resources/Json.h"

#include <type_traits>

template class nlohmann::basic_json<nlohmann::ordered_map>;
template struct nlohmann::ordered_map<std::string, engine::Json, std::less<>,
                                      std::allocator<std::pair<const std::string, engine::Json>>>;
template class std::vector<engine::Json>;

// What Json.h declares extern must be the value type's own containers.
static_assert(std::is_same_v<engine::Json::object_t,
                             nlohmann::ordered_map<std::string, engine::Json, std::less<>,
                                                   std::allocator<std::pair<const std::string, engine::Json>>>>);
static_assert(std::is_same_v<engine::Json::array_t, std::vector<engine::Json>>);
