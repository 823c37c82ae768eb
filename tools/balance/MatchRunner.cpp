/*
 * Plays self-play matches by running the game once per job in a child process and reading the
 * event log it leaves. jobsFor expands levels, models and run counts into a queue; play keeps a
 * limited number of processes going, each with a directory of its own, and turns their logs into
 * matches with matchFromLog. A job's seed depends only on the job and the base seed, so the order
 * in which processes finish does not change what is played.
 */
#include "MatchRunner.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace balance {
namespace {

// A level whose start screen offers the side; the others play the side their scene sets (the
// matches of a model of the other side are dropped once played).
bool offersSide(int level) { return level >= 3; }

// The child process: the level saved, then the match, its event log into `dir`.
[[noreturn]] void runJob(const Job& job, const fs::path& dir, const RunOptions& o) {
    // Silences the game, whose output would otherwise mix with the progress bar on stderr.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    const std::string data = dir.string(), level = std::to_string(job.level);
    const std::string content = o.content ? o.content->string() : std::string();
    // For other levels than 1, a first run of the game stores the level in the job's data
    // directory, which the match then shares. It has to end before the match starts, hence the
    // wait.
    if (job.level != 1) {
        pid_t p = ::fork();
        if (p == 0) {
            ::execl(o.game.c_str(), o.game.c_str(), "prefs", "set", "Level", level.c_str(), "--data-dir", data.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // Any failure here ends the job with a nonzero status, which play counts as lost. _exit
        // leaves the stdio buffers copied from the parent unflushed.
        if (p < 0 || ::waitpid(p, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ::_exit(126);
    }
    const std::string seed = std::to_string(seedOf(job, o.seed));
    const std::string events = (dir / "events.jsonl").string();
    const std::string remote = "ab_experiment_group=" + job.group + "_balance";
    // The array holds bare pointers into the strings above and into job, so those must stay alive
    // and unchanged until execv.
    std::vector<const char*> args = {o.game.c_str(), "--headless",   "--until-result", "--autoplay",     "--seed",
                                     seed.c_str(),   "--remote",     remote.c_str(),   "--data-dir",     data.c_str(),
                                     "--events",     events.c_str(), "--player-model", job.model.c_str()};
    if (!job.side.empty()) {
        args.push_back("--side");
        args.push_back(job.side.c_str());
    }
    if (o.content) {
        args.push_back("--content");
        args.push_back(content.c_str());
    }
    // execv finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    ::execv(o.game.c_str(), const_cast<char* const*>(args.data()));
    ::_exit(127);
}

void progressBar(size_t done, size_t total) {
    const int width = 40;
    // 3 of 8 matches fill 15 of the 40 places. An empty total is replaced by 1 to avoid dividing
    // by zero.
    const int filled = static_cast<int>(width * done / (total ? total : 1));
    std::fprintf(stderr, "\r[%s%s] %zu/%zu matches", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), ' ').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

}  // namespace

const std::vector<ModelInfo>& models() {
    // A null side means the model plays both sides. The list is static, so pointers from
    // modelNamed stay valid.
    static const std::vector<ModelInfo> all = {
        {"brain", nullptr}, {"hider", "snake"}, {"dodger", "snake"}, {"person", "child"}};
    return all;
}

const ModelInfo* modelNamed(std::string_view name) {
    for (const ModelInfo& m : models())
        if (name == m.name) return &m;
    return nullptr;
}

std::optional<std::vector<std::string>> parseModels(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view one = text.substr(0, comma);
        // An unknown, empty or repeated name refuses the whole list, so "brain,brain" gives
        // nothing.
        if (!modelNamed(one) || std::find(out.begin(), out.end(), one) != out.end()) return std::nullopt;
        out.emplace_back(one);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        if (text.empty()) return std::nullopt;  // "brain,"
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::vector<Job> jobsFor(const std::vector<int>& levels, const std::vector<std::string>& modelNames, int runs) {
    std::vector<Job> queue;
    for (const std::string& model : modelNames) {
        const ModelInfo* info = modelNamed(model);
        for (int level : levels)
            for (const char* group : {"a", "b"})
                for (const char* side : {"child", "snake"}) {
                    const bool choice = offersSide(level);
                    // A model made for one side gets no jobs on the other. At level 5 with 10
                    // runs, "brain" gets 40 jobs and "hider" 20.
                    if (choice && info && info->side && std::string_view(side) != info->side) continue;
                    // One side only: one set of runs, on the level's own side.
                    if (!choice &&
                        (info && info->side ? std::string_view(side) != info->side : std::string_view(side) != "child"))
                        continue;
                    // Without a choice the side stays empty, and runJob then passes no --side.
                    for (int r = 0; r < runs; ++r) queue.push_back({level, choice ? side : "", group, r, model});
                }
    }
    return queue;
}

long long seedOf(const Job& job, long long base) {
    // The added 20 keeps the level's share positive for -10. Level 3, run 2, group b and base 1
    // give 100023003. Within a group, runs 0 to 999 of different levels never share a seed; side
    // and model do not enter, so they meet the same seeds.
    return base + job.run + 1000LL * (job.level + 20) + (job.group == "b" ? 100000000LL : 0);
}

RunResult play(const std::vector<Job>& jobs, const RunOptions& o) {
    RunResult result;
    std::error_code tmp;
    std::string pattern = (fs::temp_directory_path(tmp) / "sh-balance-XXXXXX").string();
    // mkdtemp writes the final name into pattern, so the path is built from it only afterwards.
    if (!::mkdtemp(pattern.data())) {
        result.lost = static_cast<int>(jobs.size());
        return result;
    }
    const fs::path work(pattern);
    std::error_code ec;
    // Maps each live process to the index of its job, which also names its directory.
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    if (o.progress) progressBar(0, jobs.size());
    while (done < jobs.size()) {
        while (next < jobs.size() && static_cast<long>(running.size()) < std::max(1L, o.jobs)) {
            const fs::path dir = work / std::to_string(next);
            fs::create_directories(dir, ec);
            pid_t pid = ::fork();
            // A failed fork is no loss yet: the job stays next in line and is tried again once a
            // running one has ended.
            if (pid < 0) break;
            if (pid == 0) runJob(jobs[next], dir, o);
            running[pid] = next++;
        }
        if (running.empty()) {  // fork failed with nothing running: give the rest up
            result.lost += static_cast<int>(jobs.size() - done);
            break;
        }
        int status = 0;
        // Takes whichever child ends first, so matches are collected in finishing order rather
        // than job order.
        pid_t pid = ::wait(&status);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        const Job& job = jobs[it->second];
        const fs::path dir = work / std::to_string(it->second);
        running.erase(it);
        std::ifstream in(dir / "events.jsonl");
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A log counts only if the game exited normally with 0; a crash or a log without a result
        // makes the job lost.
        auto m = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? matchFromLog(log, job.group) : std::nullopt;
        if (m) {
            m->model = job.model;
            // A duel offers no side: its snake runs played the child, which the child runs measure.
            const ModelInfo* info = modelNamed(job.model);
            // A match played on another side than asked for, or than the model is made for, is
            // dropped without counting as lost.
            const bool sideKept = job.side.empty() || m->side == job.side;
            if (sideKept && (!info || !info->side || m->side == info->side)) result.matches.push_back(*m);
        } else {
            ++result.lost;
        }
        // Removing each directory at once limits the disk space to that of the running jobs.
        fs::remove_all(dir, ec);
        if (o.progress)
            progressBar(++done, jobs.size());
        else
            ++done;
    }
    fs::remove_all(work, ec);
    return result;
}

long coresToUse() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts only the cores this process may use, which can be fewer than the
    // machine has.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
}

fs::path programDir() {
    std::error_code ec;
    // On Linux this link names the running executable; if it can't be read, the current directory
    // is used.
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : exe.parent_path();
}

}  // namespace balance
