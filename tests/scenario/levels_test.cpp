// Long self-play through the levels, read back from the event log and the saved progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "scenario/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using scenario::Exec;
using scenario::Quote;
using scenario::RunResult;

namespace {

class LevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::TestTempDir("sh-levels");
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Data() const { return " --data-dir " + Quote((m_dir / "data").string()); }
    std::string Pref(const std::string& key) {
        RunResult r = Exec("prefs get " + key + Data());
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out.substr(0, r.out.find('\n'));
    }
    static std::vector<engine::Json> ReadLog(const fs::path& p) {
        std::vector<engine::Json> v;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);) {
            // A killed run may leave its last line cut short.
            auto j = engine::Json::parse(line, nullptr, false);
            if (!j.is_discarded()) v.push_back(std::move(j));
        }
        return v;
    }
    /// The coins the log shows as paid and saved: the total of the last coin record.
    static int PaidCoins(const std::vector<engine::Json>& ev, int* payouts = nullptr) {
        int total = 0, n = 0;
        for (auto& e : ev)
            if (e["type"] == "coins") {
                total = e["total"].get<int>();
                if (e["amount"].get<int>() >= kLevelReward) ++n;
            }
        if (payouts) *payouts = n;
        return total;
    }
    /// What the coin records add up to: the rewards and pick-ups paid, and the skins bought.
    struct CoinFlow {
        int paid = 0, spent = 0;
    };
    static CoinFlow Flow(const std::vector<engine::Json>& ev) {
        CoinFlow f;
        for (auto& e : ev)
            if (e["type"] == "coins") {
                const int a = e["amount"].get<int>();
                (a > 0 ? f.paid : f.spent) += a > 0 ? a : -a;
            }
        return f;
    }
    /// A level won pays at least this; a coin picked up in a level pays 1.
    static constexpr int kLevelReward = 50;
    fs::path m_dir;
};

// From a fresh save the run goes through every hand-made level in order, the extra level after
// 10, then loop scenes; what is saved at the end is what the log says was paid.
TEST_F(LevelsTest, FortyTwoLevelsFromAFreshSaveVisitEveryLevelInOrderAndSaveWhatWasPaid) {
    fs::path log = m_dir / "events.jsonl";
    RunResult r = Exec("--headless --autoplay --levels 42 --seed 3 --verbose --events " + Quote(log.string()) + Data());
    ASSERT_EQ(r.code, 0) << r.err;
    auto ev = ReadLog(log);

    // Every level scene came with its first walkable mesh baked, and no load built one.
    const std::string said = "navigation: the baked mesh", taken = said + " is put in place";
    int levelLoads = 0, baked = 0, refused = 0;
    for (auto& e : ev)
        if (e["type"] == "scene" && e["name"].get<std::string>().rfind("level", 0) == 0) ++levelLoads;
    for (size_t at = 0; (at = r.err.find(said, at)) != std::string::npos; ++at)
        ++(r.err.compare(at, taken.size(), taken) == 0 ? baked : refused);
    EXPECT_EQ(baked, levelLoads);
    EXPECT_EQ(refused, 0) << r.err;

    // Each level number with the scenes loaded while it was the current one (a replay or the
    // trip through the showroom loads the same scene again), in the order the levels came.
    int level = 1, drawn = 1;
    std::vector<int> order;
    for (auto& e : ev) {
        if (e["type"] == "pref" && e["key"] == "Level") level = e["value"].get<int>();
        if (e["type"] == "pref" && e["key"] == "RandomLevel") drawn = e["value"].get<int>();
        if (e["type"] != "scene") continue;
        std::string name = e["name"];
        if (name.rfind("level", 0) != 0) continue;
        if (order.empty() || order.back() != level) order.push_back(level);
        // A loop level plays the scene drawn for it, from 6 to 37; the draw may repeat the last.
        if (level >= 38) {
            EXPECT_GE(drawn, 6);
            EXPECT_LE(drawn, 37);
        }
        std::string expected = level >= 38 ? "level" + std::to_string(drawn) : "level" + std::to_string(level);
        EXPECT_EQ(name, expected) << "level " << level;
    }
    std::vector<int> expectedOrder;
    for (int i = 1; i <= 10; ++i) expectedOrder.push_back(i);
    expectedOrder.push_back(-10);
    for (int i = 11; i <= 41; ++i) expectedOrder.push_back(i);
    // The run stops as the level moves on the 42nd time, before level 42's scene loads.
    if (order.size() > expectedOrder.size()) order.resize(expectedOrder.size());
    EXPECT_EQ(order, expectedOrder);

    EXPECT_EQ(Pref("Level"), "42");
    int payouts = 0;
    int total = PaidCoins(ev, &payouts);
    EXPECT_EQ(Pref("Coin"), std::to_string(total));
    // One payout per level won: every advance is a win's Next or its coin video.
    EXPECT_EQ(payouts, 42);
    // Skins were bought along the way, and what is saved is what was paid less what they cost.
    const CoinFlow flow = Flow(ev);
    EXPECT_GT(flow.spent, 0) << "the coins bought a skin";
    EXPECT_EQ(total, flow.paid - flow.spent);
    std::string progress;
    for (auto& e : ev)
        if (e["type"] == "pref" && e["key"] == "SkinProgress") progress = e["value"].dump();
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(std::stof(Pref("SkinProgress")), std::stof(progress));
}

