#include "engine/log/EventLog.h"

#include <cmath>

#include "engine/resources/Json.h"

namespace engine {

EventLog& EventLog::get() {
    static EventLog log;
    return log;
}

void EventLog::openStream(std::ostream* out) {
    close();
    m_out = out;
}

bool EventLog::openFile(const std::string& path) {
    close();
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) return false;
    m_file = std::move(file);
    m_out = m_file.get();
    return true;
}

void EventLog::keepInMemory(bool keep) { m_keep = keep; }

void EventLog::close() {
    if (m_out) m_out->flush();
    m_out = nullptr;
    m_file.reset();
}

void EventLog::setClock(uint64_t frame, double gameSeconds) {
    m_frame = frame;
    m_time = gameSeconds;
}

void EventLog::clearRecords() { m_records.clear(); }

void EventLog::write(std::string_view type) { write(type, Json::object()); }

void EventLog::write(std::string_view type, const Json& fields) {
    if (!enabled()) return;
    Json rec = Json::object();
    rec["frame"] = m_frame;
    // Rounded to the microsecond so that the text does not depend on how the sum was formed.
    rec["t"] = std::round(m_time * 1e6) / 1e6;
    rec["type"] = std::string(type);
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) rec[it.key()] = it.value();
    }
    if (m_out) {
        *m_out << rec.dump() << '\n';
        m_out->flush();
    }
    if (m_keep) m_records.push_back(std::move(rec));
}

}  // namespace engine
