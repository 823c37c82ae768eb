#pragma once
// The engine's log at info, warning and error. Warnings and errors also become "log" records
// of the event log; info goes to standard error only when verbose. Every line is kept for the
// in-game log console (LogHistory).
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);
/// Info lines reach standard error only when verbose (off by default, so headless output stays
/// the event log and the summary).
void setVerbose(bool verbose);
/// Errors are echoed to standard error, one line each, unless quiet (tests silence them).
void setQuiet(bool quiet);
}  // namespace log

}  // namespace engine
