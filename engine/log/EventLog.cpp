#include "engine/log/EventLog.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/resources/Json.h"

namespace engine {

EventLog& EventLog::get() {
    static EventLog log;
    return log;
}

void EventLog::openStream(std::ostream* out) {
    close();
    m_failure.clear();
    m_out = out;
}

bool EventLog::openFile(const std::string& path) {
    close();
    m_failure.clear();
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) return false;
    m_file = std::move(file);
    m_out = m_file.get();
    return true;
}

void EventLog::keepInMemory(bool keep) { m_keep = keep; }

bool EventLog::close() {
    if (m_out) {
        m_out->flush();
        checkSink();
    }
    if (m_file) {
        m_file->close();
        if (m_file->fail() && m_failure.empty()) m_failure = std::strerror(errno);
    }
    m_out = nullptr;
    m_file.reset();
    return m_failure.empty();
}

void EventLog::checkSink() {
    if (!m_out || *m_out) return;
    const int e = errno;
    m_failure = e != 0 ? std::strerror(e) : "write failed";
    // Nothing more goes to a sink that lost a record: the log would have a hole in it.
    m_out = nullptr;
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
        // Texts from outside (paths, names) may not be UTF-8: they are written with U+FFFD in
        // place of the bad bytes rather than failing the record.
        errno = 0;
        *m_out << rec.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        m_out->flush();
        checkSink();
    }
    if (m_keep) m_records.push_back(std::move(rec));
}

}  // namespace engine
