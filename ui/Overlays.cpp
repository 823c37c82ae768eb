/*
 * Fetches overlays by type from the panel manager without pushing them, and writes their records
 * only while the event log is enabled.
 */
#include "ui/Overlays.h"

#include <string>

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "ui/UIPanelManager.h"

namespace Overlays {

BasePanel* Get(std::string_view type) { return UIPanelManager::Instance().GetPanel(type); }

void Record(const char* op, std::string_view type) {
    auto& log = engine::EventLog::get();
    if (log.enabled()) log.write("overlay", engine::Json{{"op", op}, {"name", std::string(type)}});
}

}  // namespace Overlays
