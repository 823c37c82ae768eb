/*
 * Turns event logs into matches, gathers matches into cells and writes the cells as a CSV table or
 * as SVG plots. A level list such as parseLevels returns sets both the order of the cells in
 * gather and the x positions in the plots. Each plot stacks one panel a model: a single Frame maps
 * level indices and values to picture coordinates, and its offset is moved down before each panel
 * is drawn. SVG paints later elements over earlier ones, so the order of the drawing calls
 * matters. The table, the in-band check and the shading all take their limits from bandOf.
 */
#include "BalanceStats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/resources/Json.h"

namespace balance {
namespace {

// gather compares these strings exactly with the side of each match. Their order is also the order
// of the cells within a level.
const char* const kSides[] = {"child", "snake"};
const char* const kGroups[] = {"a", "b"};

// Output longer than 63 characters is cut by snprintf, which still ends the buffer with a null.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// One panel of a plot: levels along x, a value along y; panels stack downwards.
struct Frame {
    // The right margin is the wide one because the legends stand in it. These defaults leave a
    // plot area 750 wide and 330 high.
    double width = 1000, height = 420, left = 60, right = 190, top = 40, bottom = 50;
    double offset = 0;  ///< where the panel starts down the picture
    size_t count = 1;
    double yMax = 1;
    // A lone level sits in the middle, which also avoids a division by zero. Four levels land at
    // 60, 310, 560 and 810.
    double x(size_t i) const {
        const double span = width - left - right;
        return left + (count <= 1 ? span / 2 : span * static_cast<double>(i) / static_cast<double>(count - 1));
    }
    // Picture coordinates grow downwards, so the value is flipped: in the first panel 0 lands at
    // 370 and yMax at 40. yMax must not be 0.
    double y(double v) const { return offset + top + (height - top - bottom) * (1.0 - v / yMax); }
};

const char* colourOf(std::string_view side) { return side == "child" ? "#2f6fd0" : "#2e9b4f"; }

// Opens the svg element; the writers close it after their last panel. The height covers all
// panels, so three of them make 1260.
void header(std::ostream& out, const Frame& f, size_t panels) {
    const double h = f.height * static_cast<double>(panels);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << f.width << "\" height=\"" << h << "\" viewBox=\"0 0 "
        << f.width << " " << h << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
}

void title(std::ostream& out, const Frame& f, const std::string& text) {
    out << "<text x=\"" << f.left << "\" y=\"" << f.offset + 22 << "\" font-size=\"15\">" << text << "</text>\n";
}

// yStep is in the unit of the plotted value, and only the label is scaled for "%". Four steps of
// 0.25 give five grid lines, labelled 0% to 100%.
void axes(std::ostream& out, const Frame& f, const std::vector<int>& levels, int ySteps, const std::string& unit,
          double yStep) {
    for (int s = 0; s <= ySteps; ++s) {
        const double v = yStep * s;
        out << "<line x1=\"" << f.left << "\" x2=\"" << f.width - f.right << "\" y1=\"" << fixed(f.y(v), 1)
            << "\" y2=\"" << fixed(f.y(v), 1) << "\" stroke=\"#ddd\"/>\n"
            << "<text x=\"" << f.left - 6 << "\" y=\"" << fixed(f.y(v) + 4, 1) << "\" text-anchor=\"end\">"
            << (unit == "%" ? fixed(v * 100, 0) : fixed(v, 0)) << unit << "</text>\n";
    }
    const double base = f.offset + f.height - f.bottom;
    // A label shows the level's number but stands at its index, so -10 appears between 10 and 11
    // when the list has it there.
    for (size_t i = 0; i < levels.size(); ++i) {
        // Every level labelled when they fit; otherwise every fifth and the extra level.
        if (levels.size() > 20 && levels[i] % 5 != 0 && levels[i] != 1 && levels[i] != -10) continue;
        out << "<text x=\"" << fixed(f.x(i), 1) << "\" y=\"" << base + 18 << "\" text-anchor=\"middle\">" << levels[i]
            << "</text>\n";
    }
    out << "<text x=\"" << (f.left + f.width - f.right) / 2 << "\" y=\"" << f.offset + f.height - 12
        << "\" text-anchor=\"middle\">level</text>\n";
}

using Series = std::map<std::pair<std::string, std::string>, std::vector<std::pair<size_t, double>>>;

// Collects one model's points by side and group, each as an index into levels and a value. The
// points keep the order of the cells, and lines needs the indices to rise; cells from gather with
// the same level list fulfil that.
Series seriesOf(const std::vector<Cell>& cells, const std::vector<int>& levels, const std::string& model,
                double (*value)(const Cell&)) {
    Series s;
    for (const Cell& c : cells) {
        auto at = std::find(levels.begin(), levels.end(), c.level);
        // A cell without runs has a win rate of 0, which would look like a real result if it were
        // plotted.
        if (c.model != model || at == levels.end() || c.runs == 0) continue;
        s[{c.side, c.group}].push_back({static_cast<size_t>(at - levels.begin()), value(c)});
    }
    return s;
}

// The map sorts by side and then group, so the legend rows come in the same order in each panel.
void lines(std::ostream& out, const Frame& f, const Series& series) {
    int legend = 0;
    for (const auto& [key, points] : series) {
        const auto& [side, group] = key;
        // A level the side does not play (no choice offered) breaks its line.
        std::string path;
        size_t prev = 0;
        for (const auto& [i, v] : points) {
            // A gap in the indices starts a new subpath: points at 0, 1 and 3 give M, L and M, so
            // nothing joins 1 to 3.
            path += (path.empty() || i != prev + 1 ? " M" : " L") + fixed(f.x(i), 1) + "," + fixed(f.y(v), 1);
            prev = i;
        }
        const char* dash = group == "a" ? "" : " stroke-dasharray=\"6 4\"";
        out << "<path d=\"" << path << "\" fill=\"none\" stroke=\"" << colourOf(side) << "\" stroke-width=\"2\"" << dash
            << "/>\n";
        // The dots keep a level visible when both its neighbours are absent, as a subpath of a
        // single point draws no line.
        for (const auto& [i, v] : points)
            out << "<circle cx=\"" << fixed(f.x(i), 1) << "\" cy=\"" << fixed(f.y(v), 1) << "\" r=\"2.5\" fill=\""
                << colourOf(side) << "\"/>\n";
        const double ly = f.offset + f.top + 16 + 20 * legend++;
        const double lx = f.width - f.right + 16;
        out << "<line x1=\"" << lx << "\" x2=\"" << lx + 28 << "\" y1=\"" << ly << "\" y2=\"" << ly << "\" stroke=\""
            << colourOf(side) << "\" stroke-width=\"2\"" << dash << "/>\n"
            << "<text x=\"" << lx + 34 << "\" y=\"" << ly + 4 << "\">" << side << ", group " << group << "</text>\n";
    }
}

// The models of the cells, in the order they first come.
std::vector<std::string> modelsOf(const std::vector<Cell>& cells) {
    // The order found here becomes the order of the panels from top to bottom.
    std::vector<std::string> models;
    for (const Cell& c : cells)
        if (std::find(models.begin(), models.end(), c.model) == models.end()) models.push_back(c.model);
    return models;
}

// The side's band over the mid-game levels, shaded, and the tutorials' band where they are shown.
void bands(std::ostream& out, const Frame& f, const std::vector<int>& levels) {
    int row = 0;
    for (const char* side : kSides) {
        // Level 3 stands for any level that is no tutorial: bandOf uses the level only to tell the
        // tutorials apart.
        const Band b = bandOf(3, side);
        const double ly = f.offset + f.height - f.bottom - 60 + 20 * row++;
        out << "<rect x=\"" << f.width - f.right + 16 << "\" y=\"" << ly - 7 << "\" width=\"28\" height=\"12\" fill=\""
            << colourOf(side) << "\" fill-opacity=\"0.25\"/>\n"
            << "<text x=\"" << f.width - f.right + 50 << "\" y=\"" << ly + 4 << "\">" << side << " band "
            << fixed(b.low * 100, 0) << "-" << fixed(b.high * 100, 0) << " %</text>\n";
        // The rectangle starts at the high end of the band, which is the upper edge. For the child
        // in the first panel it runs from 122.5 to 221.5, a height of 99.
        out << "<rect x=\"" << f.left << "\" y=\"" << fixed(f.y(b.high), 1) << "\" width=\""
            << f.width - f.left - f.right << "\" height=\"" << fixed(f.y(b.low) - f.y(b.high), 1) << "\" fill=\""
            << colourOf(side) << "\" fill-opacity=\"0.10\"/>\n";
    }
    // The side passed here makes no difference, since both sides share the tutorials' band.
    const Band easy = bandOf(1, "child");
    bool any = false;
    // Half the distance between two levels, so the shading of neighbouring tutorials meets without
    // a gap. A lone level has no neighbour to measure and takes 20.
    const double half = levels.size() > 1 ? (f.x(1) - f.x(0)) / 2 : 20;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!isTutorial(levels[i])) continue;
        any = true;
        out << "<rect x=\"" << fixed(f.x(i) - half, 1) << "\" y=\"" << fixed(f.y(easy.high), 1) << "\" width=\""
            << fixed(2 * half, 1) << "\" height=\"" << fixed(f.y(easy.low) - f.y(easy.high), 1)
            << "\" fill=\"#e0a020\" fill-opacity=\"0.25\"/>\n";
    }
    if (!any) return;
    // row has counted both sides by now, so this entry goes below theirs.
    const double ly = f.offset + f.height - f.bottom - 60 + 20 * row;
    out << "<rect x=\"" << f.width - f.right + 16 << "\" y=\"" << ly - 7
        << "\" width=\"28\" height=\"12\" fill=\"#e0a020\" fill-opacity=\"0.25\"/>\n"
        << "<text x=\"" << f.width - f.right + 50 << "\" y=\"" << ly + 4 << "\">tutorials " << fixed(easy.low * 100, 0)
        << "-" << fixed(easy.high * 100, 0) << " %</text>\n";
}

}  // namespace

