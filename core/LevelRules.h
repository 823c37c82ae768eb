#pragma once
// What each level does differently, as its level source says (content/levels/NAME.json, the
// "rules" object): the countdown (also per side and A/B group), the side choice, the start
// screen's buttons, the camera's moves, the computer children's pace and their search's, the
// reward after a win, the level that follows and whether the loop replays the level's scene.
// The baker writes every level's rules into one table (Resources/LevelRules.json); the game
// reads it at launch into the run's RunContext and asks it, never a level number, what a level
// does.
//
// A new rule is a member of LevelRule with its default (the common, mid-game level) and one
// line in LevelRule::describe(); the baker, the table file and the game then all carry it. A
// level source that leaves a rule out gets the default. Main thread only.
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/JsonFwd.h"

struct LevelRule {
    /// The level number: 1, 2, ... and the extra level's -10.
    int level = 0;
    /// The match's length in seconds whatever the side; none: the chosen side's length.
    std::optional<float> countdown;
    /// The start screen offers the side (never on a duel).
    bool sideChoice = true;
    /// The start screen shows the Skin button.
    bool skinButton = true;
    /// A child player is offered extra time when the countdown runs low.
    bool extraTime = true;
    /// The camera's wide opening view on the start screen, and its move to the player at Play.
    bool openingView = true;
    /// The level's camera introduction (LvRule) runs, where its scene holds the script.
    bool introduction = false;
    /// The camera's end-of-match close-up after a failure too (always after a win).
    bool failCloseUp = true;
    /// The countdown of one side in one A/B group where the level has a length of its own for it
    /// (it goes before `countdown` and the group's); none: as without.
    std::optional<float> childCountdownA, childCountdownB, snakeCountdownA, snakeCountdownB;
    /// Computer children hunt at full pace while the player hides; false: at half pace.
    bool fastChildren = true;
    /// Seconds of play before the computer children search the furniture for the player's snake.
    float searchStart = 0.0f;
    /// While they search for the player's snake the children together flip a piece at least
    /// every this many seconds (a child behind it leaves a snake in sight for the next piece).
    float searchPace = 3.0f;
    /// The showroom's prop after a win: "hammer", "pepper", or empty for none.
    std::string reward;
    /// The level played after this one; none: the next number.
    std::optional<int> next;
    /// The loop (after the last level) may draw this level's scene.
    bool loop = true;

    /// Every rule with its source key, for reading and writing: `f(key, member, low, high)`,
    /// numbers bounded to [low, high].
    template <class F>
    static void describe(F&& f) {
        f("countdown", &LevelRule::countdown, 1.0, 3600.0);
        f("sideChoice", &LevelRule::sideChoice, 0.0, 0.0);
        f("skinButton", &LevelRule::skinButton, 0.0, 0.0);
        f("extraTime", &LevelRule::extraTime, 0.0, 0.0);
        f("openingView", &LevelRule::openingView, 0.0, 0.0);
        f("introduction", &LevelRule::introduction, 0.0, 0.0);
        f("failCloseUp", &LevelRule::failCloseUp, 0.0, 0.0);
        f("childCountdownA", &LevelRule::childCountdownA, 5.0, 600.0);
        f("childCountdownB", &LevelRule::childCountdownB, 5.0, 600.0);
        f("snakeCountdownA", &LevelRule::snakeCountdownA, 5.0, 600.0);
        f("snakeCountdownB", &LevelRule::snakeCountdownB, 5.0, 600.0);
        f("fastChildren", &LevelRule::fastChildren, 0.0, 0.0);
        f("searchStart", &LevelRule::searchStart, 0.0, 600.0);
        f("searchPace", &LevelRule::searchPace, 0.5, 600.0);
        f("reward", &LevelRule::reward, 0.0, 0.0);
        f("next", &LevelRule::next, -1e6, 1e6);
        f("loop", &LevelRule::loop, 0.0, 0.0);
    }

    /// Reads the rules of `rule.level` from a "rules" object over the defaults already in
    /// `rule`; empty, or the first problem ("rules.countdown must be a number from 1 to 3600").
    std::string Read(const engine::Json& rules);
    /// Every rule, explicit.
    engine::Json Write() const;
};

class LevelRules {
public:
    /// The built-in resource the baker writes the table to.
    static constexpr std::string_view kResource = "LevelRules";
    /// The rewards a level may give.
    static constexpr std::string_view kRewards[] = {"hammer", "pepper"};

    /// A table of `levels` (numbers unique, each `next` one of them, the loop's scenes a run
    /// of consecutive numbers from 1 up); none, with the reason in `why`, otherwise.
    static std::optional<LevelRules> Make(std::vector<LevelRule> levels, std::string& why);
    /// The table file: {"levels": [{"level": 1, ...}, ...]}.
    static std::optional<LevelRules> FromJson(const engine::Json& doc, std::string& why);
    engine::Json ToJson() const;

    /// The rules of level `level`: its own, a loop level's (the common rules with the countdown
    /// of the level it cycles through), or the common rules for a number the table lacks.
    const LevelRule& Of(int level) const;
    /// The level has rules of its own (a saved level the game can play, besides the loop's).
    bool Has(int level) const;
    /// A level the game plays: one of the table's, or any number from 1 up (the loop's).
    bool IsPlayable(int level) const { return level >= 1 || Has(level); }
    /// The level after `level`, stopping at the largest number.
    int Next(int level) const;
    /// The level whose next is `level` (11 gives the extra level -10, and -10 gives 10); none
    /// for the first level.
    std::optional<int> Previous(int level) const;
    /// From this level number on the game loops: one past the highest level.
    int LoopStart() const { return m_loopStart; }
    bool IsLoopLevel(int level) const { return level >= m_loopStart; }
    /// The scenes a loop level draws from, as level numbers: FirstLoopScene() to LastLoopScene().
    int FirstLoopScene() const { return m_firstLoop; }
    int LastLoopScene() const { return m_lastLoop; }
    /// The level whose countdown a level plays: itself before the loop; in the loop a cycle
    /// through the loop's scenes and the level before them (so 38 gives 5, 43 gives 10).
    int CountdownLevel(int level) const;

private:
    std::vector<LevelRule> m_levels;  ///< by number
    /// The rules of each place of the loop's countdown cycle.
    std::vector<LevelRule> m_loopRules;
    LevelRule m_common;
    int m_loopStart = std::numeric_limits<int>::max();  ///< an empty table never loops
    int m_firstLoop = 1;
    int m_lastLoop = 1;
};
