/*
 * Merges a call's extra members into one "kit" record; callers with costly extras ask
 * kitRecordsOn() before building them.
 */
#include "engine/kits/KitRecord.h"

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"

namespace engine {

bool kitRecordsOn() { return EventLog::get().enabled(); }

void kitRecord(const char* kit, const char* call) { kitRecord(kit, call, Json::object()); }

void kitRecord(const char* kit, const char* call, const Json& extra) {
    auto& log = EventLog::get();
    if (!log.enabled()) return;
    Json fields{{"kit", kit}, {"call", call}};
    // An extra named "kit" or "call" would replace the value above.
    for (auto it = extra.begin(); it != extra.end(); ++it) fields[it.key()] = it.value();
    log.write("kit", fields);
}

}  // namespace engine
