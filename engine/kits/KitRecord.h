#pragma once
// One "kit" record of the event log for a kit call or callback: {"kit", "call", ...extra}.
// Nothing is built while the log is off.
#include "engine/resources/JsonFwd.h"

namespace engine {

bool kitRecordsOn();
/// `extra` is an object whose members follow "kit" and "call".
void kitRecord(const char* kit, const char* call, const Json& extra);
/// A record with "kit" and "call" only.
void kitRecord(const char* kit, const char* call);

}  // namespace engine
