#pragma once
// balance --tune LEVEL: proposes values for a level's levers (Levers.h) by self-play. Each
// candidate is the level's source with one lever moved; it is baked and packed with the real
// baker and packer into a copy of the game's folder and measured by the same models as the
// report, on every cell of the level; the candidate nearest the bands is kept, and the search
// goes on from it with smaller steps when nothing nearer is found. The result is a patch of the
// level's source, for a person to take or leave.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "MatchRunner.h"

namespace balance {

struct TuneOptions {
    int level = 0;
    int runs = 30;  ///< matches a cell, for each candidate
    std::vector<std::string> models{"brain", "hider", "dodger", "person"};
    long long seed = 1;
    long jobs = 1;
    int budget = 16;  ///< candidates measured at most, besides the level as it is
    std::filesystem::path sources = "content/levels";
    std::filesystem::path resources = "content/resources";
    std::filesystem::path out;  ///< where the patch and the summary go
};

/// How far a level's cells are from their bands: the sum of the squared distances of the win
/// rates outside them (0 when every cell is in).
double distanceFromBands(const std::vector<Cell>& cells);

/// Runs the search; writes OUT/levelN.patch (empty when nothing nearer was found) and a summary
/// to `report`. Returns 0, or 1 with the reason on `report` when it could not measure.
int tune(const TuneOptions& options, std::ostream& report);

}  // namespace balance
