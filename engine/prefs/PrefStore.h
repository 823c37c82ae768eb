#pragma once
// The persistent preference store: one flat namespace of keys holding an int, a float or a
// text. Every row is mirrored in memory when the store opens, so reads never reach the file
// and allocate nothing. A write is committed to the file at once, in its own transaction, unless
// a `Transaction` scope is open: then every write of the scope is one commit, so that a crash
// leaves the file with all of a game action's values or none of them.
//
// A store file that cannot be read is reported once (engine::log::error) and then left alone
// for the rest of the run: the store works in memory on defaults and never writes, truncates
// or re-creates that file, because it may hold saved progress that a later version, or a
// person, can still rescue. A sound file that cannot be written (a read-only disk) is read
// without a trace and its values hold in memory for the run. Main thread only.
//
// Test hook: SH_TEST_KILL_AT_STORE_WRITE=N[:before|half|after] (read when a store opens) makes
// the process kill itself with SIGKILL at the Nth write to a store file or its write-ahead log,
// before it, half-way through it or after it (default after). The crash test uses it to stop
// the game at every single write; nothing else may set it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefType { Int = 0, Float = 1, Text = 2 };

class PrefStore {
public:
    /// One stored value; only the member of its type is meaningful.
    struct Entry {
        std::string key;
        PrefType type = PrefType::Int;
        int i = 0;
        float f = 0.0f;
        std::string s;

        /// The value as text: decimal int, shortest float that reads back the same, or the text.
        std::string text() const;
    };
    using WriteObserver = std::function<void(std::string_view key, const Entry& value)>;

    /// While one lives, the store's writes are one commit, made when the outermost scope ends;
    /// a scope opened inside another joins it. The file then holds all of them or none: a failed
    /// commit keeps the file as it was and closes it (see `savesLost`), and a scope left by an
    /// exception commits nothing (the action was cut short) and stops saving for the run, since
    /// memory then holds half an action. The event log's "pref" records and the `afterCommit`
    /// calls of the scope's writes follow the commit. The store must outlive the scope.
    class Transaction {
    public:
        explicit Transaction(PrefStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        PrefStore& m_store;
        int m_exceptions;
    };

    /// A store in memory, on defaults, until `open` succeeds.
    PrefStore();
    ~PrefStore();
    PrefStore(PrefStore&&) noexcept;
    PrefStore& operator=(PrefStore&&) noexcept;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// Opens or creates the store file (and its parent folders) and loads every row. Returns
    /// false, after one error line, when the file cannot be used; the store then runs in memory
    /// on defaults and the file is not touched. Whatever was open before is closed first.
    bool open(const std::string& path);
    /// Loads every row of an existing store file without writing, locking or creating anything
    /// (beside a running game it reads what that game has committed). The store then holds
    /// them in memory and writes reach no file. False, after one error line, when it cannot
    /// be read; a missing file is an empty store.
    bool openReadOnly(const std::string& path);
    /// Closes the file; the store is then empty and in memory.
    void close();

    /// True while writes reach a file.
    bool persistent() const { return m_db != nullptr; }
    /// The file given to the last `open` (empty when none).
    const std::string& path() const { return m_path; }
    /// The last problem reported (the whole line: file and reason); empty when none.
    const std::string& lastError() const { return m_lastError; }
    /// A file was asked for and some write since `open` did not reach it. The first failed
    /// write is reported once and closes the file: what it held stays as it was (nothing half
    /// new), and every later write holds in memory only, silently.
    bool savesLost() const { return m_lost; }

    /// The stored value, or `def` when the key is missing or holds another type.
    int getInt(std::string_view key, int def) const;
    float getFloat(std::string_view key, float def) const;
    std::string getString(std::string_view key, std::string_view def) const;
    /// Copies a stored text into `out` (reusing its capacity); false, `out` untouched, when the
    /// key is missing or holds another type.
    bool tryGetString(std::string_view key, std::string& out) const;
    bool hasKey(std::string_view key) const;
    /// The stored entry, or null. Valid until the next write.
    const Entry* find(std::string_view key) const;

    /// Sets the value for this run and commits it to the file (in a `Transaction`, with the
    /// scope's commit). Returns true when the value reached the file, or in a scope the commit
    /// to come; a failed write is logged (once, see `savesLost`) and the value holds in memory
    /// for the run. Each write also becomes a "pref" record of the event log after its commit
    /// (when the log is open; with "saved": false when a file was asked for and the value did
    /// not reach it) and is passed to the write observer at once.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    /// Erases every row, committed (in a scope, with it). Returns true when the file was emptied
    /// (or there is none).
    bool deleteAll();
    /// Runs `then(saved)` once the writes made so far are committed: at once outside a scope,
    /// else when the outermost scope ends. `saved` is false when a file was asked for and some
    /// write did not reach it (the game then logs no coins it did not save).
    void afterCommit(std::function<void(bool saved)> then);
    /// Called after every commit that reached the file: the one place where values become
    /// saved (a browser build syncs its file system there).
    void setCommitHook(std::function<void()> hook) { m_commitHook = std::move(hook); }
    /// A `Transaction` scope is open.
    bool inTransaction() const { return m_depth > 0; }
    /// Checkpoints the write-ahead log into the file and syncs it to the disk: commits already
    /// survive a crash of the process, after this they also survive a power loss.
    void save();

    /// Every stored entry, sorted by key.
    std::vector<Entry> entries() const;
    size_t size() const { return m_rows.size(); }

    /// Called after every write with the key and the stored value. The event log record is
    /// written by the store itself; this is for anything else that wants to watch.
    void setWriteObserver(WriteObserver observer) { m_observer = std::move(observer); }

private:
    struct Db;
    /// A record or a call waiting for the commit of its write.
    struct Pending {
        enum class Kind { Write, DeleteAll, Call } kind = Kind::Write;
        Entry entry;
        std::function<void(bool)> call;
    };

    bool write(std::string_view key, Entry value);
    enum class Step { Upsert, Clear };
    /// Runs `step` (its values bound) inside the open commit, beginning it when it is the
    /// first; false, the file closed and `failure` reported, when it fails.
    bool inCommit(Step step, const std::string& failure);
    void endTransaction(bool cutShort);
    bool commit();
    void flushPending();
    bool fail(std::string message);
    void recordWrite(const Entry& entry, bool saved) const;
    void lose(std::string message);

    std::unique_ptr<Db> m_db;
    std::map<std::string, Entry, std::less<>> m_rows;
    std::string m_path;
    std::string m_lastError;
    bool m_lost = false;
    WriteObserver m_observer;
    std::function<void()> m_commitHook;
    int m_depth = 0;
    bool m_cutShort = false;
    /// BEGIN has run: the file has an open commit.
    bool m_begun = false;
    std::vector<Pending> m_pending;
};

}  // namespace engine
