#pragma once
// The balance report: matches self-played by a model of the player (the computer brain, or a
// model of how a person plays) on either side, gathered by model, level, side and A/B group
// into win rates and match lengths, written as a table (CSV) and as plots (SVG, a panel a model).
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace balance {

/// One self-played match, as its event log tells it.
struct Match {
    int level = 0;
    std::string side;   ///< "child" or "snake"
    std::string group;  ///< "a" or "b"
    bool win = false;
    double seconds = 0;           ///< from the match's start to its result, in game seconds
    std::string model = "brain";  ///< who played the player's character
};

/// The matches of one model, level, side and group.
struct Cell {
    std::string model = "brain";
    int level = 0;
    std::string side, group;
    int runs = 0, wins = 0;
    double meanSeconds = 0, medianSeconds = 0;
    double winRate() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
    /// The win rate's standard error, sqrt(p (1 - p) / runs); 0 without runs.
    double standardError() const;
};

/// The band of win rates a designer aims at for a side (as fractions); the tutorials (levels 1,
/// 2 and -10) are meant to be easy and have a band of their own.
struct Band {
    double low, high;
};
Band bandOf(int level, std::string_view side);
bool inBand(const Cell& c);
bool isTutorial(int level);

/// The first match of an event log (JSON Lines): its level, the player's side, the outcome and
/// the length. Nothing when the log holds no result.
std::optional<Match> matchFromLog(std::string_view log, std::string_view group);

/// "A-B" or "N": the levels in play order (10 is followed by the extra level -10, then 11).
std::optional<std::vector<int>> parseLevels(std::string_view text);

/// Cells by model (in `models` order), then play order of the levels, then side, then group.
std::vector<Cell> gather(const std::vector<Match>& matches, const std::vector<int>& levelOrder,
                         const std::vector<std::string>& models = {"brain"});

/// The run's seed, written beside each cell so that a table says how to play it again.
void writeCsv(const std::vector<Cell>& cells, std::ostream& out, long long seed = 1);
/// Win rate per level, a panel per model with a line for each side and group over the bands.
void writeWinRateSvg(const std::vector<Cell>& cells, const std::vector<int>& levels, std::ostream& out,
                     long long seed = 1);
/// Mean match length per level, a panel per model with a line for each side and group.
void writeLengthSvg(const std::vector<Cell>& cells, const std::vector<int>& levels, std::ostream& out,
                    long long seed = 1);

}  // namespace balance
