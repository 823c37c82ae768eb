/*
 * Shows the tail of LogHistory in a text label. Each update compares the history's version with
 * the one last drawn, and only a difference makes redraw() rebuild the whole text.
 */
#include "engine/log/LogConsole.h"

#include <algorithm>

#include "engine/log/LogHistory.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

namespace engine {

void LogConsole::describeFields(Fields<LogConsole>& f) {
    f.add("lines", &LogConsole::m_lines).add("maxLines", &LogConsole::maxLines);
}

void LogConsole::awake() { SceneManager::get().markPersistent(&gameObject()); }

void LogConsole::update() {
    if (LogHistory::get().version() != m_shownVersion) redraw();
}

void LogConsole::redraw() {
    const LogHistory& history = LogHistory::get();
    // Noted before the label is checked, so a console without a label does not try again every
    // frame.
    m_shownVersion = history.version();
    Text* label = m_lines.get();
    if (!label) return;
    // Never more than the history holds, or the unsigned subtraction below would wrap. With 40
    // lines and maxLines 16 the loop runs from 24 to 39; with 5 lines it starts at 0.
    const size_t shown = std::min(history.size(), static_cast<size_t>(std::clamp(maxLines, 1, 200)));
    m_buffer.clear();
    for (size_t i = history.size() - shown; i < history.size(); ++i) {
        const LogHistory::Line& line = history.at(i);
        m_buffer += line.level == LogLevel::Error ? "[E] " : line.level == LogLevel::Warning ? "[W] " : "[I] ";
        m_buffer += line.text;
        if (i + 1 < history.size()) m_buffer += '\n';
    }
    label->setText(m_buffer);
}

}  // namespace engine
