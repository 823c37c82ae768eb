/*
 * Turns JSON into a checked table of per-level rules, writes it back and answers lookups by level
 * number. Each entry goes through a reader driven by LevelRule::describe(), then the whole list
 * goes to Make, which sorts it, refuses inconsistent sets and derives the loop's start and
 * countdown cycle. The lookups rely on that work: the binary search needs ascending unique
 * numbers, and loop levels index the derived cycle. Reading problems come back as text, where an
 * empty string means success.
 */
#include "core/LevelRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "core/Saturating.h"
#include "engine/resources/Json.h"

namespace {

using engine::Json;

std::string Bound(double low, double high) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "from %g to %g", low, high);
    return buf;
}

// One rule's value from JSON into its member; empty, or what is wrong with it.
template <class T>
std::string ReadValue(const Json& v, T& out, double low, double high) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return "must be true or false";
        out = v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return "must be a text";
        out = v.get<std::string>();
    } else if constexpr (std::is_same_v<T, std::optional<float>>) {
        // Written as a negated "inside the range" so that a NaN, for which both comparisons are
        // false, is refused too.
        if (!v.is_number() || !(v.get<double>() >= low && v.get<double>() <= high))
            return "must be a number " + Bound(low, high);
        out = static_cast<float>(v.get<double>());
    } else if constexpr (std::is_same_v<T, std::optional<int>> || std::is_same_v<T, int>) {
        // A value written as 2.0 is held as floating point and refused. The bounds also keep the
        // 64-bit value small enough for the cast to int below.
        if (!v.is_number_integer() || !(v.get<double>() >= low && v.get<double>() <= high))
            return "must be a whole number " + Bound(low, high);
        out = static_cast<int>(v.get<std::int64_t>());
    } else {
        static_assert(std::is_same_v<T, float>, "a rule's type needs a reader here");
        if (!v.is_number() || !(v.get<double>() >= low && v.get<double>() <= high))
            return "must be a number " + Bound(low, high);
        out = static_cast<float>(v.get<double>());
    }
    return {};
}

template <class T>
void WriteValue(Json& doc, const char* key, const T& v) {
    // An unset optional leaves its key out, because ReadValue would refuse a null; on reading, the
    // absent key keeps the unset default.
    if constexpr (std::is_same_v<T, std::optional<float>>) {
        if (v) doc[key] = static_cast<double>(*v);
    } else if constexpr (std::is_same_v<T, std::optional<int>>) {
        if (v) doc[key] = *v;
    } else if constexpr (std::is_same_v<T, float>) {
        doc[key] = static_cast<double>(v);
    } else {
        doc[key] = v;
    }
}

// The loop's countdown cycles through its scenes and the level before them: 33 places for the
// scenes 6 to 37, so that a loop level of index 10 keeps level 10's longer countdown.
int CycleLength(int firstLoop, int lastLoop) { return lastLoop - firstLoop + 2; }

}  // namespace

// Only keys present in the object are applied. It stops at the first bad one with the earlier
// rules already changed, so FromJson drops the whole level on an error.
std::string LevelRule::Read(const Json& rules) {
    if (!rules.is_object()) return "rules must be an object";
    std::string why;
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        // Named, not bound: a lambda cannot capture a structured binding before C++20's fixes.
        const std::string& key = it.key();
        const Json& value = it.value();
        bool known = false;
        // describe() visits every member with no early exit, so the name test picks the one that
        // matches. The bounds have no effect on flags and texts.
        describe([&](const char* name, auto member, double low, double high) {
            if (key != name) return;
            known = true;
            if (std::string bad = ReadValue(value, this->*member, low, high); !bad.empty() && why.empty())
                why = "rules." + key + " " + bad;
        });
        // A misspelt rule is thus an error instead of a silent default.
        if (!known) return "rules has no rule '" + key + "'";
        if (!why.empty()) return why;
    }
    if (!reward.empty() && std::find(std::begin(LevelRules::kRewards), std::end(LevelRules::kRewards), reward) ==
                               std::end(LevelRules::kRewards))
        return "rules.reward must be \"hammer\", \"pepper\" or empty";
    return {};
}

Json LevelRule::Write() const {
    Json doc{{"level", level}};
    describe([&](const char* name, auto member, double, double) { WriteValue(doc, name, this->*member); });
    return doc;
}

