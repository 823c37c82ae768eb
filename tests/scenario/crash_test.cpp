// The game killed a hundred times at random moments of a self-play run, on one store: after
// every kill the store passes SQLite's integrity check, and the saved coins and level are never
// behind what the event log shows as saved, nor ahead of it by more than the save in flight.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/resources/Json.h"
#include "scenario/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 100;
constexpr int kMaxPayout = 5 * 50;  // the coin video's best multiple of a win's 50

std::string IntegrityOf(const fs::path& db) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return "cannot open";
    }
    std::string verdict = "no answer";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        verdict = text ? text : "";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return verdict;
}

// The level that follows `level` (10 is followed by the extra level -10, and that by 11).
int NextLevel(int level) { return level == 10 ? -10 : level == -10 ? 11 : level + 1; }

TEST(CrashTest, AHundredKillsLeaveASoundStoreThatMatchesTheLog) {
    const fs::path dir = testsupport::TestTempDir("sh-crash");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "events.jsonl", data = dir / "data";
    const std::string bin = std::string(SH_BIN_DIR) + "/snakehide";

    std::mt19937 random(15);  // the same hundred moments every run
    std::uniform_int_distribution<int> delayMs(30, 700);
    int knownCoins = 0, knownLevel = 1;  // what earlier runs' logs showed as saved
    int inconsistencies = 0, payoutsSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const int delay = delayMs(random);
        const std::string seed = std::to_string(kill + 1);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!::freopen("/dev/null", "w", stderr) || !::freopen("/dev/null", "w", stdout)) ::_exit(126);
            ::execl(bin.c_str(), bin.c_str(), "--headless", "--autoplay", "--levels", "1000", "--seed", seed.c_str(),
                    "--events", log.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string when = "kill " + std::to_string(kill + 1) + " after " + std::to_string(delay) + " ms";
        if (!WIFSIGNALED(status)) {
            ADD_FAILURE() << when << ": the run ended by itself";
            continue;
        }
        if (!fs::exists(data / "prefs.db")) continue;  // killed before the store was made

        // Every complete line of this run's log; the last may have been cut by the kill.
        int loggedCoins = knownCoins, loggedLevel = knownLevel;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            engine::Json e = engine::Json::parse(line, nullptr, false);
            if (e.is_discarded()) continue;
            if (e["type"] == "coins") {
                loggedCoins = e["total"];
                ++payoutsSeen;
            }
            if (e["type"] == "pref" && e["key"] == "Level" && !e.contains("saved")) loggedLevel = e["value"];
        }

        const std::string verdict = IntegrityOf(data / "prefs.db");
        scenario::RunResult coin = scenario::Exec("prefs get Coin --data-dir " + scenario::Quote(data.string()));
        scenario::RunResult level = scenario::Exec("prefs get Level --data-dir " + scenario::Quote(data.string()));
        const bool readable = coin.code == 0 && level.code == 0;
        const int savedCoins = readable ? std::stoi(coin.out) : -1;
        const int savedLevel = readable ? std::stoi(level.out) : -1;
        const bool coinsOk = savedCoins >= loggedCoins && savedCoins - loggedCoins <= kMaxPayout;
        const bool levelOk = savedLevel == loggedLevel || savedLevel == NextLevel(loggedLevel);
        if (verdict != "ok" || !readable || !coinsOk || !levelOk) ++inconsistencies;
        EXPECT_EQ(verdict, "ok") << when;
        EXPECT_TRUE(readable) << when << ": " << coin.err << level.err;
        EXPECT_TRUE(coinsOk) << when << ": saved " << savedCoins << " coins, the log showed " << loggedCoins;
        EXPECT_TRUE(levelOk) << when << ": saved level " << savedLevel << ", the log showed " << loggedLevel;
        // The next run starts from what is saved; its log is new.
        knownCoins = savedCoins;
        knownLevel = savedLevel;
    }
    std::printf("crash test: %d kills, %d inconsistencies, %d payouts logged, level %d and %d coins at the end\n",
                kKills, inconsistencies, payoutsSeen, knownLevel, knownCoins);
    EXPECT_GT(payoutsSeen, 0) << "no kill fell after a payout: the test checked little";
    fs::remove_all(dir);
}

}  // namespace
