#pragma once
// The log lines of this run, newest last, for the in-game log console: every info, warning and
// error line, kept in a ring of kCapacity lines (the oldest go first). Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log/Log.h"

namespace engine {

class LogHistory {
public:
    static constexpr size_t kCapacity = 200;
    /// A kept line is cut to this many bytes (a console shows a line, not a page).
    static constexpr size_t kLineBytes = 160;

    struct Line {
        LogLevel level = LogLevel::Info;
        uint64_t frame = 0;
        std::string text;
    };

    /// The process's history (an engine registry).
    static LogHistory& get();

    void add(LogLevel level, std::string_view text, uint64_t frame);
    size_t size() const { return m_size; }
    /// The i-th kept line, 0 the oldest.
    const Line& at(size_t i) const { return m_lines[(m_first + i) % kCapacity]; }
    /// Bumped by every add and clear: a console redraws only when it moved.
    uint64_t version() const { return m_version; }
    /// A new run starts with no lines.
    void clear();

private:
    std::array<Line, kCapacity> m_lines;
    size_t m_first = 0;
    size_t m_size = 0;
    uint64_t m_version = 0;
};

}  // namespace engine