bool isTutorial(int level) { return level == 1 || level == 2 || level == -10; }

Band bandOf(int level, std::string_view side) {
    // This test must come first, or a tutorial would get the band of its side.
    if (isTutorial(level)) return {0.75, 0.95};
    return side == "child" ? Band{0.45, 0.75} : Band{0.35, 0.65};
}

bool inBand(const Cell& c) {
    const Band b = bandOf(c.level, c.side);
    // Both ends belong to the band. A cell without runs has a rate of 0 and so is out of it.
    return c.winRate() >= b.low && c.winRate() <= b.high;
}

double Cell::standardError() const {
    if (runs == 0) return 0;
    const double p = winRate();
    // 50 wins in 100 runs give sqrt(0.25 / 100) = 0.05. When all or none are won the result is 0,
    // however few the runs.
    return std::sqrt(p * (1 - p) / runs);
}

std::optional<Match> matchFromLog(std::string_view log, std::string_view group) {
    std::optional<double> start;
    std::istringstream in{std::string(log)};
    for (std::string line; std::getline(in, line);) {
        // Only lines that open with a brace are parsed, so other text may stand between the
        // events.
        if (line.empty() || line[0] != '{') continue;
        // With exceptions turned off, a malformed line gives a value that is no object, and the
        // next test skips it.
        const engine::Json e = engine::Json::parse(line, nullptr, false);
        if (!e.is_object() || !e.contains("type")) continue;
        // Later starts are ignored, so the length counts from the first one.
        if (e["type"] == "match" && e.value("op", "") == "start" && !start) start = e.value("t", 0.0);
        if (e["type"] != "result") continue;
        Match m;
        m.level = e.value("level", 0);
        m.side = e.value("side", "");
        m.group = group;
        m.win = e.value("outcome", "") == "win";
        // A result with no start before it gets a length of 0. The model keeps its default here,
        // and the caller sets it, as play does.
        m.seconds = start ? e.value("t", 0.0) - *start : 0.0;
        return m;
    }
    return std::nullopt;
}

