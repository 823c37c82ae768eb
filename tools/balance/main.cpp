// balance: self-plays N matches of each level, side and A/B group for each model of the player,
// in parallel processes of the game beside it, and writes the table and plots of win rates and
// match lengths, and the cells out of their band with the lever to move.
//   balance --levels 1-37 --runs 20 --out build/balance [--player MODEL[,MODEL...]] [--seed S] [--jobs J]
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "BalanceStats.h"
#include "MatchRunner.h"

namespace fs = std::filesystem;

namespace {

int usage(const std::string& why) {
    std::cerr << "balance: " << why << "\n"
              << "usage: balance --levels A-B --runs N --out DIR [--player MODEL[,MODEL...]] [--seed S] [--jobs J]\n"
              << "  MODEL: brain (the computer brain, default), hider or dodger (a snake), person (a child)\n";
    return 2;
}

bool wholeNumber(const std::string& text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    std::string levelsText, outText, modelsText = "brain";
    long long runs = 0, seed = 1, jobs = balance::coresToUse();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage(a + " needs a value");
        const std::string v = argv[++i];
        if (a == "--levels") {
            levelsText = v;
        } else if (a == "--runs") {
            if (!wholeNumber(v, runs)) runs = 0;
        } else if (a == "--out") {
            outText = v;
        } else if (a == "--jobs") {
            if (!wholeNumber(v, jobs)) jobs = 0;
        } else if (a == "--player") {
            modelsText = v;
        } else if (a == "--seed") {
            if (!wholeNumber(v, seed) || seed < 0 || seed > 1000000000LL) return usage("--seed expects 0 to 10^9");
        } else {
            return usage("unknown option '" + a + "'");
        }
    }
    auto levels = balance::parseLevels(levelsText);
    if (!levels) return usage("--levels expects A-B with 1 <= A <= B, got '" + levelsText + "'");
    if (runs < 1 || runs > 100000) return usage("--runs expects a number of matches of at least 1");
    if (jobs < 1 || jobs > 256) return usage("--jobs expects 1 to 256 processes");
    const auto models = balance::parseModels(modelsText);
    if (!models) return usage("--player expects models from brain, hider, dodger, person, got '" + modelsText + "'");
    if (outText.empty()) return usage("--out needs a folder");
    const fs::path out(outText);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return usage("cannot make " + outText + ": " + ec.message());
    balance::RunOptions options;
    options.game = (balance::programDir() / "snakehide").string();
    if (::access(options.game.c_str(), X_OK) != 0) return usage("no game beside balance: " + options.game);
    options.seed = seed;
    options.jobs = static_cast<long>(jobs);
    options.progress = ::isatty(STDERR_FILENO);

    std::string named;
    for (const std::string& m : *models) named += (named.empty() ? "" : ",") + m;
    std::cout << "balance: " << named << " over levels " << levelsText << ", " << runs << " runs a cell, seed " << seed
              << ", " << jobs << " processes\n"
              << std::flush;
    const auto result = balance::play(balance::jobsFor(*levels, *models, static_cast<int>(runs)), options);

    const auto cells = balance::gather(result.matches, *levels, *models);
    std::ofstream csv(out / "balance.csv");
    balance::writeCsv(cells, csv, seed);
    std::ofstream win(out / "winrates.svg");
    balance::writeWinRateSvg(cells, *levels, win, seed);
    std::ofstream len(out / "lengths.svg");
    balance::writeLengthSvg(cells, *levels, len, seed);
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
              << (out / "winrates.svg").string() << ", " << (out / "lengths.svg").string() << "\n";
    if (result.lost > 0) std::cerr << "balance: " << result.lost << " match(es) ended without a result\n";
    return result.lost > 0 ? 1 : 0;
}
