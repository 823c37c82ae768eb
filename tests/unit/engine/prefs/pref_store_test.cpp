/*
 * Drives PrefStore against SQLite files in a temporary folder and reads the results back from
 * three sides: the store's memory, the file as a second store sees it, and the records in the
 * event log. The first tests cover typed values, erasing and reopening; the middle ones cover
 * transactions, where values show in memory at once but reach the file, the log and the callbacks
 * when the outer scope ends. The last part feeds the store a table of unusable files and demands
 * one error, a run on defaults and unchanged bytes. The event log is shared by the process, so the
 * fixture clears it around a test.
 */
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"

namespace {

namespace fs = std::filesystem;
using engine::EventLog;
using engine::PrefStore;
using engine::PrefType;

// Owns one folder on disk and removes the whole tree when it goes. Copying is barred because two
// owners of one path would mean that the first to go deletes the folder under the other.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "pref-store-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDir() {
        // With an error code remove_all reports a failure through it instead of throwing a
        // filesystem error, which must not leave a destructor.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// not as an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names every entry below the folder, at any depth, by its path relative to it. The set gives a
// fixed order, whereas a directory iterator promises none, so two listings can be compared
// directly and walked in step.
std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().lexically_relative(dir).string());
    return names;
}

// Errors go to the event log (kept in memory here) instead of the test's output.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setQuiet(true);
        EventLog::get().keepInMemory(true);
        // Records left by an earlier test would otherwise be counted by this one.
        EventLog::get().clearRecords();
    }
    void TearDown() override {
        EventLog::get().keepInMemory(false);
        EventLog::get().clearRecords();
        engine::log::setQuiet(false);
    }

    static std::vector<std::string> errorLines() {
        std::vector<std::string> lines;
        for (const auto& r : EventLog::get().records()) {
            // The type is tested first, so the level and the text are looked up only in log
            // records; the pref records in the same list are passed over.
            if (r["type"] == "log" && r["level"] == "error") lines.push_back(r["text"].get<std::string>());
        }
        return lines;
    }
    static std::vector<engine::Json> prefRecords() {
        std::vector<engine::Json> out;
        for (const auto& r : EventLog::get().records()) {
            if (r["type"] == "pref") out.push_back(r);
        }
        return out;
    }

    std::string storePath() const { return (m_dir.path() / "prefs.db").string(); }

    // A member of the fixture, so it outlives the stores that a test body makes as locals: they
    // close their files before the folder is removed.
    TempDir m_dir;
};

