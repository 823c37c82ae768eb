// balance: self-plays N matches of each level, side and A/B group for each model of the player,
// in parallel processes of the game beside it, and writes the table and plots of win rates and
// match lengths, and the cells out of their band with the lever to move.
//   balance --levels 1-37 --runs 20 --out build/balance [--player MODEL[,MODEL...]] [--seed S] [--jobs J]
//   balance --tune LEVEL --out DIR [--runs N] [--player ...] [--seed S] [--jobs J] [--budget B]
//           [--sources content/levels] [--resources content/resources]
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "BalanceStats.h"
#include "Levers.h"
#include "MatchRunner.h"
#include "Tune.h"
#include "engine/resources/FilePlace.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: balance --levels A-B --runs N --out DIR [--player MODEL[,MODEL...]] [--seed S] [--jobs J]\n"
    "       balance --tune LEVEL --out DIR [--runs N] [--player MODEL[,MODEL...]] [--seed S] [--jobs J]\n"
    "               [--budget CANDIDATES] [--sources DIR] [--resources DIR]\n"
    "  MODEL: brain (the computer brain), hider or dodger (a snake), person (a child); a report\n"
    "  plays brain by default, a tuning all four\n";

// Returns the exit code, so that main can end with `return usage(...)`. Code 2 means a refused
// command line; 1 is kept for a tuning that could not measure or for lost matches.
int usage(const std::string& why) {
    std::cerr << "balance: " << why << "\n" << kUsage;
    return 2;
}

