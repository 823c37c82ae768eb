/*
 * Mirrors the newest lines of LogHistory into a column of Text rows, one log line to a row. Each
 * update compares the history's version with the one last drawn and redraws only when they differ.
 * The first redraw that finds a label builds the rows under it, and later ones reuse them. Each
 * line passes through StripColour, which removes colour markup and may replace the colour chosen
 * from the line's level.
 */
#include "engine/log/LogConsole.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/log/LogHistory.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
constexpr Color kWarning{1.0f, 0.78f, 0.3f, 1.0f};
constexpr Color kError{1.0f, 0.42f, 0.38f, 1.0f};

/// A colour by the name markup gives it, or #rrggbb / #rrggbbaa.
bool NamedColour(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        Color c;
    };
    static constexpr Named kNames[] = {
        {"green", {0.45f, 0.9f, 0.45f, 1}}, {"red", {1, 0.42f, 0.38f, 1}},  {"yellow", {1, 0.92f, 0.35f, 1}},
        {"orange", {1, 0.65f, 0.25f, 1}},   {"blue", {0.45f, 0.65f, 1, 1}}, {"cyan", {0.4f, 0.95f, 0.95f, 1}},
        {"magenta", {1, 0.45f, 1, 1}},      {"white", {1, 1, 1, 1}},        {"grey", {0.7f, 0.7f, 0.7f, 1}},
        {"gray", {0.7f, 0.7f, 0.7f, 1}},    {"black", {0, 0, 0, 1}},
    };
    // Names match exactly and are case-sensitive; anything else must pass as hex digits below.
    for (const Named& n : kNames)
        if (name == n.name) return out = n.c, true;
    if (name.size() != 7 && name.size() != 9) return false;
    if (name[0] != '#') return false;
    float v[4] = {1, 1, 1, 1};
    // Seven characters give three pairs and leave alpha at 1; nine give four. "#ff8000" becomes 1,
    // 128/255 (about 0.5), 0, 1.
    for (size_t k = 0; 1 + 2 * k + 1 < name.size() + 1 && k < 4; ++k) {
        const char hex[3] = {name[1 + 2 * k], name[2 + 2 * k], 0};
        // Checked first because strtol would also take a sign or a space, or stop early at a bad
        // digit.
        if (!std::isxdigit(static_cast<unsigned char>(hex[0])) || !std::isxdigit(static_cast<unsigned char>(hex[1])))
            return false;
        v[k] = static_cast<float>(std::strtol(hex, nullptr, 16)) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
}  // namespace

void LogConsole::describeFields(Fields<LogConsole>& f) {
    f.add("lines", &LogConsole::m_lines).add("maxLines", &LogConsole::maxLines);
}

void LogConsole::awake() { SceneManager::get().markPersistent(&gameObject()); }

void LogConsole::update() {
    if (LogHistory::get().version() != m_shownVersion) redraw();
}

// Returns whether a known colour was found; `colour` is left alone otherwise, so the caller's
// default stands. The first known colour wins, and later ones are only cut out.
// "<color=red>Hit</color> 5" yields "Hit 5" in red. A tag with an unknown colour, or a '<' that
// never closes, stays in the text as written.
bool LogConsole::StripColour(std::string_view line, std::string& text, Color& colour) {
    text.clear();
    bool named = false;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '<') {
            const size_t end = line.find('>', i);
            if (end != std::string_view::npos) {
                const std::string_view tag = line.substr(i + 1, end - i - 1);
                if (tag.rfind("color=", 0) == 0) {
                    std::string_view name = tag.substr(6);
                    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\''))
                        name = name.substr(1, name.size() - 2);
                    Color c;
                    if (NamedColour(name, c)) {
                        if (!named) colour = c;
                        named = true;
                        i = end + 1;
                        continue;
                    }
                } else if (tag == "/color") {
                    i = end + 1;
                    continue;
                }
            }
        }
        text += line[i++];
    }
    return named;
}

void LogConsole::makeRows(Text& label) {
    // At least one row, so the anchor divisions below never divide by zero.
    const int rows = std::clamp(maxLines, 1, 200);
    label.setText("");
    for (int i = 0; i < rows; ++i) {
        GameObject* row = SceneManager::get().createObject("Row" + std::to_string(i), &label.transform());
        // With 4 rows, row 0 spans 0.75 to 1 of the height and row 3 spans 0 to 0.25.
        auto* rect = row->addComponent<RectTransform>();
        // Row i from the top of the label's box.
        rect->setAnchorMin({0, 1.0f - static_cast<float>(i + 1) / static_cast<float>(rows)});
        rect->setAnchorMax({1, 1.0f - static_cast<float>(i) / static_cast<float>(rows)});
        auto* text = row->addComponent<Text>();
        text->setFontSize(label.fontSize());
        text->setAlignment(label.alignment());
        text->setColor(label.color());
        m_rows.emplace_back(text);
    }
}

void LogConsole::redraw() {
    const LogHistory& history = LogHistory::get();
    // Noted before the label check, so without a label the next attempt waits for another version
    // change.
    m_shownVersion = history.version();
    Text* label = m_lines.get();
    if (!label) return;
    // Built once: a later change to maxLines does not alter the number of rows.
    if (m_rows.empty()) makeRows(*label);
    const size_t shown = std::min(history.size(), m_rows.size());
    const size_t first = history.size() - shown;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        Text* row = m_rows[r].get();
        if (!row) continue;
        if (r >= shown) {
            row->setText("");
            continue;
        }
        const LogHistory::Line& line = history.at(first + r);
        Color colour = line.level == LogLevel::Error     ? kError
                       : line.level == LogLevel::Warning ? kWarning
                                                         : label->color();
        StripColour(line.text, m_buffer, colour);
        const char* mark = line.level == LogLevel::Error ? "[E] " : line.level == LogLevel::Warning ? "[W] " : "[I] ";
        row->setText(mark + m_buffer);
        row->setColor(colour);
    }
}

}  // namespace engine