TEST_F(PrefStoreTest, ValuesKeepTheirTypeInMemoryAndAcrossReopen) {
    // Longer than a database page of 4096 bytes, so the value cannot fit into a single page.
    const std::string longText(5000, 'x');
    // The length is given because a string made from the bare literal would end at the NUL and
    // hold just "a".
    const std::string withNul("a\0b", 3);
    // Runs twice: on the store that wrote the values, then on a new one that has nothing but the
    // file. A value that passes the first time and fails the second was lost or changed on its way
    // through the file.
    auto check = [&](const PrefStore& s) {
        EXPECT_EQ(s.getInt("min", 0), INT_MIN);
        EXPECT_EQ(s.getInt("max", 0), INT_MAX);
        EXPECT_EQ(s.getInt("neg", 0), -7);
        EXPECT_EQ(s.getFloat("f", 0.0f), 0.7f);
        // Lies below the smallest normal float, about 1.18e-38, so it would read as 0 if subnormal
        // values were flushed on the way.
        EXPECT_EQ(s.getFloat("tiny", 0.0f), 1e-38f);
        EXPECT_EQ(s.getFloat("inf", 0.0f), INFINITY);
        // NaN is unequal to itself, so EXPECT_EQ could not pass. It is also a hard value to store:
        // SQLite turns a NaN bound as a double into NULL, and the reopened store must still answer
        // NaN.
        EXPECT_TRUE(std::isnan(s.getFloat("nan", 0.0f)));
        EXPECT_EQ(s.getString("empty", "def"), "");
        EXPECT_EQ(s.getString("utf8", ""), "Русский 日本語");
        EXPECT_EQ(s.getString("long", ""), longText);
        EXPECT_EQ(s.getString("nul", ""), withNul);
        EXPECT_EQ(s.getString("Localization.language", ""), "de-AT");
        std::string out = "keep";
        EXPECT_TRUE(s.tryGetString("utf8", out));
        EXPECT_EQ(out, "Русский 日本語");
    };
    {
        PrefStore store;
        ASSERT_TRUE(store.open(storePath())) << store.lastError();
        EXPECT_TRUE(store.persistent());
        // The braced list is evaluated in full, left to right, before the loop body starts, so one
        // write that fails does not keep the later ones from running.
        for (bool ok : {store.setInt("min", INT_MIN), store.setInt("max", INT_MAX), store.setInt("neg", -7),
                        store.setFloat("f", 0.7f), store.setFloat("tiny", 1e-38f), store.setFloat("inf", INFINITY),
                        store.setFloat("nan", NAN), store.setString("empty", ""),
                        store.setString("utf8", "Русский 日本語"), store.setString("long", longText),
                        store.setString("nul", withNul), store.setString("Localization.language", "de-AT")}) {
            EXPECT_TRUE(ok);
        }
        check(store);
    }
    PrefStore reopened;
    ASSERT_TRUE(reopened.open(storePath())) << reopened.lastError();
    check(reopened);
    EXPECT_EQ(reopened.size(), 12u);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefStoreTest, MissingKeysAndOtherTypesReadTheDefault) {
    PrefStore store;
    ASSERT_TRUE(store.open(storePath()));
    store.setInt("i", 5);
    store.setFloat("f", 2.5f);
    store.setString("s", "text");

    EXPECT_EQ(store.getInt("missing", 42), 42);
    EXPECT_EQ(store.getFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("missing", "def"), "def");
    EXPECT_FALSE(store.hasKey("missing"));
    std::string out = "untouched";
    // A failed try must leave the caller's string as it was, here because the key exists but holds
    // an int.
    EXPECT_FALSE(store.tryGetString("i", out));
    EXPECT_EQ(out, "untouched");

    // Nothing is converted between types: the int 5 read as a float gives the default -1, not 5.0.
    // hasKey, further down, looks at the key alone and ignores the type.
    EXPECT_EQ(store.getFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.getString("i", "def"), "def");
    EXPECT_EQ(store.getInt("f", -1), -1);
    EXPECT_EQ(store.getString("f", "def"), "def");
    EXPECT_EQ(store.getInt("s", -1), -1);
    EXPECT_EQ(store.getFloat("s", -1.0f), -1.0f);
    for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store.hasKey(key)) << key;

    // Writing another type replaces the row's type, also on the file.
    store.setString("i", "now text");
    // Closing and opening again makes the answers come from the file, so an old int row left
    // beside or instead of the text would show.
    store.close();
    ASSERT_TRUE(store.open(storePath()));
    EXPECT_EQ(store.getInt("i", -1), -1);
    EXPECT_EQ(store.getString("i", ""), "now text");
}

TEST_F(PrefStoreTest, EntriesAreSortedWithTheirText) {
    PrefStore store;
    ASSERT_TRUE(store.open(storePath()));
    store.setString("b", "two");
    store.setFloat("c", 0.1f);
    store.setInt("a", -3);
    // Written in the order b, c, a and expected as a, b, c: the order is by key, not by time of
    // writing.
    auto entries = store.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type, PrefType::Int);
    EXPECT_EQ(entries[0].text(), "-3");
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].text(), "two");
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(entries[2].type, PrefType::Float);
    // The text is the short form of the float. Widened to a double first, 0.1f would print as
    // 0.10000000149 or similar.
    EXPECT_EQ(entries[2].text(), "0.1");
}

