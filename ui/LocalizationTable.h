#pragma once
// The localization table's text rules, apart from the run's state and the labels, so that a
// damaged table is tested (and fuzzed) on its own. The format: see Localization.h.
#include <map>
#include <string>
#include <string_view>
#include <vector>

using TablePhrases = std::map<std::string, std::string, std::less<>>;

struct LocalizationTable {
    std::vector<std::string> languages;  ///< lower case, in header order
    std::map<std::string, TablePhrases, std::less<>> phrases;
    bool usable = false;  ///< at least one language
};

/// The cells of one line: split at every comma followed by an even number of double quotes up
/// to the end of the line (commas outside quotes).
std::vector<std::string_view> SplitTableLine(std::string_view line);
/// A cell's text: a wrapping pair of double quotes removed, then "" read as ".
std::string TableCellValue(std::string_view cell);
/// The table read from `text`; each problem is one line naming `name` and the row.
LocalizationTable ParseLocalizationTable(std::string_view text, std::string_view name,
                                         std::vector<std::string>& problems);
