// The rest of the cast in shipped levels, seeded and read back from the event log: the guard's
// catches and what they decide, a pick-up taken by the player, a cat's meal and the player's
// toilet escape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenario/RunBinary.h"

namespace fs = std::filesystem;
using scenario::Exec;
using scenario::Quote;

namespace {

// Plays shipped levels headless with a fixed seed and judges them solely by the event log. Run
// stores the wanted level in the test's own data folder, starts the game on that folder and
// returns its records. The static helpers then search them: indices into that vector stand for the
// order of events, and -1 or an empty string means no match. Tests therefore assert that an index
// is valid before using it as a subscript.
class CastTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep apart tests that run at the same time in
        // separate processes.
        m_dir = fs::temp_directory_path() / ("sh-cast-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    /// The event log of a headless run from saved level `level`.
    std::vector<engine::Json> Run(int level, const std::string& args) {
        const std::string data = " --data-dir " + Quote((m_dir / "data").string());
        // The level reaches the game only through the store, so this must succeed before the run
        // and use the same folder. EXPECT is used because gtest's ASSERT macros cannot return from
        // a function that yields a value.
        EXPECT_EQ(Exec("prefs set Level " + std::to_string(level) + data).code, 0);
        auto r = Exec("--headless --events -" + data + " " + args);
        EXPECT_EQ(r.code, 0) << r.err;
        return r.events();
    }
    /// The first record of `type` with `op` (the records' order is the moments' order).
    static int Find(const std::vector<engine::Json>& ev, const std::string& type, const std::string& op, int from = 0) {
        // Starting at a later index finds repeats. The op is read with a default because records
        // of other kinds may lack it.
        for (int i = from; i < static_cast<int>(ev.size()); ++i)
            if (ev[static_cast<size_t>(i)]["type"] == type && ev[static_cast<size_t>(i)].value("op", "") == op)
                return i;
        return -1;
    }
    static std::string Outcome(const std::vector<engine::Json>& ev) {
        for (auto& e : ev)
            if (e["type"] == "result") return e["outcome"];
        return "";
    }
    static std::string PlayerName(const std::vector<engine::Json>& ev) {
        // There is no early exit, so the last bind in the log wins.
        std::string name;
        for (auto& e : ev)
            if (e["type"] == "player" && e["op"] == "bind") name = e["name"];
        return name;
    }
    fs::path m_dir;
};

TEST_F(CastTest, TheGuardCatchingTheChildFailsAChildPlayerAndWinsASnakePlayer) {
    struct Case {
        const char* side;
        int seed;
        const char* first;  // the guard's first deed
        const char* outcome;
    } cases[] = {
        {"child", 6, "spank", "fail"},
        {"snake", 6, "throw", "win"},
    };
    for (const Case& c : cases) {
        // Both cases share one folder name, so it is emptied here; otherwise the second would
        // start from what the first had saved.
        SetUp();
        const auto ev =
            Run(10, std::string("--until-result --autoplay --side ") + c.side + " --seed " + std::to_string(c.seed));
        const int deed = Find(ev, "guard", c.first);
        ASSERT_GE(deed, 0) << c.side;
        const std::string player = PlayerName(ev);
        EXPECT_EQ(ev[static_cast<size_t>(deed)]["target"], player) << c.side << ": the player was the one caught";
        // For the child this is the same record as the first deed; for the snake it is a separate
        // one besides the throw.
        const int spank = Find(ev, "guard", "spank");
        ASSERT_GE(spank, 0) << c.side;
        EXPECT_EQ(Outcome(ev), c.outcome) << c.side;
        // The spank decides the match in its own frame.
        for (auto& e : ev)
            if (e["type"] == "result") {
                EXPECT_EQ(e["frame"], ev[static_cast<size_t>(spank)]["frame"]) << c.side;
            }
        TearDown();
    }
    SetUp();
}

TEST_F(CastTest, APickUpIsTakenOnlyByThePlayerAfterItWasSpawned) {
    const auto ev = Run(9, "--until-result --autoplay --side child --seed 2");
    const int spawn = Find(ev, "pickup", "spawn");
    const int take = Find(ev, "pickup", "take");
    ASSERT_GE(spawn, 0);
    // Being greater than a valid spawn index also rules out -1, a pick-up that was never taken.
    ASSERT_GT(take, spawn);
    EXPECT_EQ(ev[static_cast<size_t>(take)]["by"], PlayerName(ev));
    int lying = 0, most = 0;
    for (auto& e : ev) {
        if (e["type"] != "pickup") continue;
        // Anything but a spawn counts as one gone: spawn, spawn, take, spawn gives 1, 2, 1, 2, so
        // the peak is 2.
        lying += e["op"] == "spawn" ? 1 : -1;
        most = std::max(most, lying);
    }
    EXPECT_LE(most, 2) << "never more than two pick-ups lying";
}

TEST_F(CastTest, ACatOnTheChildrensSideEatsASnake) {
    const auto ev = Run(14, "--until-result --autoplay --seed 3");
    bool catAte = false;
    for (auto& e : ev)
        if (e["type"] == "bus" && e["name"] == "EatSnake" && e["args"][0] == "AnimalSpawn0") catAte = true;
    EXPECT_TRUE(catAte);
    EXPECT_EQ(Outcome(ev), "win");
}

TEST_F(CastTest, ThePlayersSnakeDivesIntoTheToiletAndComesOutDirty) {
    // Along the room to its wall, then down the wall to the toilet (a stick pushed into a table stops).
    const fs::path script = m_dir / "toilet.json";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game opens it. The first push lasts from 1.0 to 2.3 seconds, exactly when the
    // second begins.
    std::ofstream(script)
        << R"([{"frame": 10, "tap": "GamePanel/m_Btn_snack"}, {"frame": 40, "tap": "GamePanel/m_Btn_Play"},
                               {"at": 1.0, "joystick": [-1, 0], "for": 1.3}, {"at": 2.3, "joystick": [0, 1], "for": 4}])";
    const auto ev = Run(7, "--frames 700 --seed 3 --script " + Quote(script.string()));
    const int dive = Find(ev, "toilet", "dive");
    const int dirty = Find(ev, "toilet", "dirty");
    const int out = Find(ev, "toilet", "out");
    ASSERT_GE(dive, 0);
    ASSERT_GT(dirty, dive);
    ASSERT_GT(out, dirty);
    EXPECT_EQ(ev[static_cast<size_t>(dive)]["snake"], PlayerName(ev));
    const double away =
        ev[static_cast<size_t>(out)]["t"].get<double>() - ev[static_cast<size_t>(dive)]["t"].get<double>();
    EXPECT_NEAR(away, 4.7, 0.02);
    // The search resumes just past the first dive, so -1 means that no second one followed.
    EXPECT_EQ(Find(ev, "toilet", "dive", dive + 1), -1) << "once a match";
}

}  // namespace
