#include "engine/kits/LocalKits.h"

#include "engine/log/EventLog.h"

namespace engine {
namespace {
void record(const char* kit, const char* call, Json extra = Json::object()) {
    auto& log = EventLog::get();
    if (!log.enabled()) return;
    Json fields{{"kit", kit}, {"call", call}};
    for (auto it = extra.begin(); it != extra.end(); ++it) fields[it.key()] = it.value();
    log.write("kit", fields);
}

}  // namespace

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
    record("publisher", "initialize");
    m_init.open();
}

void LocalPublisherKit::levelEvent(std::string_view kind, const KitParams& params) {
    auto& log = EventLog::get();
    if (log.enabled()) log.write("analytics", Json{{"kit", "publisher"}, {"event", std::string(kind)}, {"params", params}});
    // The kit logs the event as a game event too, which the hook sees.
    if (m_hook) m_hook(kind, params);
}

void LocalPublisherKit::setGameEventHook(std::function<void(std::string_view, const KitParams&)> hook) {
    m_hook = std::move(hook);
}

void LocalAdsKit::initialize() {
    if (m_init.done()) return;
    record("ads", "initialize");
    m_init.open();
}

std::optional<std::string> LocalAdsKit::remoteVariable(std::string_view name) const {
    auto it = m_remote.find(name);
    if (it == m_remote.end()) return std::nullopt;
    return it->second;
}

void LocalAdsKit::openMediationDebugger() { record("ads", "mediation_debugger"); }
void LocalAdsKit::showBanner() { record("ads", "banner"); }

void LocalAnalyticsKit::progressionEvent(std::string_view status, std::string_view p1, std::string_view p2) {
    auto& log = EventLog::get();
    if (!log.enabled()) return;
    log.write("analytics", Json{{"kit", "analytics"},
                                {"event", "progression"},
                                {"status", std::string(status)},
                                {"progression", Json::array({std::string(p1), std::string(p2)})}});
}

void LocalSocialKit::initialize() {
    record("social", "initialize");
    m_initialized = true;
}

void LocalSocialKit::logAppEvent(std::string_view name, const KitParams& params) {
    record("social", "app_event", Json{{"name", std::string(name)}, {"params", params}});
}

void LocalHapticsKit::setup() { record("haptics", "setup"); }
void LocalHapticsKit::heavyImpact() { record("haptics", "heavy_impact"); }

}  // namespace engine
