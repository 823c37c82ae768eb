#pragma once
// The persistent preference store: one flat namespace of keys holding an int, a float or a
// text. Every row is mirrored in memory when the store opens, so reads never reach the file
// and allocate nothing; every write is committed to the file at once, in its own transaction,
// so a crash loses at most the write in flight.
//
// A store file that cannot be read is reported once (engine::log::error) and then left alone
// for the rest of the run: the store works in memory on defaults and never writes, truncates
// or re-creates that file, because it may hold saved progress that a later version, or a
// person, can still rescue. A sound file that cannot be written (a read-only disk) is read
// without a trace and its values hold in memory for the run. Main thread only.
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

    /// Sets the value for this run and commits it to the file. Returns true when the value
    /// reached the file; a failed commit is logged (once, see `savesLost`) and the value holds
    /// in memory for the run. Each write also becomes a "pref" record of the event log (when it
    /// is open; with "saved": false when a file was asked for and the value did not reach it)
    /// and is passed to the write observer.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    /// Erases every row, committed. Returns true when the file was emptied (or there is none).
    bool deleteAll();
    /// Checkpoints the write-ahead log into the file and syncs it to the disk: commits already
    /// survive a crash of the process, after this they also survive a power loss.
    void save();

    /// Every stored entry, sorted by key.
    std::vector<Entry> entries() const;
    size_t size() const { return m_rows.size(); }

    /// Called after every write with the key and the stored value. The event log record is
    /// written by the store itself; this is for anything else that wants to watch.
    void setWriteObserver(WriteObserver observer) { m_observer = std::move(observer); }
    /// Called after every commit that reached the file (a platform that must copy the file
    /// somewhere to keep it: the browser's storage).
    void setCommitObserver(std::function<void()> observer) { m_commitObserver = std::move(observer); }

private:
    struct Db;

    bool write(std::string_view key, Entry value);
    bool fail(std::string message);
    void recordWrite(const Entry& entry, bool saved) const;
    void lose(std::string message);

    std::unique_ptr<Db> m_db;
    std::map<std::string, Entry, std::less<>> m_rows;
    std::string m_path;
    std::string m_lastError;
    bool m_lost = false;
    WriteObserver m_observer;
    std::function<void()> m_commitObserver;
};

}  // namespace engine