// The coin video of the third win pays 2 to 5 times the reward where a video can pay, and the
// plain 50 where none can; either way every level won pays exactly once.
TEST_F(LevelsTest, TheCoinVideoPaysOnlyWhereAVideoCanPay) {
    struct Case {
        const char* name;
        const char* args;
        bool adsOff;
        bool videoPays;
    };
    for (const Case& c : {Case{"ready", "", false, true}, Case{"ads off", "", true, true},
                          Case{"not ready", " --ad-video not-ready", false, false},
                          Case{"never pays", " --ad-video no-reward", false, false}}) {
        fs::remove_all(m_dir / "data");
        fs::create_directories(m_dir / "data");
        if (c.adsOff) {
            ASSERT_EQ(Exec("prefs set Ads 0" + Data()).code, 0);
        }
        RunResult r = Exec(std::string("--headless --autoplay --levels 3 --events -") + c.args + Data());
        ASSERT_EQ(r.code, 0) << c.name << ": " << r.err;
        std::vector<int> amounts;
        int videos = 0;
        for (auto& e : r.events()) {
            if (e["type"] == "coins") amounts.push_back(e["amount"].get<int>());
            if (e["type"] == "kit" && e.value("call", "") == "show" && e.value("format", "") == "rewarded_video")
                ++videos;
        }
        ASSERT_EQ(amounts.size(), 3u) << c.name;
        EXPECT_EQ(amounts[0], 50) << c.name;
        EXPECT_EQ(amounts[1], 50) << c.name;
        if (c.videoPays) {
            EXPECT_GE(amounts[2], 100) << c.name;
        } else {
            EXPECT_EQ(amounts[2], 50) << c.name;
        }
        // With ads off no video is ever shown: the reward is simply given.
        if (c.adsOff) {
            EXPECT_EQ(videos, 0) << c.name;
        }
    }
}

// A run killed at any moment keeps every coin its log shows as paid.
TEST_F(LevelsTest, AKilledRunKeepsEveryCoinItsLogShowsAsPaid) {
    fs::path log = m_dir / "events.jsonl";
    // The last total a log showed, carried to a run killed before it logged any coins.
    int lastPaid = 0;
    bool sawPayout = false;
    for (int delayMs : {150, 400, 700, 1000, 1300, 1700, 2200, 2800}) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string bin = std::string(SH_BIN_DIR) + "/snakehide";
            std::string logArg = log.string(), data = (m_dir / "data").string();
            ::freopen("/dev/null", "w", stderr);
            ::freopen("/dev/null", "w", stdout);
            ::execl(bin.c_str(), bin.c_str(), "--headless", "--autoplay", "--levels", "40", "--events", logArg.c_str(),
                    "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        auto ev = ReadLog(log);
        int payouts = 0;
        int logged = PaidCoins(ev, &payouts);
        // Each run starts a new log; totals carry over through the save. A run's last coin
        // record holds the total, a skin it bought included (a purchase may well come with no
        // payout in the same run, and then leaves less than an earlier log showed).
        const bool anyCoins = std::any_of(ev.begin(), ev.end(), [](const auto& e) { return e["type"] == "coins"; });
        int paid = anyCoins ? logged : lastPaid;
        // The coin record is written after the coins are saved, so the save can be ahead of
        // the log by the payout in flight, never behind it.
        int saved = std::stoi(Pref("Coin"));
        EXPECT_GE(saved, paid) << "killed after " << delayMs << " ms";
        EXPECT_LE(saved - paid, 250) << "killed after " << delayMs << " ms";
        lastPaid = paid;
        sawPayout = sawPayout || payouts > 0;
    }
    // The kills fell after some payouts, or the check checked nothing.
    EXPECT_TRUE(sawPayout);
}

}  // namespace