std::optional<std::vector<int>> parseLevels(std::string_view text) {
    auto number = [](std::string_view s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // from_chars stops at the first character it can't use, so the end is compared too: "3x"
        // is refused.
        return ec == std::errc() && p == s.data() + s.size() && !s.empty();
    };
    int from = 0, to = 0;
    // The search skips the first character so that a leading minus belongs to the number. "-10" is
    // thus read whole and then refused for being below 1.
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
        // The extra level comes only when the range goes on past 10: "8-12" gives 8, 9, 10, -10,
        // 11, 12, while "8-10" ends with 10.
        if (l == 10 && to > 10) levels.push_back(-10);
    }
    return levels;
}

std::vector<Cell> gather(const std::vector<Match>& matches, const std::vector<int>& levelOrder,
                         const std::vector<std::string>& models) {
    // Each combination scans all matches, and a match whose model, level, side or group is not
    // listed is left out silently.
    std::vector<Cell> cells;
    for (const std::string& model : models)
        for (int level : levelOrder)
            for (const char* side : kSides)
                for (const char* group : kGroups) {
                    Cell c;
                    c.model = model;
                    c.level = level;
                    c.side = side;
                    c.group = group;
                    std::vector<double> seconds;
                    for (const Match& m : matches) {
                        if (m.model != model || m.level != level || m.side != side || m.group != group) continue;
                        ++c.runs;
                        c.wins += m.win ? 1 : 0;
                        seconds.push_back(m.seconds);
                    }
                    // Combinations nobody played yield no cell, which also keeps the mean and the
                    // median below from working on an empty list.
                    if (c.runs == 0) continue;
                    double sum = 0;
                    for (double v : seconds) sum += v;
                    c.meanSeconds = sum / c.runs;
                    std::sort(seconds.begin(), seconds.end());
                    const size_t n = seconds.size();
                    // This relies on the sort above. Of four lengths it takes the mean of the
                    // second and third.
                    c.medianSeconds = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
                    cells.push_back(std::move(c));
                }
    return cells;
}

