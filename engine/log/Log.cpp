/*
 * Sends each line to up to three places: the history, the event log and standard error. The info,
 * warning and error helpers all go through write(), which picks the places from the level and the
 * two process-wide flags.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <string>

#include "engine/log/EventLog.h"
#include "engine/log/LogHistory.h"
#include "engine/resources/Json.h"

namespace engine::log {
namespace {
bool g_verbose = false;
bool g_quiet = false;
}  // namespace

void setVerbose(bool verbose) { g_verbose = verbose; }
void setQuiet(bool quiet) { g_quiet = quiet; }

void write(LogLevel level, std::string_view text) {
    const char* name = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    // Kept whatever the flags say, and stamped with the event log's frame, which is there even
    // when no sink is open.
    LogHistory::get().add(level, text, EventLog::get().frame());
    if (level != LogLevel::Info) {
        auto& events = EventLog::get();
        if (events.enabled()) events.write("log", Json{{"level", name}, {"text", std::string(text)}});
    }
    // Each level obeys one flag only: with quiet and verbose both on, a warning is still printed
    // and an error is not.
    bool echo = level == LogLevel::Error ? !g_quiet : g_verbose;
    if (echo) std::fprintf(stderr, "[%s] %.*s\n", name, static_cast<int>(text.size()), text.data());
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

}  // namespace engine::log
