/*
 * Fills and empties a fixed ring of log lines, where the oldest index and the count alone decide
 * which slots hold kept lines, so neither method moves a line.
 */
#include "engine/log/LogHistory.h"

namespace engine {

LogHistory& LogHistory::get() {
    static LogHistory history;
    return history;
}

void LogHistory::add(LogLevel level, std::string_view text, uint64_t frame) {
    // When the ring is full this is the oldest line's slot: with m_first 5 and 200 lines, (5 +
    // 200) % 200 = 5, and m_first then moves on to 6.
    size_t slot = (m_first + m_size) % kCapacity;
    if (m_size == kCapacity)
        m_first = (m_first + 1) % kCapacity;
    else
        ++m_size;
    Line& line = m_lines[slot];
    line.level = level;
    line.frame = frame;
    // Reuses the slot's capacity; a cut never splits a UTF-8 character.
    size_t n = text.size() <= kLineBytes ? text.size() : kLineBytes;
    while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    line.text.assign(text.data(), n);
    ++m_version;
}

void LogHistory::clear() {
    m_first = 0;
    m_size = 0;
    ++m_version;
}

}  // namespace engine