TEST_F(PrefStoreTest, DeleteAllErasesTheFileToo) {
    PrefStore store;
    ASSERT_TRUE(store.open(storePath()));
    store.setInt("Coin", 10);
    store.setString("Localization.language", "fr-FR");
    EXPECT_TRUE(store.deleteAll());
    EXPECT_FALSE(store.hasKey("Coin"));
    EXPECT_EQ(store.size(), 0u);
    store.save();
    store.close();

    // If the erase had touched just the memory, Coin and the language would come back here.
    ASSERT_TRUE(store.open(storePath()));
    EXPECT_EQ(store.size(), 0u);
    store.setInt("Level", 3);  // the store works on after an erase
    store.close();
    ASSERT_TRUE(store.open(storePath()));
    EXPECT_EQ(store.getInt("Level", 1), 3);
    EXPECT_FALSE(store.hasKey("Coin"));
}

TEST_F(PrefStoreTest, CreatesMissingFoldersAndAcceptsAnEmptyFile) {
    PrefStore nested;
    fs::path deep = m_dir.path() / "a" / "b" / "prefs.db";
    ASSERT_TRUE(nested.open(deep.string())) << nested.lastError();
    nested.setInt("k", 1);
    EXPECT_TRUE(fs::exists(deep));

    // A zero-length file is what a crash during the very first launch can leave behind.
    writeBytes(storePath(), "");
    PrefStore empty;
    ASSERT_TRUE(empty.open(storePath())) << empty.lastError();
    // The empty file has to become a working store, so opening it is not enough: a value must also
    // survive a close and a reopen.
    EXPECT_TRUE(empty.setInt("k", 2));
    empty.close();
    ASSERT_TRUE(empty.open(storePath()));
    EXPECT_EQ(empty.getInt("k", 0), 2);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefStoreTest, EachWriteIsAnEventRecordAndReachesTheObserver) {
    PrefStore store;  // in memory: records do not depend on the file
    std::vector<std::string> seen;
    store.setWriteObserver(
        [&](std::string_view key, const PrefStore::Entry& e) { seen.push_back(std::string(key) + "=" + e.text()); });
    store.setInt("Coin", 25);
    store.setFloat("SoundVolume", 0.7f);
    store.setString("Localization.language", "ru-RU");

    auto records = prefRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["key"], "Coin");
    // The record keeps the kind of number, so an int stays an integer in the JSON and a float
    // stays a float.
    EXPECT_TRUE(records[0]["value"].is_number_integer());
    EXPECT_EQ(records[0]["value"], 25);
    EXPECT_TRUE(records[1]["value"].is_number_float());
    // 0.7f widened to a double would dump as about 0.699999988, so the record must carry the short
    // decimal instead.
    EXPECT_EQ(records[1]["value"].dump(), "0.7");
    EXPECT_EQ(records[2]["value"], "ru-RU");
    EXPECT_EQ(seen, (std::vector<std::string>{"Coin=25", "SoundVolume=0.7", "Localization.language=ru-RU"}));
}

// ---- one commit for a whole action ----

// What another process sees of the file (reading what is committed, never what is pending).
std::map<std::string, std::string> onDisk(const std::string& path) {
    // A second, read-only store on the same path has its own view of the file, so it sees
    // committed rows while the writer still has a scope open. If it cannot open the file, the "?"
    // entry spoils the comparison and puts the reason into the test's output. A missing file is no
    // such failure: it reads as an empty store.
    PrefStore reader;
    std::map<std::string, std::string> out;
    if (!reader.openReadOnly(path)) out["?"] = reader.lastError();
    for (const auto& e : reader.entries()) out[e.key] = e.text();
    return out;
}

