#pragma once
// The levers a designer sets per level in its source (content/levels/NAME.json) that move its
// win rates, and what each moves: the children's search pace, the countdown of each side and
// A/B group, and the characters' speeds. The balance report names the lever to move for a cell
// out of its band; the tuner moves them. The places and count of the hiding spots (the
// furniture) and the toilets' places are levers too, for a person to move: the tuner leaves the
// room's layout alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"

namespace balance {

struct Lever {
    std::string_view section;  ///< the source's object holding it: "rules" or "tunables"
    std::string_view key;
    std::string_view words;  ///< what it is, for a designer
    std::string_view side;   ///< the side whose win rate it moves: "child" or "snake"
    std::string_view group;  ///< "a" or "b" for a lever of one group; empty: both
    int sign;                ///< +1: raising it raises that side's win rate; -1: lowers it
    double low, high;        ///< the baker's bounds
    double step;             ///< how far the tuner moves it at first
    double fallback;         ///< its value where the source leaves it out
    /// Moved with it, so that what the lever does not aim at stays as it was: raising the
    /// children's speed lowers their factor on the child side by the same ratio.
    std::string_view keepsProductWith;
};

/// Every lever, in the order the tuner tries them for a side.
const std::vector<Lever>& levers();
/// The first lever of that key (`countdown` stands twice, once for each side).
const Lever* leverNamed(std::string_view key);

/// The lever's value in a level source (its fallback where it is left out).
double valueIn(const engine::Json& source, const Lever& lever);
/// The source with `lever` set to `value` (rounded to hundredths; a lever kept with it moved by
/// the inverse ratio, within its own bounds).
engine::Json withValue(const engine::Json& source, const Lever& lever, double value);

/// Whether the lever does anything on the level: a side's own countdown needs the side choice;
/// a level without it plays its one `countdown` whatever the side.
bool applies(const engine::Json& source, const Lever& lever);

/// The first lever that moves a cell of `side` and `group` the way `up` says, applies to the
/// level and has room left in `source`, or none. With `groupOnly` (the other group's cell does
/// not need the same move) a lever of the cell's group alone comes first.
const Lever* leverFor(const engine::Json& source, std::string_view side, std::string_view group, bool up,
                      bool groupOnly = false);

/// The level source's text with the objects named in `sections` of `edited` written in place of
/// the ones `text` has (one line each), or added before the last brace: the rest of the file
/// stays as it was written, so that a patch shows only what changed.
std::string rewriteSections(const std::string& text, const engine::Json& edited,
                            const std::vector<std::string_view>& sections);

}  // namespace balance
