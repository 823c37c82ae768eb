#pragma once
// The player's place in the game: the run's level number moving on (held by the RunContext, which
// names the scene that stands for it; LevelFlow loads it from the level bundle) and the level
// analytics. Static; the state it works on is the run's.
#include <memory>
#include <string>
#include <string_view>

#include "engine/time/AsyncOp.h"

class LevelScenes {
public:
    static constexpr std::string_view LevelBundle = "level.scene";

    /// The level rules (LevelRules) say where the loop begins, what it draws, which level
    /// follows which, and which saved levels are playable (LevelRules::IsPlayable, the one rule
    /// the store's level, the `prefs` command and the debug canvas's jumps keep to).
    /// Draws the loop scene uniformly from the loop's scenes.
    static void UpdateRandomLv();
    /// The level whose countdown `level` plays: the number itself before the loop, then a cycle.
    static int GetLevelIndex(int level);
    /// The rules' next level (10 -> -10, the extra level, -10 -> 11), otherwise +1 (stopping at
    /// the largest int).
    static void AddLevel();

    static void LevelStartedEvent();
    static void LevelCompleteEvent();
    static void LevelFailedEvent();
    static void LevelRestartEvent();

    /// "Level" and the number with at least three digits: Level007, Level012, Level-010.
    static std::string ProgressionLevelText(int level);

private:
    static void SendLevelEvent(std::string_view kind, std::string_view progressionStatus);
};