TEST_F(PrefStoreTest, AScopeIsOneCommitThatItsRecordsAndCallsFollow) {
    PrefStore store;
    ASSERT_TRUE(store.open(storePath()));
    int commits = 0;
    // Counts commits. The write of Coin outside a scope is a commit of its own, which makes 1; the
    // whole purchase below, with its inner scope, may add just one more.
    store.setCommitHook([&] { ++commits; });
    ASSERT_TRUE(store.setInt("Coin", 300));
    EXPECT_EQ(commits, 1);
    // Drops the record of Coin = 300, so that the three counted later are those of the scope.
    EventLog::get().clearRecords();
    std::vector<std::string> calls;
    {
        PrefStore::Transaction purchase(store);
        EXPECT_TRUE(store.inTransaction());
        EXPECT_TRUE(store.setInt("Coin", 100));
        store.afterCommit([&](bool saved) { calls.push_back(saved ? "saved" : "lost"); });
        {
            // When this inner scope ends nothing may be committed: the count is still 1 and the
            // file still says 300 in the checks after it.
            PrefStore::Transaction inner(store);  // joins the outer scope
            store.setInt("ChildSkin1", 1);
        }
        store.setInt("ChoseChildSkinId", 1);
        EXPECT_EQ(store.getInt("Coin", 0), 100) << "memory has every value at once";
        EXPECT_EQ(onDisk(storePath()), (std::map<std::string, std::string>{{"Coin", "300"}}))
            << "the file has none of them until the scope ends";
        EXPECT_TRUE(prefRecords().empty()) << "no record runs ahead of its commit";
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(commits, 1);
    }
    // The end of the outer scope is the commit. The file now has the three values together, the
    // records follow in the order of the writes, and the call registered in the middle runs with
    // true.
    EXPECT_FALSE(store.inTransaction());
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(onDisk(storePath()),
              (std::map<std::string, std::string>{{"Coin", "100"}, {"ChildSkin1", "1"}, {"ChoseChildSkinId", "1"}}));
    auto records = prefRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["key"], "Coin");
    EXPECT_EQ(records[2]["key"], "ChoseChildSkinId");
    // A record carries the "saved" field when its commit failed; a record of a successful one goes
    // without it.
    EXPECT_FALSE(records[0].contains("saved"));
    EXPECT_EQ(calls, std::vector<std::string>{"saved"});

    // Outside a scope a call runs at once; an empty scope commits nothing.
    store.afterCommit([&](bool saved) { calls.push_back(saved ? "saved" : "lost"); });
    EXPECT_EQ(calls.size(), 2u);
    { PrefStore::Transaction nothing(store); }
    EXPECT_EQ(commits, 2);
}

TEST_F(PrefStoreTest, ACommitThatFailsLeavesTheFileAtTheLastWholeAction) {
    PrefStore store;
    ASSERT_TRUE(store.open(storePath()));
    ASSERT_TRUE(store.setInt("Coin", 300));
    // The disk fills: no file may grow any more (and the signal of it is not sent, as with a
    // full disk).
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Growing a file past the limit raises SIGXFSZ, which by default ends the process. Once it is
    // ignored the write just fails with an error, and the store has to deal with that.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = before;
    // SQLite appends a commit to the write-ahead log, so a limit equal to the log's present size
    // makes the next commit fail while what is already there stays readable. Only the soft limit
    // is lowered, so the old one can be put back without special rights.
    full.rlim_cur = fs::file_size(storePath() + "-wal");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    std::vector<bool> calls;
    {
        PrefStore::Transaction purchase(store);
        store.setInt("Coin", 100);
        store.setInt("ChildSkin1", 1);
        store.afterCommit([&](bool saved) { calls.push_back(saved); });
    }
    // The limit holds for the whole process, so it is lifted before the checks, which may write
    // output of their own. The signal handler comes back after it, when an oversized write can no
    // longer raise the signal.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(store.savesLost());
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.getInt("ChildSkin1", 0), 1) << "the run plays on from memory";
    EXPECT_EQ(calls, std::vector<bool>{false});
    auto errors = errorLines();
    // One failed commit gives one error line that names the keys it lost, not one line for each
    // key.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Coin\", \"ChildSkin1\" could not be saved"), std::string::npos) << errors[0];
    for (const auto& r : prefRecords()) {
        if (r["key"] == "Coin" && r["value"] == 300) continue;  // the commit before the disk filled
        // The default is true, so a record that lacks the field fails here instead of passing as a
        // lost one.
        EXPECT_EQ(r.value("saved", true), false) << r.dump();
    }
    store.close();
    // Read after the close, so a close that still pushed the lost values into the file would be
    // caught as well. Coin must be 300 and ChildSkin1 absent: half of the purchase would be worse
    // than none.
    EXPECT_EQ(onDisk(storePath()), (std::map<std::string, std::string>{{"Coin", "300"}}));
}

