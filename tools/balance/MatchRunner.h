#pragma once
// Plays self-played matches in parallel processes of the game, one process a match, and reads
// each one's result from its event log.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BalanceStats.h"

namespace balance {

/// The player models the game knows (snakehide --player-model), with the side each plays.
struct ModelInfo {
    const char* name;
    const char* side;  ///< nullptr: both
};
/// brain, hider, dodger, person.
const std::vector<ModelInfo>& models();
const ModelInfo* modelNamed(std::string_view name);
/// "brain,hider": the models in the order given; nothing when one is unknown or repeated.
std::optional<std::vector<std::string>> parseModels(std::string_view text);

/// One match to play.
struct Job {
    int level = 0;
    std::string side;  ///< empty: the level's own side (no choice is offered)
    std::string group;
    int run = 0;
    std::string model = "brain";
};

/// The matches of `levels` for each model: both groups, each side the level offers that the
/// model plays, `runs` of each.
std::vector<Job> jobsFor(const std::vector<int>& levels, const std::vector<std::string>& models, int runs);

/// The seed of a job's match: the same match of a level, group and run whatever the range asked
/// for (the extra level -10 too: seeds are whole numbers from 0 up); `base` moves them all.
long long seedOf(const Job& job, long long base);

struct RunOptions {
    std::string game;                              ///< the game's binary
    std::optional<std::filesystem::path> content;  ///< another read-only data folder (--content)
    long long seed = 1;
    long jobs = 1;
    bool progress = false;  ///< a progress bar on standard error
};

struct RunResult {
    std::vector<Match> matches;
    int lost = 0;  ///< matches that ended without a result
};

/// Plays every job; a match that was not played on its job's side (a duel offers no side) or its
/// model's is dropped.
RunResult play(const std::vector<Job>& jobs, const RunOptions& options);

/// The processes to run side by side by default: one a core this process may use.
long coresToUse();
/// The folder of the running program.
std::filesystem::path programDir();

}  // namespace balance