// The whole text must be a number, but `out` is written even on failure: "12x" returns false and
// leaves 12. Empty text needs its own test, since there the end is reached at once. A number too
// large is clamped by strtoll and still returns true, so the caller must check the range.
bool wholeNumber(const std::string& text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

// The cells out of their band, each with the lever the tuner would move first.
void writeOutOfBand(const std::vector<balance::Cell>& cells, const std::filesystem::path& sources, std::ostream& out) {
    for (const balance::Cell& c : cells) {
        if (balance::inBand(c)) continue;
        const balance::Band b = balance::bandOf(c.level, c.side);
        const bool up = c.winRate() < b.low;
        const std::string name = c.level == -10 ? "level-10.json" : "level" + std::to_string(c.level) + ".json";
        std::ifstream in(sources / name);
        // A source that cannot be opened counts as an empty object, so the cell is still listed.
        const engine::Json source = in ? engine::Json::parse(in, nullptr, false) : engine::Json::object();
        // A cell whose other group does not need the same move asks for its group's own lever.
        bool sameMove = false;
        for (const balance::Cell& o : cells)
            if (o.model == c.model && o.level == c.level && o.side == c.side && o.group != c.group)
                sameMove = !balance::inBand(o) && (o.winRate() < b.low) == up;
        const balance::Lever* lever =
            balance::leverFor(source.is_object() ? source : engine::Json::object(), c.side, c.group, up, !sameMove);
        // Adding 0.5 before the cast rounds to the nearest percent, which works because rates are
        // not negative: 0.667 becomes 67.
        out << c.model << ", level " << c.level << ", " << c.side << ", group " << c.group << ": "
            << static_cast<int>(c.winRate() * 100 + 0.5) << " % (band " << static_cast<int>(b.low * 100 + 0.5) << "-"
            << static_cast<int>(b.high * 100 + 0.5) << " %): ";
        // The lever's sign tells which way it moves the win rate: for a rate that is too high, a
        // lever of negative sign is raised.
        if (lever)
            out << (up == (lever->sign > 0) ? "raise " : "lower ") << lever->section << "." << lever->key << " ("
                << lever->words << ")\n";
        else
            out << "no lever left: the room (hiding spots, toilets) or the group's rules\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string levelsText, outText, modelsText;
    // Numbers are read as long long and checked before they are narrowed to int or long. Zero in
    // `tuneLevel` means that no tuning was asked for, and zero in `runs` that no count was given.
    long long runs = 0, seed = 1, jobs = balance::coresToUse(), tuneLevel = 0, budget = 16;
    std::filesystem::path sources = "content/levels", resources = "content/resources";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Handled before the test for a value, because help is the only option that stands alone;
        // all others take the argument after them.
        if (a == "--help" || a == "-h") {
            std::cout << "Self-plays the levels' matches of each side and A/B group for each model of the player\n"
                         "and writes balance.csv, winrates.svg, lengths.svg and out-of-band.txt into DIR; or\n"
                         "proposes values for one level's balance levers as a patch of its source.\n"
                      << kUsage;
            return 0;
        }
        if (i + 1 >= argc) return usage(a + " needs a value");
        const std::string v = argv[++i];
        if (a == "--levels") {
            levelsText = v;
        } else if (a == "--runs") {
            if (!wholeNumber(v, runs)) runs = 0;
        } else if (a == "--out") {
            outText = v;
        } else if (a == "--jobs") {
            // A half-read "8x" would leave 8 in `jobs`; zero makes the range check below refuse
            // it.
            if (!wholeNumber(v, jobs)) jobs = 0;
        } else if (a == "--player") {
            modelsText = v;
        } else if (a == "--tune") {
            // Negative numbers pass, for the level -10. Zero is refused because it stands for a
            // plain report.
            if (!wholeNumber(v, tuneLevel) || tuneLevel == 0) return usage("--tune expects a level number");
        } else if (a == "--budget") {
            if (!wholeNumber(v, budget) || budget < 0 || budget > 1000) return usage("--budget expects 0 to 1000");
        } else if (a == "--sources") {
            sources = v;
        } else if (a == "--resources") {
            resources = v;
        } else if (a == "--seed") {
            if (!wholeNumber(v, seed) || seed < 0 || seed > 1000000000LL) return usage("--seed expects 0 to 10^9");
        } else {
            return usage("unknown option '" + a + "'");
        }
    }
    // Defaults are filled in only after all arguments are read, so --tune may come before or after
    // the options it affects.
    if (modelsText.empty()) modelsText = tuneLevel ? "brain,hider,dodger,person" : "brain";
    if (tuneLevel && runs == 0) runs = 30;
    if (tuneLevel && levelsText.empty()) levelsText = tuneLevel == -10 ? "10-11" : std::to_string(tuneLevel);
    auto levels = balance::parseLevels(levelsText);
    if (!levels) return usage("--levels expects A-B with 1 <= A <= B, got '" + levelsText + "'");
    // A report has no default for the runs: without --runs the count is still 0 and stops here.
    if (runs < 1 || runs > 100000) return usage("--runs expects a number of matches of at least 1");
    if (jobs < 1 || jobs > 256) return usage("--jobs expects 1 to 256 processes");
    const auto models = balance::parseModels(modelsText);
    if (!models) return usage("--player expects models from brain, hider, dodger, person, got '" + modelsText + "'");
    if (outText.empty()) return usage("--out needs a folder");
    // The tables never land among the game's content beside the binaries, nor through a file
    // of the folder that is a link to one of the content's.
    const std::string content = balance::programDir().string();
    // Tested before the folder is made, so that a refused path leaves nothing behind.
    if (engine::IsInsideFolder(outText, content))
        return usage("cannot write into " + outText + ": it lies inside the content folder " + content);
    // This list must name what is written further down, and the patch name must match the one
    // tune() builds: a file left out would escape the link check.
    const std::vector<std::string> written =
        tuneLevel ? std::vector<std::string>{"level" + std::to_string(tuneLevel) + ".patch"}
                  : std::vector<std::string>{"balance.csv", "winrates.svg", "lengths.svg", "out-of-band.txt"};
    for (const std::string& name : written) {
        const std::string file = (fs::path(outText) / name).string();
        if (engine::LandsInFolder(file, content))
            return usage("cannot write " + file + ": it lies inside the content folder " + content);
    }
    const fs::path out(outText);
    std::error_code ec;
    // A folder that is already there is no error, and earlier results in it are replaced.
    fs::create_directories(out, ec);
    if (ec) return usage("cannot make " + outText + ": " + ec.message());
    balance::RunOptions options;
    options.game = (balance::programDir() / "snakehide").string();
    // Checked once here, before a match is started. A tuning needs the binary too, since its
    // workshop links or copies it.
    if (::access(options.game.c_str(), X_OK) != 0) return usage("no game beside balance: " + options.game);
    options.seed = seed;
    options.jobs = static_cast<long>(jobs);
    // The bar is drawn only on a terminal, so a redirected error stream gets none. A tuning builds
    // its own RunOptions and shows no bar.
    options.progress = ::isatty(STDERR_FILENO);
    if (tuneLevel) {
        balance::TuneOptions t;
        // The limits checked above (100000 runs, 1000 candidates) fit an int.
        t.level = static_cast<int>(tuneLevel);
        t.runs = static_cast<int>(runs);
        t.models = *models;
        t.seed = seed;
        t.jobs = options.jobs;
        t.budget = static_cast<int>(budget);
        t.sources = sources;
        t.resources = resources;
        t.out = out;
        // A tuning ends here with its own exit code and writes none of the tables below.
        return balance::tune(t, std::cout);
    }

    std::string named;
    for (const std::string& m : *models) named += (named.empty() ? "" : ",") + m;
    std::cout << "balance: " << named << " over levels " << levelsText << ", " << runs << " runs a cell, seed " << seed
              << ", " << jobs << " processes\n"
              << std::flush;
    const auto result = balance::play(balance::jobsFor(*levels, *models, static_cast<int>(runs)), options);

    // Cells come from the matches that play() kept; lost ones show only in the count at the end.
    const auto cells = balance::gather(result.matches, *levels, *models);
    std::ofstream csv(out / "balance.csv");
    balance::writeCsv(cells, csv, seed);
    std::ofstream win(out / "winrates.svg");
    balance::writeWinRateSvg(cells, *levels, win, seed);
    std::ofstream len(out / "lengths.svg");
    balance::writeLengthSvg(cells, *levels, len, seed);
    std::ofstream outliers(out / "out-of-band.txt");
    // Reads the level sources again to choose a lever, so --sources matters to a report too.
    writeOutOfBand(cells, sources, outliers);
    // Counts each model on its own, since the same level can be in band for one and out for
    // another.
    for (const std::string& m : *models) {
        int in = 0, all = 0;
        for (const auto& c : cells)
            if (c.model == m) {
                ++all;
                in += balance::inBand(c) ? 1 : 0;
            }
        std::cout << "balance: " << m << ": " << in << " of " << all << " level/side/group cells in their band\n";
    }
    std::cout << "balance: " << result.matches.size() << " matches; " << (out / "balance.csv").string() << ", "
              << (out / "winrates.svg").string() << ", " << (out / "lengths.svg").string() << ", "
              << (out / "out-of-band.txt").string() << "\n";
    if (result.lost > 0) std::cerr << "balance: " << result.lost << " match(es) ended without a result\n";
    // Lost matches do not hold back the tables, which are written by now; code 1 tells a calling
    // script that they rest on fewer matches than asked for.
    return result.lost > 0 ? 1 : 0;
}
