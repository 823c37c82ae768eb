/*
 * Turns the text of a comma-separated table into one phrase map per language, collecting what is
 * wrong with it as messages instead of failing. ParseLocalizationTable cuts the text into lines,
 * takes the languages from the first, then enters each accepted row's key under every language it
 * kept. Splitting and unquoting are separate steps: SplitTableLine returns raw views with their
 * quotes still on, and TableCellValue builds the owned string. The views point into the caller's
 * text, so that text must outlive them.
 */
#include "ui/LocalizationTable.h"

#include <algorithm>

#include "engine/resources/TextCheck.h"

namespace {

// Changes ASCII letters only, so multi-byte UTF-8 sequences pass through whole and the locale
// plays no part.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    size_t start = 0;
    // The <= lets start equal the size after a final newline: "a\n" gives "a" and an empty line,
    // and empty text gives one empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // With CRLF line ends the \r would stay in the last cell and hide its closing quote from
        // TableCellValue.
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Takes a zero-based index and prints it plus one, so the header counts as row 1.
std::string RowName(size_t row, std::string_view key) {
    return "row " + std::to_string(row + 1) + (key.empty() ? "" : " (\"" + std::string(key) + "\")");
}

}  // namespace

std::vector<std::string_view> SplitTableLine(std::string_view line) {
    // A comma splits when the quotes after it, to the end of the line, are even in number:
    // counted from the end, so each comma is judged in one pass.
    std::vector<size_t> cuts;
    size_t quotesAfter = 0;
    // In a,"b,c",d the comma before d has no quotes after it and cuts, the one inside has one and
    // stays, and the first has two and cuts.
    for (size_t i = line.size(); i-- > 0;) {
        if (line[i] == '"')
            ++quotesAfter;
        else if (line[i] == ',' && quotesAfter % 2 == 0)
            cuts.push_back(i);
    }
    std::vector<std::string_view> cells;
    size_t start = 0;
    // The cuts were gathered from right to left, so walking them backwards yields the cells in
    // line order.
    for (size_t k = cuts.size(); k-- > 0;) {
        cells.push_back(line.substr(start, cuts[k] - start));
        start = cuts[k] + 1;
    }
    // The rest after the last cut is pushed even when empty, so there is always a cells[0]; "a,"
    // gives two cells.
    cells.push_back(line.substr(start));
    return cells;
}

std::string TableCellValue(std::string_view cell) {
    // The size test keeps a lone quote, which is both front and back, from making size() - 2 wrap
    // around.
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        out += cell[i];
        if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') ++i;
    }
    return out;
}

LocalizationTable ParseLocalizationTable(std::string_view text, std::string_view name,
                                         std::vector<std::string>& problems) {
    LocalizationTable t;
    const std::string where = "localization table " + std::string(name) + ": ";
    std::vector<std::string_view> lines = Lines(text);
    // The header: the first cell names the key column; the rest are languages.
    std::vector<std::string_view> header;
    // A header that is not UTF-8 leaves this empty, which ends in the "names no language" return
    // below.
    if (!lines.empty() && engine::isValidUtf8(lines[0])) header = SplitTableLine(lines[0]);
    std::vector<int> column;  // header cell -> language index, -1 for a column left out
    for (size_t i = 1; i < header.size(); ++i) {
        std::string code = Lower(TableCellValue(header[i]));
        if (code.empty() || std::find(t.languages.begin(), t.languages.end(), code) != t.languages.end()) {
            problems.push_back(where + "header cell " + std::to_string(i + 1) +
                               (code.empty() ? " names no language" : " repeats the language " + code) +
                               "; its column is left out");
            // Keeps column in step with the header: column[i - 1] always belongs to header[i].
            column.push_back(-1);
            continue;
        }
        column.push_back(static_cast<int>(t.languages.size()));
        t.languages.push_back(code);
        // Creates the language's map even if no row follows.
        t.phrases[code];
    }
    if (t.languages.empty()) {
        problems.push_back(where + "the header names no language; every label shows its key");
        return t;
    }
    t.usable = true;
    std::map<std::string, size_t, std::less<>> seen;  // key -> row
    for (size_t r = 1; r < lines.size(); ++r) {
        if (lines[r].empty()) continue;
        // A label's text goes to the screen and the log: bytes that are not UTF-8 never do.
        if (!engine::isValidUtf8(lines[r])) {
            problems.push_back(where + "row " + std::to_string(r + 1) + " is not UTF-8; it is left out");
            continue;
        }
        std::vector<std::string_view> cells = SplitTableLine(lines[r]);
        std::string key = TableCellValue(cells[0]);
        if (key.empty()) {
            problems.push_back(where + RowName(r, "") + " has no key; it is left out");
            continue;
        }
        if (auto it = seen.find(key); it != seen.end()) {
            problems.push_back(where + RowName(r, key) + " repeats the key of row " + std::to_string(it->second + 1) +
                               "; the first is kept");
            continue;
        }
        // Recorded before the cell count is checked, so a short row claims its key too and a later
        // full one is dropped as a repeat.
        seen.emplace(key, r);
        if (cells.size() != header.size())
            problems.push_back(where + RowName(r, key) + " has " + std::to_string(cells.size()) +
                               " cells, the header " + std::to_string(header.size()) +
                               (cells.size() < header.size() ? "; the languages it lacks show the key"
                                                             : "; the cells past the header are left out"));
        for (size_t i = 1; i < header.size(); ++i) {
            if (column[i - 1] < 0) continue;
            TablePhrases& p = t.phrases[t.languages[static_cast<size_t>(column[i - 1])]];
            // With three languages, the row k,A stores A, k, k. A cell that is present but empty
            // stores empty text, not the key.
            p.emplace(key, i < cells.size() ? TableCellValue(cells[i]) : key);
        }
    }
    return t;
}
