// balance: self-plays N matches of each level, side and A/B group, in parallel processes of the
// game beside it, and writes the table and plots of win rates and match lengths.
//   balance --levels 1-37 --runs 20 --out build/balance [--jobs J]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BalanceStats.h"
#include "engine/resources/FilePlace.h"

namespace fs = std::filesystem;

namespace {

struct Job {
    int level;
    std::string side;  // empty: the level's own side (no choice is offered)
    std::string group;
    int run;
    fs::path dir;
};

constexpr const char* kUsage = "usage: balance --levels A-B --runs N --out DIR [--jobs J]\n";

int usage(const std::string& why) {
    std::cerr << "balance: " << why << "\n" << kUsage;
    return 2;
}

fs::path programDir() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : exe.parent_path();
}

// A level whose start screen offers the side; the others play the side their scene sets.
bool offersSide(int level) { return level >= 3; }

// The child: the level saved, then the match, its event log into the job's folder.
[[noreturn]] void runJob(const Job& job, const std::string& game) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    const std::string data = job.dir.string(), level = std::to_string(job.level);
    if (job.level != 1) {
        pid_t p = ::fork();
        if (p == 0) {
            ::execl(game.c_str(), game.c_str(), "prefs", "set", "Level", level.c_str(), "--data-dir", data.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        if (p < 0 || ::waitpid(p, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ::_exit(126);
    }
    // The same match of a level, group and run whatever the range asked for (the extra level
    // -10 too: seeds are whole numbers from 0 up).
    const long long seedValue = 1 + job.run + 1000LL * (job.level + 20) + (job.group == "b" ? 100000000LL : 0);
    const std::string seed = std::to_string(seedValue);
    const std::string events = (job.dir / "events.jsonl").string();
    const std::string remote = "ab_experiment_group=" + job.group + "_balance";
    std::vector<const char*> args = {game.c_str(), "--headless", "--until-result", "--autoplay",
                                     "--seed",     seed.c_str(), "--remote",       remote.c_str(),
                                     "--data-dir", data.c_str(), "--events",       events.c_str()};
    if (!job.side.empty()) {
        args.push_back("--side");
        args.push_back(job.side.c_str());
    }
    args.push_back(nullptr);
    ::execv(game.c_str(), const_cast<char* const*>(args.data()));
    ::_exit(127);
}

void progress(size_t done, size_t total, bool tty) {
    if (!tty) return;
    const int width = 40;
    const int filled = static_cast<int>(width * done / (total ? total : 1));
    std::fprintf(stderr, "\r[%s%s] %zu/%zu matches", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), ' ').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    std::string levelsText, outText;
    int runs = 0;
    long jobs = std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << "Self-plays the levels' matches of each side and A/B group and writes balance.csv,\n"
                         "winrates.svg and lengths.svg into DIR.\n"
                      << kUsage;
            return 0;
        }
        if (i + 1 >= argc) return usage(a + " needs a value");
        const std::string v = argv[++i];
        if (a == "--levels") {
            levelsText = v;
        } else if (a == "--runs") {
            runs = std::atoi(v.c_str());
        } else if (a == "--out") {
            outText = v;
        } else if (a == "--jobs") {
            jobs = std::atol(v.c_str());
        } else {
            return usage("unknown option '" + a + "'");
        }
    }
    auto levels = balance::parseLevels(levelsText);
    if (!levels) return usage("--levels expects A-B with 1 <= A <= B, got '" + levelsText + "'");
    if (runs < 1 || runs > 100000) return usage("--runs expects a number of matches of at least 1");
    if (jobs < 1 || jobs > 256) return usage("--jobs expects 1 to 256 processes");
    if (outText.empty()) return usage("--out needs a folder");
    // The tables never land among the game's content beside the binaries.
    if (engine::IsInsideFolder(outText, programDir().string()))
        return usage("cannot write into " + outText + ": it lies inside the content folder " + programDir().string());
    const fs::path out(outText);
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return usage("cannot make " + outText + ": " + ec.message());
    const std::string game = (programDir() / "snakehide").string();
    if (::access(game.c_str(), X_OK) != 0) return usage("no game beside balance: " + game);

    std::string pattern = (fs::temp_directory_path(ec) / "sh-balance-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return usage("cannot make a temporary folder");
    const fs::path work(pattern);

    std::vector<Job> queue;
    for (int level : *levels)
        for (const char* group : {"a", "b"})
            for (const char* side : {"child", "snake"}) {
                const bool choice = offersSide(level);
                if (!choice && std::string(side) == "snake") continue;  // one side only: one set of runs
                for (int r = 0; r < runs; ++r) queue.push_back({level, choice ? side : "", group, r, {}});
            }

    const bool tty = ::isatty(STDERR_FILENO);
    std::map<pid_t, size_t> running;
    std::vector<balance::Match> matches;
    size_t next = 0, done = 0, lost = 0;
    progress(0, queue.size(), tty);
    while (done < queue.size()) {
        while (next < queue.size() && static_cast<long>(running.size()) < jobs) {
            Job& job = queue[next];
            job.dir = work / std::to_string(next);
            fs::create_directories(job.dir);
            pid_t pid = ::fork();
            if (pid < 0) return usage("cannot start a match: fork failed");
            if (pid == 0) runJob(job, game);
            running[pid] = next++;
        }
        int status = 0;
        pid_t pid = ::wait(&status);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        const Job& job = queue[it->second];
        running.erase(it);
        std::ifstream in(job.dir / "events.jsonl");
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto m = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? balance::matchFromLog(log, job.group) : std::nullopt;
        if (m)
            matches.push_back(*m);
        else
            ++lost;
        fs::remove_all(job.dir, ec);
        progress(++done, queue.size(), tty);
    }
    fs::remove_all(work, ec);

    const auto cells = balance::gather(matches, *levels);
    std::ofstream csv(out / "balance.csv");
    balance::writeCsv(cells, csv);
    std::ofstream win(out / "winrates.svg");
    balance::writeWinRateSvg(cells, *levels, win);
    std::ofstream len(out / "lengths.svg");
    balance::writeLengthSvg(cells, *levels, len);
    int inBand = 0;
    for (const auto& c : cells) {
        const auto b = balance::bandOf(c.side);
        inBand += c.winRate() >= b.low && c.winRate() <= b.high ? 1 : 0;
    }
    std::cout << "balance: " << matches.size() << " matches over " << levels->size() << " levels; " << inBand << " of "
              << cells.size() << " level/side/group cells in their band; " << (out / "balance.csv").string() << ", "
              << (out / "winrates.svg").string() << ", " << (out / "lengths.svg").string() << "\n";
    if (lost > 0) std::cerr << "balance: " << lost << " match(es) ended without a result\n";
    return lost > 0 ? 1 : 0;
}
