#include "match/ABConfig.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "core/ConstDefine.h"
#include "core/LevelRules.h"
#include "engine/log/Log.h"
#include "match/GameData.h"

namespace {
template <class N>
bool parseNumber(const std::string& text, N& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    if constexpr (std::is_floating_point_v<N>) {
        char* end = nullptr;
        double v = std::strtod(b, &end);
        // For empty text strtod stops at the start, which is also the end, so only the empty check
        // refuses it.
        if (end != e || text.empty()) return false;
        out = static_cast<N>(v);
        return true;
    } else {
        auto [p, ec] = std::from_chars(b, e, out);
        return ec == std::errc() && p == e;
    }
}
}  // namespace

void ABConfig::SetGroup(ABGroup _group, bool _isSave) {
    abGroup = _group;
    if (_group == ABGroup::a) {
        childTime = 30;
        snackTime = 20;
        aiSpeed = 0.7f;
    } else {
        // Any value other than a lands here, not just b.
        childTime = 25;
        snackTime = 20;
        aiSpeed = 0.6f;
    }
    if (_isSave) GameData::SetABGroup(static_cast<int>(_group));
}

void ABConfig::ChangeGroup() {
    if (abGroup == ABGroup::a)
        SetGroup(ABGroup::b, true);
    else if (abGroup == ABGroup::b)
        SetGroup(ABGroup::a, true);
}

void ABConfig::LoadRemote(const std::function<std::optional<std::string>(std::string_view)>& variable) {
    auto take = [&](std::string_view name) -> std::optional<std::string> {
        auto v = variable(name);
        if (!v || v->empty()) return std::nullopt;
        return v;
    };
    if (auto v = take("ab_experiment_group")) ab_experiment_group = *v;
    if (auto v = take("difficulty_lowered")) parseNumber(*v, difficulty_lowered);
    if (auto v = take("abGroup")) {
        // An enum reads from its name or its number.
        if (*v == "a")
            abGroup = ABGroup::a;
        else if (*v == "b")
            abGroup = ABGroup::b;
        else if (int n = 0; parseNumber(*v, n))
            abGroup = static_cast<ABGroup>(n);
    }
    // A match lasts a whole number of seconds, at least one and at most an hour; the opponents'
    // pace is a factor above zero and at most tenfold. A value outside keeps the field, said once.
    auto bounded = [&](const char* name, auto& field, auto low, auto high, const char* what) {
        auto v = take(name);
        if (!v) return;
        auto n = field;
        if (parseNumber(*v, n) && n >= low && n <= high) {
            field = n;
            return;
        }
        std::ostringstream kept;
        kept << field;
        engine::log::warning(std::string("remote variable ") + name + " \"" + v->substr(0, 64) + "\" is not " + what +
                             "; " + kept.str() + " stays");
    };
    bounded("childTime", childTime, 1, 3600, "a match length of 1 to 3600 seconds");
    bounded("snackTime", snackTime, 1, 3600, "a match length of 1 to 3600 seconds");
    bounded("aiSpeed", aiSpeed, 0.01f, 10.0f, "a pace factor of 0.01 to 10");
}

std::optional<ABGroup> ABConfig::ParseGroupName(std::string_view experimentGroup) {
    // Without an underscore find gives npos and substr keeps the whole text: "b_12" and "b" both
    // give "b".
    std::string_view head = experimentGroup.substr(0, experimentGroup.find('_'));
    if (head == "a") return ABGroup::a;
    if (head == "b") return ABGroup::b;
    return std::nullopt;
}

float ABConfig::MatchLength(const LevelRule& rule, ChildOrSnack side, bool podium) const {
    // A duel's length before the side counts; a duel offers no side, so it is reached only when
    // a side comes from elsewhere.
    constexpr float kDuelSeconds = 30.0f;
    // The level's own length for this side in this group first.
    const bool a = abGroup == ABGroup::a;
    const std::optional<float>& own = side == ChildOrSnack::Snack   ? (a ? rule.snakeCountdownA : rule.snakeCountdownB)
                                      : side == ChildOrSnack::Child ? (a ? rule.childCountdownA : rule.childCountdownB)
                                                                    : std::optional<float>{};
    if (own) return *own;
    if (rule.countdown) return *rule.countdown;
    if (side == ChildOrSnack::None) return ConstDefine::GameTime;
    if (podium) return kDuelSeconds;
    return static_cast<float>(side == ChildOrSnack::Snack ? snackTime : childTime);
}
