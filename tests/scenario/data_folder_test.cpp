// One data folder, one writer: while a game runs, a second game on its folder and a `prefs`
// change are refused (exit 6) and change nothing, while `prefs list` and `get` read what the
// game has saved. A store the game refuses is left as it lay, with nothing made beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "scenario/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using scenario::Exec;
using scenario::Quote;
using scenario::RunResult;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::TestTempDir("sh-folder");
        m_data = m_dir / "data";
        fs::remove_all(m_dir);
        fs::create_directories(m_data);
    }
    void TearDown() override {
        if (m_game > 0) {
            ::kill(m_game, SIGKILL);
            ::waitpid(m_game, nullptr, 0);
        }
        fs::remove_all(m_dir);
    }
    std::string Data() const { return " --data-dir " + Quote(m_data.string()); }

    /// A game playing on and on in the background, once its store is open.
    void StartGame() {
        const std::string bin = std::string(SH_BIN_DIR) + "/snakehide";
        m_game = ::fork();
        ASSERT_GE(m_game, 0);
        if (m_game == 0) {
            if (!::freopen("/dev/null", "w", stderr) || !::freopen("/dev/null", "w", stdout)) ::_exit(126);
            ::execl(bin.c_str(), bin.c_str(), "--headless", "--autoplay", "--levels", "100000", "--seed", "2",
                    "--data-dir", m_data.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Its first level is saved within a few hundred milliseconds.
        for (int i = 0; i < 200 && Exec("prefs get Level" + Data()).out == "1\n"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    fs::path m_dir;
    fs::path m_data;
    pid_t m_game = -1;
};

TEST_F(DataFolderTest, WhileAGameRunsOthersOnlyRead) {
    ASSERT_EQ(Exec("prefs set Coin 40" + Data()).code, 0);
    StartGame();
    ASSERT_NE(Exec("prefs get Level" + Data()).out, "1\n") << "the game did not get going";

    RunResult second = Exec("--headless --until-result --autoplay" + Data());
    EXPECT_EQ(second.code, 6) << second.err;
    EXPECT_NE(second.err.find("data folder " + m_data.string() + " cannot be used: another game is using it"),
              std::string::npos)
        << second.err;
    for (const char* change : {"set Coin 99999", "delete-all"}) {
        RunResult r = Exec(std::string("prefs ") + change + Data());
        EXPECT_EQ(r.code, 6) << change;
        EXPECT_NE(r.err.find(m_data.string()), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    RunResult coin = Exec("prefs get Coin" + Data());
    EXPECT_EQ(coin.code, 0) << coin.err;
    EXPECT_GE(std::stoi(coin.out), 40) << "a get beside the game reads its store";
    EXPECT_EQ(Exec("prefs list" + Data()).code, 0);

    // A game killed leaves its folder to the next one: the kernel lets go of the lock.
    ::kill(m_game, SIGKILL);
    ::waitpid(m_game, nullptr, 0);
    m_game = -1;
    EXPECT_EQ(Exec("prefs set Coin 5" + Data()).code, 0);
    EXPECT_EQ(Exec("prefs get Coin" + Data()).out, "5\n");
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Stores with the store's marks and columns that the game still cannot take as its own: a table
// its statements cannot work with, a trigger that would change what its writes do.
TEST_F(DataFolderTest, AStoreWithAnUnusableTableIsLeftAsItLay) {
    struct Case {
        const char* name;
        const char* schema;
        const char* says;
    };
    const Case cases[] = {
        {"no key", "CREATE TABLE prefs(key TEXT NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);",
         "cannot be used"},
        {"a trigger",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL,"
         " sval TEXT) WITHOUT ROWID;"
         "CREATE TRIGGER forget AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END;",
         "it holds a trigger"},
    };
    const fs::path store = m_data / "prefs.db";
    for (const Case& c : cases) {
        fs::remove_all(m_data);
        fs::create_directories(m_data);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        const std::string sql = std::string("PRAGMA application_id=1399745352; PRAGMA user_version=1;") + c.schema +
                                "INSERT INTO prefs VALUES('Coin', 0, 5, NULL, NULL);";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
        sqlite3_close(db);
        const std::string bytes = ReadAll(store);
        const auto files = Listing(m_data);

        RunResult r = Exec("--headless --frames 5" + Data());
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(Exec("prefs set Coin 9" + Data()).code, 1) << c.name;
        EXPECT_EQ(ReadAll(store), bytes) << c.name << ": the refused file changed";
        EXPECT_EQ(Listing(m_data), files) << c.name << ": something was made beside it";
    }
}

}  // namespace
