/*
 * Turns the logs of computer-played matches into figures per level, as a CSV table and two SVG
 * charts. Each log's text gives at most one Match; gather sorts the matches into Cells by level,
 * side and group, and the writers print those Cells. The list of levels sets both the order of the
 * Cells and the places along the x axis, so gather and the chart writers should get the same list.
 * Nothing is kept between calls, and the writers send their text straight to the given stream.
 */
#include "BalanceStats.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/resources/Json.h"

namespace balance {
namespace {

// Matches are compared with these exact words and with the group names below; a match with another
// side or group ends up in no Cell.
const char* const kSides[] = {"child", "snake"};
const char* const kGroups[] = {"a", "b"};

// Formats with a set number of decimals and rounds: fixed(0.4567, 3) gives "0.457".
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The plots' frame: levels along x, a value along y.
struct Frame {
    // The margins leave a plot area 750 wide and 330 high; the wide one on the right holds the
    // legend.
    double width = 1000, height = 420, left = 60, right = 190, top = 40, bottom = 50;
    size_t count = 1;
    double yMax = 1;
    // Spreads the levels evenly by index, not by number: five levels stand at 60, 247.5, 435,
    // 622.5 and 810. A single level goes to the middle, 435, which also avoids dividing by zero.
    double x(size_t i) const {
        const double span = width - left - right;
        return left + (count <= 1 ? span / 2 : span * static_cast<double>(i) / static_cast<double>(count - 1));
    }
    // SVG counts y downwards, so the value is turned over: 0 lies at 370, half of yMax at 205 and
    // yMax at 40. yMax must not be zero.
    double y(double v) const { return top + (height - top - bottom) * (1.0 - v / yMax); }
};

const char* colourOf(std::string_view side) { return side == "child" ? "#2f6fd0" : "#2e9b4f"; }

// Opens the svg element and leaves it open; the caller writes the closing tag. The title goes in
// unescaped, so it must not contain characters special to XML.
void header(std::ostream& out, const Frame& f, const std::string& title) {
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << f.width << "\" height=\"" << f.height
        << "\" viewBox=\"0 0 " << f.width << " " << f.height << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << f.left << "\" y=\"22\" font-size=\"15\">" << title << "</text>\n";
}

// Draws a grid line for each step from 0 to ySteps. ySteps times yStep should equal f.yMax, or the
// top line misses the top of the plot. With the unit "%" the values are fractions, and 0.25 is
// labelled 25%.
void axes(std::ostream& out, const Frame& f, const std::vector<int>& levels, int ySteps, const std::string& unit,
          double yStep) {
    for (int s = 0; s <= ySteps; ++s) {
        const double v = yStep * s;
        out << "<line x1=\"" << f.left << "\" x2=\"" << f.width - f.right << "\" y1=\"" << fixed(f.y(v), 1)
            << "\" y2=\"" << fixed(f.y(v), 1) << "\" stroke=\"#ddd\"/>\n"
            << "<text x=\"" << f.left - 6 << "\" y=\"" << fixed(f.y(v) + 4, 1) << "\" text-anchor=\"end\">"
            << (unit == "%" ? fixed(v * 100, 0) : fixed(v, 0)) << unit << "</text>\n";
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        // Every level labelled when they fit; otherwise every fifth and the extra level.
        if (levels.size() > 20 && levels[i] % 5 != 0 && levels[i] != 1 && levels[i] != -10) continue;
        // Placed by index, so a level without a label still keeps its room on the axis.
        out << "<text x=\"" << fixed(f.x(i), 1) << "\" y=\"" << f.height - f.bottom + 18 << "\" text-anchor=\"middle\">"
            << levels[i] << "</text>\n";
    }
    out << "<text x=\"" << (f.left + f.width - f.right) / 2 << "\" y=\"" << f.height - 12
        << "\" text-anchor=\"middle\">level</text>\n";
}

using Series = std::map<std::pair<std::string, std::string>, std::vector<std::pair<size_t, double>>>;

// Sorts the cells into one line of points per side and group, each point being a level's index and
// its value. Points keep the order of the cells, so these must come in level order, as gather
// returns them. Cells without runs, or for a level not in the list, are left out.
Series seriesOf(const std::vector<Cell>& cells, const std::vector<int>& levels, double (*value)(const Cell&)) {
    Series s;
    for (const Cell& c : cells) {
        auto at = std::find(levels.begin(), levels.end(), c.level);
        if (at == levels.end() || c.runs == 0) continue;
        s[{c.side, c.group}].push_back({static_cast<size_t>(at - levels.begin()), value(c)});
    }
    return s;
}

void lines(std::ostream& out, const Frame& f, const Series& series) {
    int legend = 0;
    for (const auto& [key, points] : series) {
        const auto& [side, group] = key;
        // A level the side does not play (no choice offered) breaks its line.
        std::string path;
        size_t prev = 0;
        for (const auto& [i, v] : points) {
            // Starts a new stretch (M) at the first point and after a gap, and otherwise draws on
            // (L). Indices 0, 1, 3 give M, L, M, so nothing is drawn across the missing 2.
            path += (path.empty() || i != prev + 1 ? " M" : " L") + fixed(f.x(i), 1) + "," + fixed(f.y(v), 1);
            prev = i;
        }
        const char* dash = group == "a" ? "" : " stroke-dasharray=\"6 4\"";
        out << "<path d=\"" << path << "\" fill=\"none\" stroke=\"" << colourOf(side) << "\" stroke-width=\"2\"" << dash
            << "/>\n";
        // The dots also show a point with gaps on both sides, for which the path alone would draw
        // nothing.
        for (const auto& [i, v] : points)
            out << "<circle cx=\"" << fixed(f.x(i), 1) << "\" cy=\"" << fixed(f.y(v), 1) << "\" r=\"2.5\" fill=\""
                << colourOf(side) << "\"/>\n";
        // Each series takes the next legend row, 20 lower: 56, 76 and so on. The map's order puts
        // child before snake and group a before b.
        const double ly = f.top + 16 + 20 * legend++;
        const double lx = f.width - f.right + 16;
        out << "<line x1=\"" << lx << "\" x2=\"" << lx + 28 << "\" y1=\"" << ly << "\" y2=\"" << ly << "\" stroke=\""
            << colourOf(side) << "\" stroke-width=\"2\"" << dash << "/>\n"
            << "<text x=\"" << lx + 34 << "\" y=\"" << ly + 4 << "\">" << side << ", group " << group << "</text>\n";
    }
}

}  // namespace

// The lowest and highest win rate aimed at, as fractions. Each side name other than "child" gets
// the second band.
Band bandOf(std::string_view side) { return side == "child" ? Band{0.45, 0.75} : Band{0.35, 0.65}; }

// Reads the log line by line and returns at its first result event, so later results are ignored.
// Without one there is no Match. The group is not in the log; the caller supplies it.
std::optional<Match> matchFromLog(std::string_view log, std::string_view group) {
    std::optional<double> start;
    std::istringstream in{std::string(log)};
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '{') continue;
        // With exceptions off, a broken or cut-off line parses to a value that is no object, and
        // the next check skips it.
        const engine::Json e = engine::Json::parse(line, nullptr, false);
        if (!e.is_object() || !e.contains("type")) continue;
        // Only the first start counts; a later one does not move the beginning of the match.
        if (e["type"] == "match" && e.value("op", "") == "start" && !start) start = e.value("t", 0.0);
        if (e["type"] != "result") continue;
        Match m;
        m.level = e.value("level", 0);
        m.side = e.value("side", "");
        m.group = group;
        m.win = e.value("outcome", "") == "win";
        // A start at 3.5 and a result at 48 give 44.5 seconds; with no start event the length is
        // 0.
        m.seconds = start ? e.value("t", 0.0) - *start : 0.0;
        return m;
    }
    return std::nullopt;
}

