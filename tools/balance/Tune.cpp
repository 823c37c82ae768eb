/*
 * Searches for better lever values by hill climbing over real matches. tune() bakes the untouched
 * level in a Workshop, plays it and keeps the result as `best`; candidates() then turns the cells
 * of `best` that are out of band into changed sources, which are baked and played in turn. The
 * first that is clearly nearer replaces `best`, and new candidates grow from it; a round without
 * one halves the steps. Bakes share one temporary folder, so measurements must run one after
 * another. Only the final `best` is compared with the original text and written out as a patch.
 */
#include "Tune.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "Levers.h"

// POSIX leaves this declaration to the program. The spawned tools get the caller's environment
// through it.
extern char** environ;

namespace fs = std::filesystem;

namespace balance {
namespace {

using engine::Json;

// A file that cannot be opened gives an empty string, which tune() checks for before using the
// text.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Runs a program to its end, its output to `output` (nothing: /dev/null); true on exit code 0,
// or on 1 when `oneIsFine` (diff's "the files differ").
bool runProgram(const std::vector<std::string>& args, const fs::path& output = {}, bool oneIsFine = false) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = output.empty() ? std::string("/dev/null") : output.string();
    // File actions run in the child, so the tuner's own output stays where it was. O_TRUNC matters
    // when `output` is a patch left by an earlier run: a shorter one must not keep the old tail.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must outlive the spawn; the array has to
    // end with a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn takes a path and does not search PATH, so the first argument must name the
    // program's file, as /usr/bin/diff does in tune().
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    // A child ended by a signal has no exit code and counts as a failure.
    if (::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return false;
    return WEXITSTATUS(status) == 0 || (oneIsFine && WEXITSTATUS(status) == 1);
}

// A folder that plays like the game's own but reads the content baked there: the game itself
// (linked, or copied), everything else beside it reached through links, and its own level
// bundle and rules table.
class Workshop {
public:
    bool open(const fs::path& programDir, const TuneOptions& o, std::string& why) {
        std::error_code tmp;
        // mkdtemp needs the six X at the end and writes the chosen name over them in place, so the
        // pattern is a string of our own.
        std::string pattern = (fs::temp_directory_path(tmp) / "sh-tune-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return fail(why, "cannot make a temporary folder");
        m_root = pattern;
        m_bin = m_root / "bin";
        m_src = m_root / "levels";
        m_scenes = m_root / "scenes";
        std::error_code ec;
        for (const fs::path& d : {m_bin, m_src, m_scenes, m_bin / "Resources"}) fs::create_directories(d, ec);
        for (const auto& e : fs::directory_iterator(programDir, ec)) {
            const std::string name = e.path().filename().string();
            // Resources is a real folder here, made above. Were it one link, the rules table that
            // bake() writes would land in the game's own folder.
            if (name == "ABundles" || name == "Resources") continue;
            if (name == "snakehide") {
                // A hard link cannot cross file systems, so a temporary folder on another one gets
                // a copy. The copy sets `ec` anew, and only its failure ends the setup.
                fs::create_hard_link(e.path(), m_bin / name, ec);
                if (ec) fs::copy_file(e.path(), m_bin / name, ec);
                if (ec) return fail(why, "cannot copy the game: " + ec.message());
                continue;
            }
            fs::create_symlink(e.path(), m_bin / name, ec);
        }
        // The rules table gets no link because the baker writes it: a write through a link would
        // change the game's own table.
        for (const auto& e : fs::directory_iterator(programDir / "Resources", ec))
            if (e.path().filename() != "LevelRules.json")
                fs::create_symlink(e.path(), m_bin / "Resources" / e.path().filename(), ec);
        // Sources are copied, not linked, since bake() overwrites one of them for every candidate.
        for (const auto& e : fs::directory_iterator(o.sources, ec))
            if (e.path().extension() == ".json") fs::copy_file(e.path(), m_src / e.path().filename(), ec);
        if (ec) return fail(why, "cannot read the level sources in " + o.sources.string() + ": " + ec.message());
        m_baker = (programDir / "levelbake").string();
        m_packer = (programDir / "shpack").string();
        m_resources = fs::absolute(o.resources).string();
        return true;
    }
    ~Workshop() {
        // remove_all deletes links without following them, and dropping a hard link leaves the
        // game's binary under its other name. The root is empty when open() never got its folder.
        std::error_code ec;
        if (!m_root.empty()) fs::remove_all(m_root, ec);
    }
    /// Bakes every source with `name`'s text replaced by `text`; false when the baker refuses.
    bool bake(const std::string& name, const std::string& text) {
        if (!writeText(m_src / name, text)) return false;
        std::vector<std::string> bakeArgs = {m_baker,
                                             "--out",
                                             m_scenes.string(),
                                             "--resources",
                                             m_resources,
                                             "--rules",
                                             (m_bin / "Resources" / "LevelRules.json").string()};
        std::vector<std::string> packArgs = {m_packer,   "--out",       m_bin.string(),
                                             "--bundle", "level.scene", "--manifest"};
        std::error_code ec;
        // All levels are baked each time, not just the changed one. The packer is handed a scene
        // of the same file name for each source, so the two lists must stay in step.
        for (const auto& e : fs::directory_iterator(m_src, ec)) {
            bakeArgs.push_back(e.path().string());
            packArgs.push_back((m_scenes / e.path().filename()).string());
        }
        // The packer reads what the baker has just written, so it runs only after a successful
        // bake.
        return runProgram(bakeArgs) && runProgram(packArgs);
    }
    std::string game() const { return (m_bin / "snakehide").string(); }
    const fs::path& root() const { return m_root; }

private:
    static bool fail(std::string& why, std::string text) {
        why = std::move(text);
        return false;
    }
    fs::path m_root, m_bin, m_src, m_scenes;
    std::string m_baker, m_packer, m_resources;
};

// One played version of the level. The source stays beside its cells because the next candidates
// are moves from exactly these values.
struct Measured {
    Json source;
    std::vector<Cell> cells;
    double distance = 0;
};

// Rounds to the nearest whole percent, halves away from zero: 0.125 is shown as 13 %.
std::string percent(double v) {
    std::ostringstream s;
    s << static_cast<int>(std::lround(v * 100)) << " %";
    return s.str();
}

// The cells of a measurement, one line each.
void describe(std::ostream& report, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        const Band b = bandOf(c.level, c.side);
        report << "    " << c.model << ", " << c.side << ", group " << c.group << ": " << percent(c.winRate())
               << " (se " << percent(c.standardError()) << ", band " << percent(b.low) << "-" << percent(b.high) << ")"
               << (inBand(c) ? "" : "  out") << "\n";
    }
}

// The way a cell must move to reach its band: +1 up, -1 down, 0 in it.
int needOf(const Cell& c) {
    const Band b = bandOf(c.level, c.side);
    // Both ends belong to the band: with 0.4 to 0.6, a rate of exactly 0.4 needs no move and 0.39
    // gives +1.
    return c.winRate() < b.low ? 1 : c.winRate() > b.high ? -1 : 0;
}

// The other group's cell of the same model and side, or null.
const Cell* sibling(const std::vector<Cell>& cells, const Cell& c) {
    // The level is not compared, so the cells must all be of one level, as those of tune() are.
    for (const Cell& o : cells)
        if (o.model == c.model && o.side == c.side && o.group != c.group) return &o;
    return nullptr;
}

// The levers a measurement's cells out of band ask for, each moved the way its cell needs by one,
// two and four steps (a rate stuck at 0 or 100 % moves only for a large step), the worst cell's
// first; for a cell whose other group does not need the same move, its own group's levers first.
std::vector<Json> candidates(const Measured& m, std::map<std::string, double>& steps) {
    // The pointers lead into m.cells, which must stay unchanged until the list is built. The
    // returned sources are values of their own.
    std::vector<std::pair<double, const Cell*>> out;
    for (const Cell& c : m.cells) {
        const Band b = bandOf(c.level, c.side);
        const double d = c.winRate() < b.low ? b.low - c.winRate() : c.winRate() > b.high ? c.winRate() - b.high : 0;
        if (d > 0) out.push_back({d, &c});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Json> cands;
    std::vector<std::string> seen;
    for (const auto& [d, c] : out) {
        const bool up = needOf(*c) > 0;
        const Cell* other = sibling(m.cells, *c);
        const bool groupFirst = other && needOf(*other) != needOf(*c);
        // Pass 0 takes only levers bound to the cell's group; pass 1 takes shared ones as well,
        // and `seen` drops those already used. When both groups need the same move, or there is no
        // other group, pass 0 is skipped and the table's order decides.
        for (int pass = groupFirst ? 0 : 1; pass < 2; ++pass)
            for (const Lever& l : levers()) {
                if (l.side != c->side || (!l.group.empty() && l.group != c->group)) continue;
                if ((pass == 0 && l.group.empty()) || !applies(m.source, l)) continue;
                const double v = valueIn(m.source, l);
                // A positive sign means that raising the lever raises the win rate. A rate that is
                // too high (`up` false) therefore raises a lever of negative sign.
                const bool raise = up == (l.sign > 0);
                // A lever already at the end of its range has nowhere to go in this direction; the
                // small margin absorbs rounding.
                if (raise ? v >= l.high - 1e-9 : v <= l.low + 1e-9) continue;
                // The direction is part of the key, so two cells with opposite needs can have the
                // same lever tried both ways.
                const std::string key = std::string(l.key) + (raise ? "+" : "-");
                if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
                seen.push_back(key);
                // `steps` is empty until the first fruitless round, and until then the lever's own
                // step holds.
                const double step = steps.count(std::string(l.key)) ? steps[std::string(l.key)] : l.step;
                double last = v;
                for (double k : {1.0, 2.0, 4.0}) {
                    // From 10 with step 2 and a top of 15, the tries are 12, 14 and 15. With a top
                    // of 14 the third would be 14 again, and the loop stops.
                    const double to = std::clamp(v + (raise ? k : -k) * step, l.low, l.high);
                    if (std::abs(to - last) < 1e-9) break;
                    cands.push_back(withValue(m.source, l, to));
                    last = to;
                }
            }
    }
    return cands;
}

}  // namespace

double distanceFromBands(const std::vector<Cell>& cells) {
    double sum = 0;
    for (const Cell& c : cells) {
        const Band b = bandOf(c.level, c.side);
        // A rate of 0.9 over a band of 0.4 to 0.6 adds 0.09. Squaring makes one cell 0.2 out
        // (0.04) weigh more than two cells 0.1 out (0.02 together).
        const double d = c.winRate() < b.low ? b.low - c.winRate() : c.winRate() > b.high ? c.winRate() - b.high : 0;
        sum += d * d;
    }
    return sum;
}

int tune(const TuneOptions& o, std::ostream& report) {
    const std::string name = o.level == -10 ? "level-10.json" : "level" + std::to_string(o.level) + ".json";
    const fs::path sourcePath = o.sources / name;
    const std::string original = readText(sourcePath);
    // The last argument turns exceptions off: broken text comes back as a discarded value, tested
    // below.
    const Json source = Json::parse(original, nullptr, false);
    if (original.empty() || source.is_discarded() || !source.is_object()) {
        report << "balance: cannot read the level source " << sourcePath.string() << "\n";
        return 1;
    }
    Workshop shop;
    std::string why;
    if (!shop.open(programDir(), o, why)) {
        report << "balance: " << why << "\n";
        return 1;
    }
    RunOptions run;
    run.game = shop.game();
    run.seed = o.seed;
    run.jobs = o.jobs;
    const std::vector<Job> jobs = jobsFor({o.level}, o.models, o.runs);
    // Every candidate starts from the original text and plays the same jobs with the same base
    // seed, so that measurements can be compared. An empty result means that the bake failed.
    auto measure = [&](const Json& candidate) -> std::optional<Measured> {
        const std::string text = rewriteSections(original, candidate, {"rules", "tunables"});
        if (!shop.bake(name, text)) return std::nullopt;
        Measured m;
        m.source = candidate;
        m.cells = gather(play(jobs, run).matches, {o.level}, o.models);
        m.distance = distanceFromBands(m.cells);
        return m;
    };
    auto best = measure(source);
    if (!best) {
        report << "balance: the level as it is does not bake\n";
        return 1;
    }
    report << "balance: tuning level " << o.level << " (" << o.runs << " runs a cell, seed " << o.seed
           << "); as it is:\n";
    describe(report, best->cells);
    // A candidate must come nearer by a tenth and by more than one match of one cell can move
    // the distance, or the search would follow chance.
    const double oneMatch = 1.0 / (static_cast<double>(o.runs) * o.runs);
    std::map<std::string, double> steps;
    int measured = 0;
    // The measurement of the level as it is does not count against the budget. A budget of 0 skips
    // the search and ends with an empty patch.
    while (measured < o.budget && best->distance > 0) {
        auto cands = candidates(*best, steps);
        if (cands.empty()) break;
        bool nearer = false;
        for (const Json& c : cands) {
            if (measured >= o.budget) break;
            auto m = measure(c);
            // Counted before the result is looked at, so a refused candidate uses up budget too.
            ++measured;
            if (!m) continue;  // a value the baker refuses
            // The first candidate that passes is taken and the rest are dropped, because they were
            // built from the old `best`. This makes the order from candidates() matter.
            if (m->distance < best->distance * 0.9 - oneMatch) {
                best = std::move(m);
                nearer = true;
                break;
            }
        }
        if (nearer) continue;
        // Nothing nearer at these steps: halve them, and stop once they are small.
        bool small = true;
        for (const Lever& l : levers()) {
            // The first visit stores the lever's own step, then halves it. Halved steps stay
            // halved after a later success.
            double& s = steps.emplace(std::string(l.key), l.step).first->second;
            s /= 2;
            // The test is strict: a lever halved to 1/2 and then 1/4 of its step is not yet small,
            // at 1/8 it is. All levers must be small for the search to end.
            small = small && s < l.step / 4;
        }
        if (small) break;
    }
    // Built from `best`, not from the workshop's files, which hold the last candidate tried,
    // perhaps a worse one.
    const std::string proposed = rewriteSections(original, best->source, {"rules", "tunables"});
    std::error_code ec;
    fs::create_directories(o.out, ec);
    const fs::path patch = o.out / ("level" + std::to_string(o.level) + ".patch");
    // The labels replace the temporary file names in the patch; git apply strips the a/ and b/ and
    // looks for this path.
    const std::string label = "content/levels/" + name;
    if (proposed == original) {
        writeText(patch, "");
        report << "balance: nothing nearer the bands in " << measured << " candidates; " << patch.string()
               << " is empty\n";
        return 0;
    }
    // Both files lie in the workshop's root and vanish with it, so diff has to run while `shop` is
    // alive.
    const fs::path before = shop.root() / "before.json", after = shop.root() / "after.json";
    writeText(before, original);
    writeText(after, proposed);
    runProgram(
        {"/usr/bin/diff", "-u", "--label", "a/" + label, "--label", "b/" + label, before.string(), after.string()},
        patch, true);
    report << "balance: after " << measured << " candidates, proposed:\n";
    describe(report, best->cells);
    for (const Lever& l : levers()) {
        // Compares the first values with the last, so a lever moved in several rounds shows as one
        // change.
        const double was = valueIn(source, l), now = valueIn(best->source, l);
        if (std::abs(was - now) > 1e-9)
            report << "    " << l.key << " " << was << " -> " << now << " (" << l.words << ")\n";
    }
    report << "balance: " << patch.string() << " (git apply " << patch.string() << ")\n";
    return 0;
}

}  // namespace balance