void writeCsv(const std::vector<Cell>& cells, std::ostream& out, long long seed) {
    out << "model,level,side,group,runs,wins,win_rate,win_rate_se,band_low,band_high,in_band,mean_seconds,median_"
           "seconds,seed\n";
    for (const Cell& c : cells) {
        // The limits go into each row, so the table can be read without knowing which levels are
        // tutorials.
        const Band b = bandOf(c.level, c.side);
        out << c.model << ',' << c.level << ',' << c.side << ',' << c.group << ',' << c.runs << ',' << c.wins << ','
            << fixed(c.winRate(), 3) << ',' << fixed(c.standardError(), 3) << ',' << fixed(b.low, 2) << ','
            << fixed(b.high, 2) << ',' << (inBand(c) ? "yes" : "no") << ',' << fixed(c.meanSeconds, 2) << ','
            << fixed(c.medianSeconds, 2) << ',' << seed << '\n';
    }
}

void writeWinRateSvg(const std::vector<Cell>& cells, const std::vector<int>& levels, std::ostream& out,
                     long long seed) {
    const auto models = modelsOf(cells);
    Frame f;
    f.count = levels.size();
    f.yMax = 1.0;
    // At least one panel's height is kept, so an empty list of cells still gives a picture with a
    // size.
    header(out, f, std::max<size_t>(1, models.size()));
    for (size_t m = 0; m < models.size(); ++m) {
        f.offset = f.height * static_cast<double>(m);
        title(out, f,
              "Win rate per level played by " + models[m] + " (seed " + std::to_string(seed) +
                  "; shaded: the band aimed at)");
        // The bands are drawn first so that the grid and the lines stay visible on top of them.
        bands(out, f, levels);
        axes(out, f, levels, 4, "%", 0.25);
        lines(out, f, seriesOf(cells, levels, models[m], [](const Cell& c) { return c.winRate(); }));
    }
    out << "</svg>\n";
}

void writeLengthSvg(const std::vector<Cell>& cells, const std::vector<int>& levels, std::ostream& out, long long seed) {
    const auto models = modelsOf(cells);
    Frame f;
    f.count = levels.size();
    double longest = 10;
    // The longest mean over all models sets one scale, so the panels can be compared by eye.
    for (const Cell& c : cells) longest = std::max(longest, c.meanSeconds);
    // Goes up to the next ten above the longest mean: 37.2 gives 40, and exactly 40 gives 50. The
    // starting value of 10 makes 20 the smallest scale.
    f.yMax = 10.0 * static_cast<int>(longest / 10.0 + 1.0);
    header(out, f, std::max<size_t>(1, models.size()));
    for (size_t m = 0; m < models.size(); ++m) {
        f.offset = f.height * static_cast<double>(m);
        title(out, f,
              "Mean match length per level played by " + models[m] + ", in seconds of play (seed " +
                  std::to_string(seed) + ")");
        // One grid line for every ten seconds, with the last at yMax.
        axes(out, f, levels, static_cast<int>(f.yMax / 10.0), "s", 10.0);
        lines(out, f, seriesOf(cells, levels, models[m], [](const Cell& c) { return c.meanSeconds; }));
    }
    out << "</svg>\n";
}

}  // namespace balance
