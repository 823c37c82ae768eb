#pragma once
// The event log: one JSON object a line ("JSON Lines") for tests, tools and testers.
// Every record starts with "frame", "t" (game seconds, never the wall clock) and "type".
// Main thread only. When no sink is open, `enabled()` is false and callers skip building
// records, so a run without --events pays nothing.
#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/JsonFwd.h"

namespace engine {

class EventLog {
public:
    /// The process's one log (an engine registry: created on first use, lives until exit).
    static EventLog& get();

    /// Writes to `out` (not owned; must outlive the log or be closed first).
    void openStream(std::ostream* out);
    /// Writes to a file; returns false when it cannot be created.
    bool openFile(const std::string& path);
    /// Keeps records in memory too (tests read them back with `records()`).
    void keepInMemory(bool keep);
    /// Flushes and closes; false when what was written did not all reach the sink.
    bool close();
    bool enabled() const { return m_out != nullptr || m_keep; }
    /// A write that did not reach the sink (a full disk): the sink is then closed, and this
    /// says why ("No space left on device"). Empty while every write went through.
    const std::string& failure() const { return m_failure; }

    /// Stamped on every record; the frame loop sets it at the top of each frame.
    void setClock(uint64_t frame, double gameSeconds);
    uint64_t frame() const { return m_frame; }

    /// Writes one record of `type` with the members of `fields` (an object) after the stamp.
    /// Building `fields` needs "engine/resources/Json.h"; this header only names the type.
    void write(std::string_view type, const Json& fields);
    /// A record with the stamp and the type only.
    void write(std::string_view type);

    const std::vector<Json>& records() const { return m_records; }
    void clearRecords();

private:
    std::ostream* m_out = nullptr;
    std::unique_ptr<std::ofstream> m_file;
    bool m_keep = false;
    uint64_t m_frame = 0;
    double m_time = 0.0;
    std::vector<Json> m_records;
    std::string m_failure;

    void checkSink();
};

}  // namespace engine
