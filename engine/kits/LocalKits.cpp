#include "engine/kits/LocalKits.h"

#include "engine/kits/KitRecord.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"

namespace engine {

void InitGate::onDone(std::function<void()> callback) {
    if (!m_done)
        m_waiting.push_back(std::move(callback));
    else if (callback)
        callback();
}

bool InitGate::open() {
    if (m_done) return false;
    m_done = true;
    auto now = std::move(m_waiting);
    m_waiting.clear();
    for (auto& cb : now)
        if (cb) cb();
    return true;
}

void LocalPublisherKit::initialize() {
    if (m_init.done()) return;
    kitRecord("publisher", "initialize");
    m_init.open();
    // The publisher's kit brings the consent dialog: it asks at its start-up where it must.
    Kits::get().consent().startUp();
}

void LocalPublisherKit::levelEvent(std::string_view kind, const KitParams& params) {
    auto& log = EventLog::get();
    if (log.enabled())
        log.write("analytics", Json{{"kit", "publisher"}, {"event", std::string(kind)}, {"params", params}});
    // The kit logs the event as a game event too, which the hook sees.
    if (m_hook) m_hook(kind, params);
}

void LocalPublisherKit::setGameEventHook(std::function<void(std::string_view, const KitParams&)> hook) {
    m_hook = std::move(hook);
}

void LocalSocialKit::initialize() {
    kitRecord("social", "initialize");
    m_initialized = true;
}

void LocalSocialKit::logAppEvent(std::string_view name, const KitParams& params) {
    kitRecord("social", "app_event", Json{{"name", std::string(name)}, {"params", params}});
}

}  // namespace engine