// Reads "7" or "8-12". Text that does not parse, a range that runs backwards and numbers outside 1
// to 100000 give nullopt.
std::optional<std::vector<int>> parseLevels(std::string_view text) {
    auto number = [](std::string_view s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole text has to be used up, so "12x" fails although it begins with a number.
        return ec == std::errc() && p == s.data() + s.size() && !s.empty();
    };
    int from = 0, to = 0;
    // The search skips the first character, so a leading minus is not taken for the dash of a
    // range: "-5" is read as one number and then refused for being below 1.
    const size_t dash = text.find('-', 1);
    if (dash == std::string_view::npos) {
        if (!number(text, from)) return std::nullopt;
        to = from;
    } else if (!number(text.substr(0, dash), from) || !number(text.substr(dash + 1), to)) {
        return std::nullopt;
    }
    if (from < 1 || to < from || to > 100000) return std::nullopt;
    std::vector<int> levels;
    for (int l = from; l <= to; ++l) {
        levels.push_back(l);
        // Level -10 is played between 10 and 11, so it is added only when the range holds 10 and
        // goes beyond: "8-12" gives 8, 9, 10, -10, 11, 12, while "1-10" goes without it.
        if (l == 10 && to > 10) levels.push_back(-10);
    }
    return levels;
}

