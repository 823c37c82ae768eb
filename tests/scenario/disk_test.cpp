// A disk that fills up during play, and one that cannot be written at all: the game plays on
// what it has in memory, says so once, keeps on disk what it had saved, and never logs a save
// that did not happen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "scenario/RunBinary.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using scenario::Exec;
using scenario::Quote;
using scenario::RunResult;

std::vector<std::string> ErrorLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("snakehide: ", 0) != 0) lines.push_back(l);  // the summary is not a problem
    return lines;
}

// The level the run's first match was of.
int FirstLevelStarted(const RunResult& r) {
    for (const engine::Json& e : r.events())
        if (e["type"] == "analytics" && e.value("event", "") == "level started") return e["params"]["level"];
    return -1;
}

class DiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::TestTempDir("sh-disk");
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(m_dir / "data", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(m_dir / "data" / "prefs.db", fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }
    std::string Data() const { return " --data-dir " + Quote((m_dir / "data").string()); }
    int StoredInt(const std::string& key) {
        RunResult r = Exec("prefs get " + key + Data());
        return r.code == 0 ? std::stoi(r.out) : -1;
    }

    /// What the event log shows as saved: the last coins total and the last "Level" written
    /// without "saved": false; and whether any record came after the first lost write.
    struct Logged {
        int coins = -1, level = -1;
        int lostWrites = 0;
        int coinsAfterLoss = 0;
    };
    static Logged Read(const RunResult& r) {
        Logged l;
        for (const engine::Json& e : r.events()) {
            if (e["type"] == "pref" && e.contains("saved")) ++l.lostWrites;
            if (e["type"] == "pref" && e["key"] == "Level" && !e.contains("saved")) l.level = e["value"];
            if (e["type"] == "coins") {
                l.coins = e["total"];
                if (l.lostWrites > 0) ++l.coinsAfterLoss;
            }
        }
        return l;
    }

    fs::path m_dir;
};

TEST_F(DiskTest, ADiskThatFillsUpKeepsWhatWasSavedAndSaysSoOnce) {
    const std::string play = "--headless --autoplay --seed 7 --events -" + Data();
    ASSERT_EQ(Exec(play + " --levels 2").code, 0);
    // The store's write-ahead log may grow a few pages, then the disk is full. SIGXFSZ is
    // ignored, as a full disk sends none: the write fails and the game hears of it.
    RunResult r = Exec(play + " --levels 6", "trap '' XFSZ; ulimit -f 90; ");
    EXPECT_EQ(r.code, 0) << "the game plays on\n" << r.err;
    std::vector<std::string> errors = ErrorLines(r.err);
    ASSERT_EQ(errors.size(), 1u) << r.err;
    EXPECT_NE(errors[0].find("could not be saved"), std::string::npos) << errors[0];
    EXPECT_NE(r.err.find(", not saved"), std::string::npos) << "the summary claims no save: " << r.err;
    EXPECT_EQ(r.err.find("saved level"), std::string::npos) << r.err;

    Logged l = Read(r);
    ASSERT_GT(l.lostWrites, 0) << "the limit was not reached: the test proves nothing";
    EXPECT_EQ(l.coinsAfterLoss, 0) << "a coins record claims a save that did not happen";
    EXPECT_EQ(StoredInt("Coin"), l.coins) << "the disk holds what the log shows as saved";
    EXPECT_EQ(StoredInt("Level"), l.level);
    EXPECT_EQ(Exec("prefs list" + Data()).code, 0) << "the store is sound";
}

TEST_F(DiskTest, AReadOnlyStorePlaysOnWhatItHoldsAndSavesNothing) {
    const std::string play = "--headless --autoplay --seed 7 --events -" + Data();
    ASSERT_EQ(Exec(play + " --levels 2").code, 0);
    const std::string before = Exec("prefs list" + Data()).out;
    const int level = StoredInt("Level");

    // Root writes anywhere: the data folder is then mounted read-only in a mount namespace of
    // the run's own (a read-only disk, as the game meets it), or the game runs as nobody.
    std::string prefix;
    const std::string data = Quote((m_dir / "data").string());
    if (::geteuid() == 0 && std::system("unshare --mount --propagation private true 2>/dev/null") == 0) {
        prefix =
            "unshare --mount --propagation private sh -c "
            "'mount --bind \"$0\" \"$0\" && mount -o remount,ro,bind \"$0\" \"$0\" && exec \"$@\"' " +
            data + " ";
    } else if (::geteuid() == 0) {
        if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no way to take root's writes away";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        fs::permissions(m_dir, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    } else {
        fs::permissions(m_dir / "data", fs::perms::owner_write, fs::perm_options::remove);
        fs::permissions(m_dir / "data" / "prefs.db", fs::perms::owner_write, fs::perm_options::remove);
    }
    RunResult r = Exec(play + " --levels 1", prefix);
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> errors = ErrorLines(r.err);
    ASSERT_EQ(errors.size(), 1u) << r.err;
    EXPECT_NE(errors[0].find("read-only"), std::string::npos) << errors[0];
    EXPECT_NE(r.err.find(", not saved"), std::string::npos) << r.err;

    // It played on from the saved level, not from the start.
    EXPECT_EQ(FirstLevelStarted(r), level);
    Logged l = Read(r);
    EXPECT_EQ(l.coins, -1) << "no coins record for coins that were not saved";
    EXPECT_EQ(Exec("prefs list" + Data()).out, before) << "nothing changed on disk";
    RunResult look = Exec("prefs list" + Data(), prefix);
    EXPECT_EQ(look.code, 0) << "a read-only store is still read: " << look.err;
    EXPECT_EQ(look.out, before);
}

// A disk already full at launch: the store reads fine, so the game plays the saved level and
// saves nothing. The data folder is a small memory disk of the run's own, filled before it starts.
TEST_F(DiskTest, ADiskFullAtLaunchPlaysTheSavedLevel) {
    if (::geteuid() != 0 || std::system("unshare --mount --propagation private true 2>/dev/null") != 0)
        GTEST_SKIP() << "a disk of its own needs root and mount namespaces";
    const std::string play = "--headless --autoplay --seed 7 --events -" + Data();
    ASSERT_EQ(Exec(play + " --levels 2").code, 0);
    const std::string before = Exec("prefs list" + Data()).out;
    const int level = StoredInt("Level");
    fs::copy_file(m_dir / "data" / "prefs.db", m_dir / "saved.db");

    const std::string data = Quote((m_dir / "data").string()), saved = Quote((m_dir / "saved.db").string());
    const std::string prefix = "unshare --mount --propagation private sh -c 'mount -t tmpfs -o size=256k tmpfs " +
                               data + " && cp " + saved + " " + data + "/prefs.db && (dd if=/dev/zero of=" + data +
                               "/fill bs=4k 2>/dev/null; true) && exec \"$@\"' sh ";
    RunResult r = Exec(play + " --until-result", prefix);
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> errors = ErrorLines(r.err);
    ASSERT_EQ(errors.size(), 1u) << r.err;
    EXPECT_NE(errors[0].find("the disk is full"), std::string::npos) << errors[0];
    EXPECT_NE(r.err.find(", not saved"), std::string::npos) << r.err;
    EXPECT_EQ(FirstLevelStarted(r), level) << "the saved level plays";
    EXPECT_EQ(Exec("prefs list" + Data()).out, before);
}

}  // namespace
