#pragma once
// The balance report: matches played by the computer on both sides, gathered by level, side and
// A/B group into win rates and match lengths, written as a table (CSV) and as plots (SVG).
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
    double seconds = 0;  ///< from the match's start to its result, in game seconds
};

/// The matches of one level, side and group.
struct Cell {
    int level = 0;
    std::string side, group;
    int runs = 0, wins = 0;
    double meanSeconds = 0, medianSeconds = 0;
    double winRate() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
};

/// The band of win rates a designer aims at for a side (as fractions).
struct Band {
    double low, high;
};
Band bandOf(std::string_view side);

/// The first match of an event log (JSON Lines): its level, the player's side, the outcome and
/// the length. Nothing when the log holds no result.
std::optional<Match> matchFromLog(std::string_view log, std::string_view group);

/// "A-B" or "N": the levels in play order (10 is followed by the extra level -10, then 11).
std::optional<std::vector<int>> parseLevels(std::string_view text);

/// Cells in play order of the levels, then side, then group.
std::vector<Cell> gather(const std::vector<Match>& matches, const std::vector<int>& levelOrder);

void writeCsv(const std::vector<Cell>& cells, std::ostream& out);
/// Win rate per level, a line for each side and group over the side's band.
void writeWinRateSvg(const std::vector<Cell>& cells, const std::vector<int>& levels, std::ostream& out);
/// Mean match length per level, a line for each side and group.
void writeLengthSvg(const std::vector<Cell>& cells, const std::vector<int>& levels, std::ostream& out);

}  // namespace balance