TEST_F(PrefStoreTest, AScopeCutShortByAnErrorSavesNoneOfItAndSavingStops) {
    PrefStore store;
    ASSERT_TRUE(store.open(storePath()));
    ASSERT_TRUE(store.setInt("Coin", 300));
    try {
        // The exception destroys the scope while the stack unwinds. Its destructor has to tell
        // this from a normal end, since no call in the body says whether to commit.
        PrefStore::Transaction purchase(store);
        store.setInt("Coin", 100);
        throw std::runtime_error("a programming error half-way");
    } catch (const std::runtime_error&) {}
    EXPECT_TRUE(store.savesLost()) << "memory holds half an action: nothing more may reach the file";
    // A single write outside any scope is refused too. Saved on top of the abandoned purchase, it
    // would put a state on disk that no whole action ever produced.
    EXPECT_FALSE(store.setInt("Level", 4));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("cut short"), std::string::npos) << errorLines()[0];
    store.close();
    EXPECT_EQ(onDisk(storePath()), (std::map<std::string, std::string>{{"Coin", "300"}}));
}

TEST_F(PrefStoreTest, ReadingOnlyCreatesNothingAndSeesWhatAWriterCommitted) {
    const fs::path missing = m_dir.path() / "none" / "prefs.db";
    PrefStore reader;
    // A store that does not exist yet counts as an empty one, so opening it succeeds.
    EXPECT_TRUE(reader.openReadOnly(missing.string()));
    EXPECT_EQ(reader.size(), 0u);
    EXPECT_FALSE(fs::exists(missing.parent_path())) << "looking makes no folder";

    PrefStore writer;
    ASSERT_TRUE(writer.open(storePath()));
    writer.setInt("Coin", 7);
    // Taken while the writer is open, so its log files are in the list. The reader must neither
    // add files of its own nor clear the writer's away when it closes.
    auto before = listing(m_dir.path());
    ASSERT_TRUE(reader.openReadOnly(storePath())) << reader.lastError();
    EXPECT_EQ(reader.getInt("Coin", 0), 7) << "through the writer's log";
    EXPECT_FALSE(reader.setInt("Coin", 8)) << "its writes reach no file";
    reader.close();
    EXPECT_EQ(listing(m_dir.path()), before);
    EXPECT_EQ(writer.getInt("Coin", 0), 7);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefStoreTest, MovedStoreKeepsItsFile) {
    PrefStore first;
    ASSERT_TRUE(first.open(storePath()));
    first.setInt("k", 1);
    // The open file goes over to second, while first stays alive until the test ends and is not
    // used again. The write and the reopen below show that second really commits to the file.
    PrefStore second = std::move(first);
    EXPECT_TRUE(second.persistent());
    EXPECT_TRUE(second.setInt("k", 2));
    second.close();
    PrefStore check;
    ASSERT_TRUE(check.open(storePath()));
    EXPECT_EQ(check.getInt("k", 0), 2);
}

// ---- files that must not be touched ----

struct BadFile {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* file;  // where the store is opened, inside the test's folder
    // Lays the bad file (or folder) at `path` inside `dir`.
    void (*make)(const fs::path& dir, const fs::path& path);
    const char* reason;  // a part of the error line
};

