#pragma once
// The device's A/B group and the match lengths and opponent speed that follow from it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ChildOrSnack.h"

struct LevelRule;

enum class ABGroup { a = 0, b = 1 };

class ABConfig {
public:
    // Field names are the remote variables' names; the server fills them by name.
    std::string ab_experiment_group = "a_0514";
    int difficulty_lowered = 0;
    ABGroup abGroup = ABGroup::a;
    int childTime = 30;    ///< seconds, countdown when the player is the child
    int snackTime = 20;    ///< seconds, countdown when the player is a snake
    float aiSpeed = 0.7f;  ///< speed factor of computer opponents

    /// The group and its values; stored under "ABGroup" when `_isSave`.
    void SetGroup(ABGroup _group, bool _isSave);
    /// a <-> b with the group's values, stored; any other value is left as it is.
    void ChangeGroup();

    /// The one countdown computation: how long a match of `rule`'s level lasts, in seconds. The
    /// level's own length for the chosen side in this group, or whatever the side, when its rules
    /// give one; before a side is chosen (None) the default length; on a duel 30 s; otherwise the
    /// chosen side's length of this group.
    float MatchLength(const LevelRule& rule, ChildOrSnack side, bool podium) const;

    /// Fills every field from the variable of the same name; a missing, empty or unparsable
    /// variable leaves its field as it was.
    void LoadRemote(const std::function<std::optional<std::string>(std::string_view)>& variable);

    /// "a" or "b" from the text before the first "_" (the whole text without one); nothing
    /// for any other name.
    static std::optional<ABGroup> ParseGroupName(std::string_view experimentGroup);
};
