#include "Levers.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace balance {
namespace {

using engine::Json;

// The game's own values where a source sets none (the templates' speeds, a computer child's
// factor, LevelRule's search pace and the A/B groups' countdowns), and the baker's bounds.
const std::vector<Lever> kLevers = {
    // The snake side: how soon and how fast the children search, how long the snake must last.
    {"rules", "searchPace", "seconds the children take a piece while they search", "snake", "", +1, 0.5, 15, 1.0, 3,
     ""},
    {"rules", "searchStart", "seconds of play before the children search the furniture", "snake", "", +1, 0, 15, 1.5, 0,
     ""},
    {"tunables", "childSpeed", "the children's walking speed (m/s)", "snake", "", -1, 1.5, 4.5, 0.3, 3.5,
     "childAISpeed"},
    {"rules", "snakeCountdownA", "the snake side's countdown in group a (s)", "snake", "a", -1, 15, 60, 3, 20, ""},
    {"rules", "snakeCountdownB", "the snake side's countdown in group b (s)", "snake", "b", -1, 15, 60, 3, 20, ""},
    {"rules", "countdown", "the countdown of a level without the side choice (s)", "snake", "", -1, 5, 60, 2, 20, ""},
    // The child side: the snakes' speed, the helpers' pace, how long the hunt lasts.
    {"tunables", "snakeSpeed", "the snakes' walking speed (m/s)", "child", "", -1, 1.5, 5.0, 0.4, 3.0, ""},
    {"tunables", "childAISpeed", "the computer children's speed factor while the player hunts", "child", "", +1, 0.1,
     2.0, 0.12, 0.6, ""},
    {"rules", "childCountdownA", "the child side's countdown in group a (s)", "child", "a", +1, 15, 60, 4, 30, ""},
    {"rules", "childCountdownB", "the child side's countdown in group b (s)", "child", "b", +1, 15, 60, 4, 25, ""},
    {"rules", "countdown", "the countdown of a level without the side choice (s)", "child", "", +1, 5, 60, 2, 20, ""},
};

double round2(double v) { return std::round(v * 100.0) / 100.0; }

// A side's own countdown (childCountdownA...), not the level's one for both.
bool isCountdown(const Lever& l) { return l.key.find("Countdown") != std::string_view::npos; }

}  // namespace

const std::vector<Lever>& levers() { return kLevers; }

const Lever* leverNamed(std::string_view key) {
    for (const Lever& l : kLevers)
        if (l.key == key) return &l;
    return nullptr;
}

namespace {
bool offersSide(const Json& source) {
    const Json* rules = source.contains("rules") ? &source["rules"] : nullptr;
    return !(rules && rules->is_object() && rules->contains("sideChoice") && (*rules)["sideChoice"] == false);
}
}  // namespace

double valueIn(const Json& source, const Lever& lever) {
    const std::string section(lever.section), key(lever.key);
    if (source.contains(section) && source[section].is_object()) {
        const Json& s = source[section];
        if (s.contains(key) && s[key].is_number()) return s[key].get<double>();
        // A level of one countdown whatever the side has it for each side and group.
        if (isCountdown(lever) && s.contains("countdown") && s["countdown"].is_number())
            return s["countdown"].get<double>();
    }
    return lever.fallback;
}

Json withValue(const Json& source, const Lever& lever, double value) {
    Json out = source;
    const double before = valueIn(source, lever);
    const double now = round2(std::clamp(value, lever.low, lever.high));
    out[std::string(lever.section)][std::string(lever.key)] = now;
    if (!lever.keepsProductWith.empty() && now > 0)
        if (const Lever* kept = leverNamed(lever.keepsProductWith)) {
            const double k = valueIn(source, *kept) * before / now;
            out[std::string(kept->section)][std::string(kept->key)] = round2(std::clamp(k, kept->low, kept->high));
        }
    return out;
}

bool applies(const Json& source, const Lever& lever) {
    // A level with the side choice plays each side's own length; one without plays its one
    // countdown whatever the side. A level that sets its own countdown (level 10's 30 s) keeps it.
    if (isCountdown(lever)) {
        const bool fixed =
            source.contains("rules") && source["rules"].is_object() && source["rules"].contains("countdown");
        return offersSide(source) && !fixed;
    }
    if (lever.key == "countdown") return !offersSide(source);
    return true;
}

const Lever* leverFor(const Json& source, std::string_view side, std::string_view group, bool up, bool groupOnly) {
    for (int pass = groupOnly ? 0 : 1; pass < 2; ++pass)
        for (const Lever& l : kLevers) {
            if (l.side != side || (!l.group.empty() && l.group != group)) continue;
            if (pass == 0 && l.group.empty()) continue;
            if (!applies(source, l)) continue;
            const bool raise = up == (l.sign > 0);
            const double v = valueIn(source, l);
            if (raise ? v < l.high - 1e-9 : v > l.low + 1e-9) return &l;
        }
    return nullptr;
}

std::string rewriteSections(const std::string& text, const Json& edited,
                            const std::vector<std::string_view>& sections) {
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    for (std::string_view section : sections) {
        const std::string key(section);
        if (!edited.contains(key)) continue;
        const std::string head = "  \"" + key + "\":";
        // One line as a person writes it: a space after each colon and comma.
        const std::string dumped = edited[key].dump();
        std::string value = head + " ";
        bool inString = false;
        for (size_t i = 0; i < dumped.size(); ++i) {
            const char c = dumped[i];
            value += c;
            if (c == '"' && (i == 0 || dumped[i - 1] != '\\')) inString = !inString;
            if (!inString && (c == ',' || c == ':')) value += ' ';
        }
        size_t at = 0;
        while (at < lines.size() && lines[at].rfind(head, 0) != 0) ++at;
        if (at < lines.size()) {
            // The object's lines, to its closing brace at the same depth.
            size_t end = at;
            int depth = 0;
            for (; end < lines.size(); ++end) {
                for (char c : lines[end]) depth += c == '{' ? 1 : c == '}' ? -1 : 0;
                if (depth <= 0) break;
            }
            end = std::min(end, lines.size() - 1);
            const bool comma = !lines[end].empty() && lines[end].back() == ',';
            lines.erase(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(end + 1));
            lines.insert(lines.begin() + static_cast<long>(at), value + (comma ? "," : ""));
        } else {
            // Added as the last member: the member before it gains a comma.
            size_t close = lines.size();
            while (close > 0 && lines[close - 1].find('}') == std::string::npos) --close;
            if (close == 0) continue;
            --close;
            size_t prev = close;
            while (prev > 0 && lines[prev - 1].find_first_not_of(' ') == std::string::npos) --prev;
            if (prev > 0 && lines[prev - 1].back() != ',') lines[prev - 1] += ",";
            lines.insert(lines.begin() + static_cast<long>(close), value);
        }
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace balance