// Returns the Cells by level in the given order, then child before snake, then group a before b.
// Matches of levels not in the list are dropped.
std::vector<Cell> gather(const std::vector<Match>& matches, const std::vector<int>& levelOrder) {
    std::vector<Cell> cells;
    for (int level : levelOrder)
        for (const char* side : kSides)
            for (const char* group : kGroups) {
                Cell c;
                c.level = level;
                c.side = side;
                c.group = group;
                std::vector<double> seconds;
                for (const Match& m : matches) {
                    if (m.level != level || m.side != side || m.group != group) continue;
                    ++c.runs;
                    c.wins += m.win ? 1 : 0;
                    seconds.push_back(m.seconds);
                }
                // A combination nobody played gets no Cell. This also protects the lines below,
                // where the mean divides by the runs and the median reads from a list that must
                // not be empty.
                if (c.runs == 0) continue;
                double sum = 0;
                for (double s : seconds) sum += s;
                c.meanSeconds = sum / c.runs;
                std::sort(seconds.begin(), seconds.end());
                const size_t n = seconds.size();
                // An odd count takes the middle value, an even one the mean of the middle two: 10,
                // 20, 40 and 90 give 30, while their mean is 40.
                c.medianSeconds = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
                cells.push_back(std::move(c));
            }
    return cells;
}

void writeCsv(const std::vector<Cell>& cells, std::ostream& out) {
    out << "level,side,group,runs,wins,win_rate,band_low,band_high,in_band,mean_seconds,median_seconds\n";
    for (const Cell& c : cells) {
        const Band b = bandOf(c.side);
        // Both ends belong to the band. The unrounded rate is compared, so 0.7504 is printed as
        // 0.750 and is still out of the child's band.
        const bool in = c.winRate() >= b.low && c.winRate() <= b.high;
        out << c.level << ',' << c.side << ',' << c.group << ',' << c.runs << ',' << c.wins << ','
            << fixed(c.winRate(), 3) << ',' << fixed(b.low, 2) << ',' << fixed(b.high, 2) << ',' << (in ? "yes" : "no")
            << ',' << fixed(c.meanSeconds, 2) << ',' << fixed(c.medianSeconds, 2) << '\n';
    }
}

void writeWinRateSvg(const std::vector<Cell>& cells, const std::vector<int>& levels, std::ostream& out) {
    Frame f;
    f.count = levels.size();
    f.yMax = 1.0;
    header(out, f, "Computer-played win rate per level (shaded: the band aimed at for each side)");
    int row = 0;
    for (const char* side : kSides) {
        const Band b = bandOf(side);
        // The band legend starts at 330 and takes a second row at 350, well below the line legend
        // at the top of the same margin.
        const double ly = f.height - f.bottom - 40 + 20 * row++;
        out << "<rect x=\"" << f.width - f.right + 16 << "\" y=\"" << ly - 7 << "\" width=\"28\" height=\"12\" fill=\""
            << colourOf(side) << "\" fill-opacity=\"0.25\"/>\n"
            << "<text x=\"" << f.width - f.right + 50 << "\" y=\"" << ly + 4 << "\">" << side << " band "
            << fixed(b.low * 100, 0) << "-" << fixed(b.high * 100, 0) << " %</text>\n";
        // Drawn before the grid and the lines, so the shading lies beneath them. The child's band
        // of 0.45 to 0.75 runs from y 122.5 to 221.5, a height of 99.
        out << "<rect x=\"" << f.left << "\" y=\"" << fixed(f.y(b.high), 1) << "\" width=\""
            << f.width - f.left - f.right << "\" height=\"" << fixed(f.y(b.low) - f.y(b.high), 1) << "\" fill=\""
            << colourOf(side) << "\" fill-opacity=\"0.10\"/>\n";
    }
    axes(out, f, levels, 4, "%", 0.25);
    lines(out, f, seriesOf(cells, levels, [](const Cell& c) { return c.winRate(); }));
    out << "</svg>\n";
}

void writeLengthSvg(const std::vector<Cell>& cells, const std::vector<int>& levels, std::ostream& out) {
    Frame f;
    f.count = levels.size();
    // Starting at 10 keeps the scale above zero even when there are no cells.
    double longest = 10;
    for (const Cell& c : cells) longest = std::max(longest, c.meanSeconds);
    // Goes up to the next multiple of 10 above the longest mean: 37.2 gives 40, and exactly 40
    // gives 50, so the highest point stays below the top edge.
    f.yMax = 10.0 * static_cast<int>(longest / 10.0 + 1.0);
    header(out, f, "Mean match length per level, in seconds of play");
    axes(out, f, levels, static_cast<int>(f.yMax / 10.0), "s", 10.0);
    lines(out, f, seriesOf(cells, levels, [](const Cell& c) { return c.meanSeconds; }));
    out << "</svg>\n";
}

}  // namespace balance