// Gives the bytes of a store that is in order, for the cases below to damage at one chosen place.
// The inner block closes the store before the file is read: closing the last connection moves
// SQLite's log into the main file, and without that the bytes could lack rows. The scratch folder
// is removed so that it does not show in the test's listing.
std::string validStoreBytes(const fs::path& dir) {
    fs::path scratch = dir / "scratch" / "valid.db";
    {
        PrefStore s;
        s.open(scratch.string());
        // 200 values of 100 characters make at least 20000 bytes, so the table spreads over
        // several pages and there is something to damage behind the first.
        for (int i = 0; i < 200; ++i) s.setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    std::string bytes = readBytes(scratch);
    fs::remove_all(dir / "scratch");
    return bytes;
}

// Writes the highest byte first, as SQLite's header has its numbers: 0x12345678 becomes 12 34 56
// 78. The four bytes must already exist, since the string is not made longer.
void putBigEndian(std::string& bytes, size_t offset, uint32_t v) {
    for (int b = 0; b < 4; ++b) bytes[offset + b] = static_cast<char>((v >> (24 - 8 * b)) & 0xff);
}

// The cases go wrong at different depths: files that are no database, databases with damage
// inside, sound databases that are not this store's, and paths where no file can be. The reason is
// matched as a part of the error line, so rewording a message in the store means changing it here.
// The functions capture nothing, which lets them convert to the plain pointer in BadFile.
const BadFile kBadFiles[] = {
    {"RandomBytes", "prefs.db",
     [](const fs::path&, const fs::path& p) {
         // The fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         writeBytes(p, bytes);
     },
     "not a database"},
    {"TextFile", "prefs.db", [](const fs::path&, const fs::path& p) { writeBytes(p, "Coin=100\nLevel=7\n"); },
     "not a database"},
    {"SqliteHeaderThenGarbage", "prefs.db",
     [](const fs::path&, const fs::path& p) {
         // The length of 16 keeps the NUL that belongs to the signature. With 4080 filler bytes
         // the file is 4096 long: it begins like a database, and what follows makes no sense as
         // one.
         std::string bytes("SQLite format 3\0", 16);
         bytes += std::string(4080, '\x5a');
         writeBytes(p, bytes);
     },
     "cannot be read"},
    {"DamagedPages", "prefs.db",
     [](const fs::path& dir, const fs::path& p) {
         std::string bytes = validStoreBytes(dir);
         // Starts at byte 4112, so the first page with the header and the schema stays whole, as
         // do the first 16 bytes of the second. The file therefore looks right at first, and the
         // damage shows when the rows are read.
         for (size_t i = 4096 + 16; i < bytes.size(); i += 7) bytes[i] = '\x13';
         writeBytes(p, bytes);
     },
     "cannot be read"},
    // Found by the fuzzer: a database with no table, so that it looked new, whose free list
    // points past its end; the store switched its journal before finding it unusable.
    {"EmptyDatabaseWithADamagedFreeList", "prefs.db",
     [](const fs::path&, const fs::path& p) {
         std::string bytes("SQLite format 3\0", 16);
         bytes.resize(4096, '\0');
         bytes[16] = 0x10;  // pages of 4096 bytes
         // 1 in both bytes stands for a rollback journal. A switch to write-ahead logging would
         // turn them into 2, which the test's comparison of the bytes would catch.
         bytes[18] = bytes[19] = 1;
         // SQLite accepts no other values here than 64, 32 and 32; with others it would reject the
         // header before it ever came to the free list.
         bytes[21] = 0x40, bytes[22] = bytes[23] = 0x20;
         putBigEndian(bytes, 24, 2);       // change counter
         putBigEndian(bytes, 28, 2);       // pages in the file
         putBigEndian(bytes, 32, 0x8000);  // the free list's first page: far past the end
         putBigEndian(bytes, 40, 1);       // schema cookie
         putBigEndian(bytes, 44, 4);       // schema format
         putBigEndian(bytes, 56, 1);       // UTF-8
         putBigEndian(bytes, 92, 10);
         putBigEndian(bytes, 96, 1);
         bytes[100] = 0x0d;  // page 1: an empty table leaf
         writeBytes(p, bytes);
     },
     "damaged"},
    {"AnotherProgramsDatabase", "prefs.db",
     [](const fs::path& dir, const fs::path& p) {
         // Apart from the application id this is a working store with 200 rows, so the id alone
         // must be enough to keep the store from using it.
         std::string bytes = validStoreBytes(dir);
         putBigEndian(bytes, 68, 0x12345678);  // application id
         writeBytes(p, bytes);
     },
     "another program"},
    {"NewerSchema", "prefs.db",
     [](const fs::path& dir, const fs::path& p) {
         std::string bytes = validStoreBytes(dir);
         putBigEndian(bytes, 60, 2);  // user version
         writeBytes(p, bytes);
     },
     "newer version"},
    {"WrongColumns", "prefs.db",
     [](const fs::path& dir, const fs::path& p) {
         std::string bytes = validStoreBytes(dir);
         // The table's text in the schema: same length, one column renamed.
         size_t at = bytes.find("sval TEXT");
         // A fatal assertion returns from this function only; the test asks HasFatalFailure
         // afterwards to stop as well.
         ASSERT_NE(at, std::string::npos);
         // "sval" becomes "xval". Since the length stays the same, no size or offset in the page
         // needs changing and SQLite still reads the file without complaint; just the column's
         // name is wrong.
         bytes[at] = 'x';
         writeBytes(p, bytes);
     },
     "wrong schema"},
    {"Folder", "prefs.db",
     [](const fs::path&, const fs::path& p) {
         // The folder has the store's own name. The file inside it is part of the recursive
         // listing, so its loss or change would be noticed.
         fs::create_directories(p);
         writeBytes(p / "inside.txt", "keep me");
     },
     "folder"},
    {"ParentIsAFile", "sub/prefs.db",
     [](const fs::path& dir, const fs::path&) { writeBytes(dir / "sub", "a file where a folder should be"); },
     "cannot be created"},
};

// Takes over the fixture's temporary folder and log handling, and runs the test body once for each
// row of the table.
class PrefStoreBadFileTest : public PrefStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefStoreBadFileTest, ReportedOnceThenRunsOnDefaultsAndLeavesTheFileAlone) {
    const BadFile& bad = GetParam();
    fs::path path = m_dir.path() / bad.file;
    bad.make(m_dir.path(), path);
    if (HasFatalFailure()) return;