std::optional<LevelRules> LevelRules::Make(std::vector<LevelRule> levels, std::string& why) {
    // Later steps need this order: equal numbers become neighbours, loop scenes arrive ascending,
    // back() is the highest level and Of can use a binary search.
    std::sort(levels.begin(), levels.end(), [](const LevelRule& a, const LevelRule& b) { return a.level < b.level; });
    LevelRules t;
    int loopCount = 0;
    t.m_firstLoop = 0;
    t.m_lastLoop = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelRule& r = levels[i];
        const std::string name = "level" + std::to_string(r.level);
        if (i > 0 && levels[i - 1].level == r.level) {
            why = name + ": two levels of one number";
            return std::nullopt;
        }
        if (!r.loop) continue;
        // `loop` is true by default, so a level such as -10 is refused unless its source sets it
        // to false.
        if (r.level < 1) {
            why = name + ": only numbered levels from 1 up can be in the loop";
            return std::nullopt;
        }
        // With 6 and 7 in the loop, 9 fails here and the text names level8, whether level 8 is
        // absent or only has `loop` off.
        if (loopCount && r.level != t.m_lastLoop + 1) {
            why = name + ": the loop's levels must follow each other (level" + std::to_string(t.m_lastLoop + 1) +
                  " is not in it)";
            return std::nullopt;
        }
        if (!loopCount) t.m_firstLoop = r.level;
        t.m_lastLoop = r.level;
        ++loopCount;
    }
    // Searches the whole list, as `next` may point to a lower or a higher number.
    for (const LevelRule& r : levels) {
        if (!r.next) continue;
        const bool found =
            std::any_of(levels.begin(), levels.end(), [&](const LevelRule& o) { return o.level == *r.next; });
        if (!found) {
            why = "level" + std::to_string(r.level) + ": rules.next names level" + std::to_string(*r.next) +
                  ", which is no level";
            return std::nullopt;
        }
    }
    // An empty list passes and leaves m_loopStart at its initial maximum.
    if (!levels.empty() && !loopCount) {
        why = "no level is in the loop";
        return std::nullopt;
    }
    t.m_levels = std::move(levels);
    if (!t.m_levels.empty()) {
        // Counted from the highest level in the table, which may lie above the last loop scene.
        t.m_loopStart = SaturatingAdd(t.m_levels.back().level, 1);
        // A loop level plays the common rules with the countdown of the level it cycles through.
        const int places = CycleLength(t.m_firstLoop, t.m_lastLoop);
        // Of searches m_levels, so the list must already be moved in. For scenes 6 to 37 this
        // copies the countdowns of levels 5 to 37; a number without an entry gives the common,
        // unset one.
        for (int p = 0; p < places; ++p) {
            LevelRule r;
            r.countdown = t.Of(t.m_firstLoop - 1 + p).countdown;
            t.m_loopRules.push_back(r);
        }
    }
    return t;
}

std::optional<LevelRules> LevelRules::FromJson(const Json& doc, std::string& why) {
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        why = "needs a 'levels' list";
        return std::nullopt;
    }
    std::vector<LevelRule> levels;
    for (const Json& entry : doc["levels"]) {
        if (!entry.is_object() || !entry.contains("level") || !entry["level"].is_number_integer()) {
            why = "each level needs its 'level' number";
            return std::nullopt;
        }
        LevelRule r;
        if (std::string bad = ReadValue(entry["level"], r.level, -1e6, 1e6); !bad.empty()) {
            why = "level " + bad;
            return std::nullopt;
        }
        Json rules = entry;
        // Read refuses keys that describe() does not name, and "level" is one of those.
        rules.erase("level");
        if (std::string bad = r.Read(rules); !bad.empty()) {
            why = "level" + std::to_string(r.level) + ": " + bad;
            return std::nullopt;
        }
        levels.push_back(std::move(r));
    }
    return Make(std::move(levels), why);
}

Json LevelRules::ToJson() const {
    Json list = Json::array();
    for (const LevelRule& r : m_levels) list.push_back(r.Write());
    return Json{{"levels", std::move(list)}};
}

const LevelRule& LevelRules::Of(int level) const {
    // The emptiness test guards the modulo: in an empty table the largest int still counts as a
    // loop level. With a start of 38, level 43 takes place 5, which holds level 10's countdown.
    if (IsLoopLevel(level) && !m_loopRules.empty()) {
        const int places = static_cast<int>(m_loopRules.size());
        return m_loopRules[static_cast<size_t>((level - m_loopStart) % places)];
    }
    auto it = std::lower_bound(m_levels.begin(), m_levels.end(), level,
                               [](const LevelRule& r, int n) { return r.level < n; });
    return it != m_levels.end() && it->level == level ? *it : m_common;
}

// Compares addresses, not contents, so a level whose own rules equal the defaults still counts as
// present.
bool LevelRules::Has(int level) const { return &Of(level) != &m_common && !IsLoopLevel(level); }

int LevelRules::Next(int level) const {
    const LevelRule& r = Of(level);
    if (r.next && Has(level)) return *r.next;
    return SaturatingAdd(level, 1);
}

std::optional<int> LevelRules::Previous(int level) const {
    // Entries are tried in ascending order, so the lowest number wins when several lead to
    // `level`. One that leads to itself is skipped.
    for (const LevelRule& r : m_levels)
        if (r.level != level && Next(r.level) == level) return r.level;
    // Covers numbers without an entry, such as 38 before 39 in the loop. The first test keeps
    // `level - 1` from overflowing; the last gives level 1 no predecessor unless level 0 has an
    // entry.
    if (level > std::numeric_limits<int>::min() && Next(level - 1) == level && (level - 1 >= 1 || Has(level - 1)))
        return level - 1;
    return std::nullopt;
}

int LevelRules::CountdownLevel(int level) const {
    if (!IsLoopLevel(level)) return level;
    // Place 0 is the level before the first scene: with scenes 6 to 37 and a start of 38, level 70
    // gives 32 + 6 - 1 = 37 and level 71 wraps to 5.
    return (level - m_loopStart) % CycleLength(m_firstLoop, m_lastLoop) + m_firstLoop - 1;
}
