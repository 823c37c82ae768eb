// The game killed at every single write to its store or the store's write-ahead log, in turn
// before the write, half-way through it and after it, during a short self-play from saved
// progress that buys skins, fails and revives, wins, and takes the prop and the skin reward.
// After every kill the store is sound and is one the uninterrupted run passes through between
// two whole actions: never coins spent without the skin they bought, a payout without its
// level, a level without its payout, or a skin owned and not worn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using State = std::map<std::string, std::string>;

constexpr int kPayout = 50;  // a win's coins; the coin video pays a multiple

const std::vector<std::string> kPlay = {"--headless", "--autoplay", "--levels", "2", "--side", "snake", "--seed", "3"};

// The run, with the store's test hook set to kill it at write `at`; its wait status.
int RunKilledAt(const fs::path& data, const std::string& at) {
    const std::string bin = std::string(SH_BIN_DIR) + "/snakehide";
    std::vector<std::string> args = kPlay;
    args.insert(args.end(), {"--data-dir", data.string()});
    std::vector<char*> argv{const_cast<char*>(bin.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!::freopen("/dev/null", "w", stderr) || !::freopen("/dev/null", "w", stdout)) ::_exit(126);
        if (!at.empty()) ::setenv("SH_TEST_KILL_AT_STORE_WRITE", at.c_str(), 1);
        ::execv(bin.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

State Read(const fs::path& data, std::string& problem) {
    State s;
    scenario::RunResult r = scenario::Exec("prefs list --data-dir " + scenario::Quote(data.string()));
    if (r.code != 0) {
        problem = "the store does not read: " + r.err;
        return s;
    }
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) s[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return s;
}

int IntOf(const State& s, const std::string& key, int def) {
    auto it = s.find(key);
    return it == s.end() ? def : std::stoi(it->second);
}

std::string Describe(const State& s) {
    std::string out;
    for (const auto& [k, v] : s) out += k + "=" + v + " ";
    return out;
}

// What is wrong with going from `a` to `b` in one commit; empty when it is a whole action.
std::string HalfAction(const State& a, const State& b) {
    const int coins = IntOf(b, "Coin", 0) - IntOf(a, "Coin", 0);
    const bool levelMoved = IntOf(a, "Level", 1) != IntOf(b, "Level", 1);
    std::vector<std::pair<std::string, int>> newSkins;  // side key, ID
    static const std::regex skinKey("(Child|Snack)Skin([0-9]+)");
    for (const auto& [key, value] : b) {
        std::smatch m;
        if (std::regex_match(key, m, skinKey) && value == "1" && IntOf(a, key, 0) != 1)
            newSkins.emplace_back(m[1].str(), std::stoi(m[2].str()));
    }
    if (coins < 0 && newSkins.empty()) return "coins spent without a skin";
    if (coins >= kPayout && !levelMoved) return "a payout without its level";
    if (levelMoved && coins < kPayout) return "a level without its payout";
    if (IntOf(a, "RandomLevel", 1) != IntOf(b, "RandomLevel", 1) && !levelMoved)
        return "a loop scene without its level";
    for (const auto& [side, id] : newSkins)
        if (IntOf(b, "Chose" + side + "SkinId", 0) != id) return "a skin owned and not worn";
    return {};
}

TEST(CrashTest, AKillAtEveryStoreWriteLeavesNoHalfAction) {
    const auto started = std::chrono::steady_clock::now();
    const fs::path dir = testsupport::TestTempDir("sh-write-kill");
    fs::remove_all(dir);
    const fs::path seed = dir / "seed", data = dir / "data";
    for (const char* set : {"set Level 6", "set Coin 3000", "set SkinProgress 0.66"})
        ASSERT_EQ(scenario::Exec(std::string("prefs ") + set + " --data-dir " + scenario::Quote(seed.string())).code,
                  0);
    auto fresh = [&] {
        fs::remove_all(data);
        fs::create_directories(data);
        fs::copy_file(seed / "prefs.db", data / "prefs.db");
    };

    std::string problem;
    fresh();
    // The states between the run's commits, in its order, from the kills right after a write.
    std::vector<State> states{Read(data, problem)};
    ASSERT_TRUE(problem.empty()) << problem;
    int kills = 0, halfDone = 0;
    bool pastTheLast = false;
    for (int write = 1; !pastTheLast; ++write) {
        for (const char* when : {"before", "half", "after"}) {
            fresh();
            const std::string at = std::to_string(write) + ":" + when;
            const int status = RunKilledAt(data, at);
            if (WIFEXITED(status)) {
                ASSERT_EQ(WEXITSTATUS(status), 0) << at;
                pastTheLast = true;  // the run made fewer writes than this
                break;
            }
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << at << ": status " << status;
            ++kills;
            const State s = Read(data, problem);
            ASSERT_TRUE(problem.empty()) << at << ": " << problem;
            if (s == states.back()) continue;
            // Before a write, or with half of it, the store is still where the last commit left it.
            EXPECT_STREQ(when, "after") << at << ": a store the run never passes through: " << Describe(s);
            if (std::string why = HalfAction(states.back(), s); !why.empty()) {
                ++halfDone;
                ADD_FAILURE() << at << ": " << why << "\n  from " << Describe(states.back()) << "\n  to   "
                              << Describe(s);
            }
            states.push_back(s);
        }
    }
    // The uninterrupted run ends where the last commit left it.
    EXPECT_EQ(Read(data, problem), states.back());

    // The run did what the test is about.
    const State& end = states.back();
    EXPECT_EQ(IntOf(end, "Level", 0), 8) << Describe(end);
    EXPECT_LT(IntOf(end, "Coin", 0), 3000) << "no skin was bought: " << Describe(end);
    EXPECT_GE(states.size(), 8u) << "too few commits to say much";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("store write kills: %d kills at %zu states, %d half-done actions, %.1f s\n", kills, states.size(),
                halfDone, seconds);
    fs::remove_all(dir);
}

}  // namespace