    auto before = listing(m_dir.path());
    std::vector<std::string> bytesBefore;
    for (const auto& name : before) {
        fs::path f = m_dir.path() / name;
        // Folders get an empty entry so that the bytes stay in step with the names: entry n
        // belongs to the nth name of the sorted set.
        bytesBefore.push_back(fs::is_regular_file(f) ? readBytes(f) : std::string());
    }

    {
        PrefStore store;
        EXPECT_FALSE(store.open(path.string()));
        EXPECT_FALSE(store.persistent());
        auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(bad.reason), std::string::npos) << errors[0];
        EXPECT_EQ(store.lastError(), errors[0]);

        EXPECT_EQ(store.size(), 0u);
        // Several of the files do contain a row "key1". The default shows that nothing of a
        // rejected file was loaded, not even the part that could be read.
        EXPECT_EQ(store.getInt("key1", -1), -1);
        EXPECT_FALSE(store.setInt("Coin", 5));  // holds in memory, reaches no file
        EXPECT_EQ(store.getInt("Coin", 0), 5);
        store.setString("key1", "mine");
        // Erasing and saving are the calls most likely to harm a file that was refused, so they
        // run here before the bytes are compared.
        store.deleteAll();
        store.setFloat("SoundVolume", 0.5f);
        store.save();
        EXPECT_EQ(errorLines().size(), 1u) << "writes in memory are not errors";
    }

    // Checked after the block, when the store is destroyed, so that files left behind or removed
    // by its closing count too.
    EXPECT_EQ(listing(m_dir.path()), before) << "no file appears or vanishes beside the store";
    size_t n = 0;
    for (const auto& name : before) {
        fs::path f = m_dir.path() / name;
        if (fs::is_regular_file(f)) {
            EXPECT_EQ(readBytes(f), bytesBefore[n]) << name << " changed";
        }
        // Advances for folders as well, although they are not compared; otherwise the names after
        // a folder would be held against the wrong bytes.
        ++n;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PrefStoreBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, OpeningAGoodFileAfterABadOneWorks) {
    writeBytes(storePath(), "not a database at all, just words");
    PrefStore store;
    // The same object is used for both files: a failed open must not bar the next one, and a
    // successful open has to clear the old error text.
    EXPECT_FALSE(store.open(storePath()));
    fs::path good = m_dir.path() / "good.db";
    EXPECT_TRUE(store.open(good.string())) << store.lastError();
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.lastError().empty());
    EXPECT_TRUE(store.setInt("k", 1));
}

}  // namespace
