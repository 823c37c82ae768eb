#pragma once
// The one log line for a callback of the frame that threw (a delayed call, a routine, a tween),
// worded like a component's:
//   "<kind>[ of object 'Name'[ component Type]] threw[ in <step>][: <message>]"
// The owner is named while it still exists and is a scene object or a component; the line is
// an error, so it also reaches the event log. Never throws: a line the event log cannot take (a
// message that is not UTF-8) is logged again without the message.
#include <exception>
#include <string_view>

#include "engine/scene/Object.h"

namespace engine {

void logCallbackError(std::string_view kind, std::exception_ptr error, ObjectId owner = {},
                      std::string_view step = {}) noexcept;

}  // namespace engine
