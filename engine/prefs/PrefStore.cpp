#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/math/FloatText.h"
#include "engine/prefs/KillAtWrite.h"
#include "engine/resources/Json.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours ('SnkH') so that a database of another program is never adopted.
constexpr int kApplicationId = 0x536E6B48;
constexpr int kSchemaVersion = 1;
// Another process (the `prefs` command beside a running game) may hold the write lock briefly.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kColumns[] = {"key", "type", "ival", "fval", "sval"};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

std::string reasonOf(sqlite3* db, int rc) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The system's error number is only about this failure for the file-level codes; otherwise
    // it may be left over from SQLite probing for a journal that is not there.
    int primary = rc & 0xff;
    bool fileLevel = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_PERM ||
                     primary == SQLITE_READONLY || primary == SQLITE_FULL;
    int sys = db && fileLevel ? sqlite3_system_errno(db) : 0;
    if (sys != 0) reason += std::string(" (") + std::strerror(sys) + ")";
    return reason;
}

StmtPtr prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return StmtPtr(stmt);
}

// Runs a statement that yields one integer (a pragma read); rc receives the step result.
int64_t readInt(sqlite3* db, const char* sql, int& rc) {
    StmtPtr stmt = prepare(db, sql, rc);
    if (rc != SQLITE_OK) return 0;
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        rc = SQLITE_OK;
        return sqlite3_column_int64(stmt.get(), 0);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return 0;
}

std::string shortest(float f) { return shortestText(f); }

// The float as the JSON number that prints like the float itself (0.7, not 0.699999988...).
Json floatJson(float f) {
    if (!std::isfinite(f)) return Json(nullptr);
    char buf[32];
    char* end = writeShortest(buf, buf + sizeof buf, f);
    double d = 0.0;
    readFloat(buf, end, d);
    return Json(d);
}

#ifdef __EMSCRIPTEN__
// In the browser the file lives in memory, and the page copies the whole folder to IndexedDB
// after commits, each copy in one transaction: what is stored is always the file as it was
// between two commits, whatever happens to the tab. A journal file would only be one more file
// to copy; the journal in memory still rolls back a statement that fails.
constexpr const char* kJournalPragma = "PRAGMA journal_mode=MEMORY";
constexpr const char* kJournalMode = "memory";
constexpr const char* kSynchronousPragma = "PRAGMA synchronous=OFF";
#else
// A write-ahead log, synced at checkpoints: a crash of the process loses no commit.
constexpr const char* kJournalPragma = "PRAGMA journal_mode=WAL";
constexpr const char* kJournalMode = "wal";
constexpr const char* kSynchronousPragma = "PRAGMA synchronous=NORMAL";
#endif

// One attempt at opening a store file, in the phases that PrefStore::open lists. A phase that
// fails returns false with the store's whole error line in `problem()`. Everything up to the
// loaded rows only reads: a file that is not ours, or is damaged, must come out of here byte
// for byte as it went in.
class Opening {
public:
    explicit Opening(const std::string& path) : m_path(path) {}

    bool locate();
    bool connect();
    bool checkMarks();
    bool checkTable();
    bool checkHealth();
    bool loadRows(std::map<std::string, PrefStore::Entry, std::less<>>& rows);
    bool checkWritable();
    bool switchJournal();
    bool createSchema();
    bool prepareStatements(StmtPtr& upsert, StmtPtr& clear, StmtPtr& begin, StmtPtr& commit);

    const std::string& problem() const { return m_problem; }
    DbPtr takeConnection() { return std::move(m_db); }
    /// Why the phase failed if it failed because the file or its folder cannot be written (a
    /// read-only disk, a full one); empty when it failed for another reason.
    std::string unwritable() const {
        const int primary = m_rc & 0xff;
        if (m_readOnly || primary == SQLITE_READONLY) return "it is read-only";
        const int sys = m_db ? sqlite3_system_errno(m_db.get()) : 0;
        // Reading a write-ahead-log file makes its shared-memory file first: on a full disk that
        // fails, though the file itself reads fine.
        if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && (sys == ENOSPC || sys == EDQUOT)))
            return "the disk is full";
        // On a read-only disk SQLite cannot open such a file at all.
        std::error_code ec;
        if (primary == SQLITE_CANTOPEN && fs::is_regular_file(m_file, ec) &&
            (::access(m_file.c_str(), W_OK) != 0 || ::access(m_file.parent_path().c_str(), W_OK) != 0))
            return "it is read-only";
        return {};
    }
    /// Closes the connection and removes the write-ahead log and shared-memory files that
    /// opening made beside a file that was then refused (an empty log only: nothing is lost).
    void forgetSideFiles() {
        m_db.reset();
        std::error_code ec;
        const std::string wal = m_file.string() + "-wal";
        if (m_hadWal || !fs::exists(wal, ec) || fs::file_size(wal, ec) != 0 || ec) return;
        fs::remove(wal, ec);
        if (!m_hadShm) fs::remove(m_file.string() + "-shm", ec);
    }
    /// Reads the rows of a file that cannot be written, without touching it or its folder.
    bool readOnlyRows(std::map<std::string, PrefStore::Entry, std::less<>>& rows);

private:
    bool refuse(std::string line) {
        m_problem = std::move(line);
        return false;
    }
    bool unreadable(const std::string& reason) {
        return refuse("preference store " + m_path + " cannot be read: " + reason +
                      "; running on defaults, the file is left untouched");
    }
    bool unusable(const char* step) {
        return refuse("preference store " + m_path + " cannot be used (" + step + "): " + reasonOf(m_db.get(), m_rc) +
                      "; running on defaults");
    }

    const std::string& m_path;
    fs::path m_file;
    DbPtr m_db;
    int m_rc = SQLITE_OK;
    bool m_fresh = false;
    bool m_readOnly = false;
    bool m_schemaMade = false;
    bool m_hadWal = false;
    bool m_hadShm = false;
    std::string m_problem;
};

bool Opening::locate() {
    std::error_code ec;
    // Absolute, so that a name like "file:x" is never taken for an SQLite URI.
    m_file = fs::absolute(fs::path(m_path), ec);
    if (ec) return unreadable(ec.message());
    if (fs::is_directory(m_file, ec)) return unreadable("it is a folder");
    fs::path parent = m_file.parent_path();
    if (fs::is_directory(parent, ec)) return true;
    fs::create_directories(parent, ec);
    if (!ec) return true;
    return refuse("preference store " + m_path + " cannot be created: folder " + parent.string() + ": " + ec.message() +
                  "; running on defaults");
}

bool Opening::connect() {
    std::error_code ec;
    m_hadWal = fs::exists(m_file.string() + "-wal", ec);
    m_hadShm = fs::exists(m_file.string() + "-shm", ec);
    sqlite3* raw = nullptr;
    m_rc = sqlite3_open_v2(m_file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           KillAtWriteVfs());
    m_db.reset(raw);
    if (m_rc != SQLITE_OK) return unreadable(reasonOf(m_db.get(), m_rc));
    sqlite3_busy_timeout(m_db.get(), kBusyTimeoutMs);
    return true;
}

bool Opening::checkMarks() {
    sqlite3* db = m_db.get();
    int64_t appId = readInt(db, "PRAGMA application_id", m_rc);
    if (m_rc != SQLITE_OK) return unreadable(reasonOf(db, m_rc));
    int64_t version = readInt(db, "PRAGMA user_version", m_rc);
    if (m_rc != SQLITE_OK) return unreadable(reasonOf(db, m_rc));
    int64_t objects = readInt(db, "SELECT count(*) FROM sqlite_master", m_rc);
    if (m_rc != SQLITE_OK) return unreadable(reasonOf(db, m_rc));
    if (appId != 0 && appId != kApplicationId) return unreadable("it belongs to another program");
    if (version > kSchemaVersion) {
        return unreadable("it was written by a newer version of the game (schema " + std::to_string(version) + ")");
    }
    m_fresh = objects == 0;
    return true;
}

bool Opening::checkTable() {
    sqlite3* db = m_db.get();
    // A file with no table yet is new only if it is sound: one with a broken free list would
    // be written to (the journal switch, the schema) before it failed, so it is checked first.
    if (m_fresh) return checkHealth();
    StmtPtr info = prepare(db, "PRAGMA table_info(prefs)", m_rc);
    if (m_rc != SQLITE_OK) return unreadable(reasonOf(db, m_rc));
    std::vector<std::string> columns;
    while ((m_rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        auto name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
        columns.emplace_back(name ? name : "");
    }
    if (m_rc != SQLITE_DONE) return unreadable(reasonOf(db, m_rc));
    if (columns.empty()) return unreadable("wrong schema: it has no preference table");
    bool same = columns.size() == std::size(kColumns);
    for (size_t c = 0; same && c < columns.size(); ++c) same = columns[c] == kColumns[c];
    if (!same) return unreadable("wrong schema: the preference table has other columns");
    // The game never makes a trigger: one in the file would change what the game's writes do.
    const int64_t triggers = readInt(db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'", m_rc);
    if (m_rc != SQLITE_OK) return unreadable(reasonOf(db, m_rc));
    if (triggers > 0) return unreadable("wrong schema: it holds a trigger, which the game's store never has");
    return checkHealth();
}

bool Opening::checkHealth() {
    sqlite3* db = m_db.get();
    StmtPtr check = prepare(db, "PRAGMA quick_check", m_rc);
    if (m_rc != SQLITE_OK) return unreadable(reasonOf(db, m_rc));
    m_rc = sqlite3_step(check.get());
    if (m_rc != SQLITE_ROW) return unreadable(reasonOf(db, m_rc));
    auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::strcmp(verdict, "ok") != 0) {
        return unreadable(std::string("the file is damaged: ") + (verdict ? verdict : "?"));
    }
    return true;
}

bool Opening::loadRows(std::map<std::string, PrefStore::Entry, std::less<>>& rows) {
    if (m_fresh) return true;
    sqlite3* db = m_db.get();
    StmtPtr select = prepare(db, "SELECT key, type, ival, fval, sval FROM prefs", m_rc);
    if (m_rc != SQLITE_OK) return unreadable(reasonOf(db, m_rc));
    while ((m_rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        PrefStore::Entry e;
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        e.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        int64_t type = sqlite3_column_int64(s, 1);
        if (type == static_cast<int>(PrefType::Int)) {
            int64_t v = sqlite3_column_int64(s, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                log::warning("preference store " + m_path + ": \"" + e.key + "\" holds an int out of range; ignored");
                continue;
            }
            e.type = PrefType::Int;
            e.i = static_cast<int>(v);
        } else if (type == static_cast<int>(PrefType::Float)) {
            e.type = PrefType::Float;
            // SQLite keeps NaN as NULL.
            e.f = sqlite3_column_type(s, 3) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                           : static_cast<float>(sqlite3_column_double(s, 3));
        } else if (type == static_cast<int>(PrefType::Text)) {
            e.type = PrefType::Text;
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 4));
            e.s.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 4)));
        } else {
            log::warning("preference store " + m_path + ": \"" + e.key + "\" has an unknown type; ignored");
            continue;
        }
        std::string k = e.key;
        rows.emplace(std::move(k), std::move(e));
    }
    if (m_rc != SQLITE_DONE) return unreadable(reasonOf(db, m_rc));
    return true;
}

bool Opening::readOnlyRows(std::map<std::string, PrefStore::Entry, std::less<>>& rows) {
    m_db.reset();
    m_fresh = false;
    std::error_code ec;
    if (m_file.empty()) m_file = fs::absolute(fs::path(m_path), ec);
    if (ec) return unreadable(ec.message());
    std::string uri = "file:";
    for (unsigned char c : m_file.string()) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    // With a write-ahead log beside it (a game running, or one that crashed) the file is read
    // through it, so what a running game committed is seen. Without one, or where that cannot
    // be done (a read-only disk), it is read as it lies: no lock, no shared-memory file beside
    // it, nothing written anywhere.
    const bool withLog = fs::exists(m_file.string() + "-wal", ec);
    static constexpr const char* kModes[] = {"?mode=ro", "?mode=ro&immutable=1"};
    for (size_t m = withLog ? 0 : 1; m < std::size(kModes); ++m) {
        sqlite3* raw = nullptr;
        m_rc = sqlite3_open_v2((uri + kModes[m]).c_str(), &raw,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        m_db.reset(raw);
        if (m_rc != SQLITE_OK) continue;
        sqlite3_busy_timeout(m_db.get(), kBusyTimeoutMs);
        rows.clear();
        if (checkMarks() && checkTable() && loadRows(rows)) return true;
        if ((m_rc & 0xff) != SQLITE_CANTOPEN && (m_rc & 0xff) != SQLITE_READONLY && (m_rc & 0xff) != SQLITE_IOERR)
            return false;
    }
    return m_problem.empty() ? unreadable(reasonOf(m_db.get(), m_rc)) : false;
}

bool Opening::checkWritable() {
    if (sqlite3_db_readonly(m_db.get(), "main") != 1) return true;
    m_readOnly = true;
    return refuse("preference store " + m_path + " cannot be written: it is read-only" +
                  "; running on defaults, the file is left untouched");
}

bool Opening::switchJournal() {
    sqlite3* db = m_db.get();
    StmtPtr mode = prepare(db, kJournalPragma, m_rc);
    if (m_rc != SQLITE_OK) return unusable("write-ahead log");
    m_rc = sqlite3_step(mode.get());
    if (m_rc != SQLITE_ROW) return unusable("write-ahead log");
    auto modeName = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
    if (!modeName || sqlite3_stricmp(modeName, kJournalMode) != 0) {
        return refuse("preference store " + m_path + " cannot be used: it stays in journal mode " +
                      (modeName ? modeName : "?") + "; running on defaults");
    }
    mode.reset();
    m_rc = sqlite3_exec(db, kSynchronousPragma, nullptr, nullptr, nullptr);
    if (m_rc != SQLITE_OK) return unusable("synchronous");
    return true;
}

bool Opening::createSchema() {
    if (!m_fresh) return true;
    const std::string create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
        " ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID;"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) +
        ";"
        "PRAGMA user_version=" +
        std::to_string(kSchemaVersion) +
        ";"
        "COMMIT;";
    m_rc = sqlite3_exec(m_db.get(), create.c_str(), nullptr, nullptr, nullptr);
    if (m_rc != SQLITE_OK) {
        const bool result = unusable("create");  // its reason, before the rollback clears it
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    }
    m_schemaMade = true;
    return true;
}

bool Opening::prepareStatements(StmtPtr& upsert, StmtPtr& clear, StmtPtr& begin, StmtPtr& commit) {
    // A fresh file has no table to prepare against until its schema is made.
    if (m_fresh && !m_schemaMade) return true;
    upsert = prepare(m_db.get(),
                     "INSERT INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)"
                     " ON CONFLICT(key) DO UPDATE SET type = excluded.type, ival = excluded.ival,"
                     " fval = excluded.fval, sval = excluded.sval",
                     m_rc);
    if (m_rc != SQLITE_OK) return unusable("prepare");
    clear = prepare(m_db.get(), "DELETE FROM prefs", m_rc);
    if (m_rc != SQLITE_OK) return unusable("prepare");
    begin = prepare(m_db.get(), "BEGIN IMMEDIATE", m_rc);
    if (m_rc != SQLITE_OK) return unusable("prepare");
    commit = prepare(m_db.get(), "COMMIT", m_rc);
    if (m_rc != SQLITE_OK) return unusable("prepare");
    return true;
}

}  // namespace

// The open file and the statements every write reuses. Members are destroyed in reverse order,
// so the statements are finalized before the connection closes.
struct PrefStore::Db {
    DbPtr db;
    StmtPtr upsert;
    StmtPtr clear;
    StmtPtr begin;
    StmtPtr commit;
};

std::string PrefStore::Entry::text() const {
    switch (type) {
        case PrefType::Int: return std::to_string(i);
        case PrefType::Float: return shortest(f);
        case PrefType::Text: return s;
    }
    return {};
}

PrefStore::PrefStore() = default;
PrefStore::~PrefStore() = default;
PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;

bool PrefStore::fail(std::string message) {
    m_lastError = std::move(message);
    log::error(m_lastError);
    return false;
}

void PrefStore::lose(std::string message) {
    m_lost = true;
    fail(std::move(message) + "; the game goes on with what it has in memory and saves nothing more this run");
    // The file keeps what it had: a later write that got through would leave it half new.
    // Closing rolls back a commit that is open.
    m_db.reset();
    m_begun = false;
}

void PrefStore::close() {
    m_db.reset();
    m_rows.clear();
    m_begun = false;
}

bool PrefStore::open(const std::string& path) {
    close();
    m_path = path;
    m_lastError.clear();
    m_lost = false;

    Opening file(path);
    std::map<std::string, Entry, std::less<>> rows;
    // Made after `file`, so that on the way out its statements are finalized before the
    // connection closes.
    auto handle = std::make_unique<Db>();
    // 1. where the file is: an absolute path, not a folder, its folders made
    if (!file.locate()) return fail(file.problem());
    // 2.-6. the connection, the marks (ours, and written by no newer version of the game), the
    // preference table and the whole file's health, every row into memory, and whether it may
    // be written. A file on a read-only or full disk is still played from: its rows, read
    // without a trace, hold in memory, and nothing is written this run.
    if (!file.connect() || !file.checkMarks() || !file.checkTable() || !file.loadRows(rows) || !file.checkWritable()) {
        const std::string unwritable = file.unwritable();
        file.forgetSideFiles();
        std::map<std::string, Entry, std::less<>> kept;
        if (!unwritable.empty() && file.readOnlyRows(kept)) {
            m_rows = std::move(kept);
            m_lost = true;
            return fail("preference store " + m_path + " cannot be written: " + unwritable +
                        "; the game plays on what it holds and saves nothing this run");
        }
        return fail(file.problem());
    }
    // 7. the statements every write reuses, prepared against the table the file has: a table
    // they do not fit is refused here, before anything is written to the file or beside it
    if (!file.prepareStatements(handle->upsert, handle->clear, handle->begin, handle->commit)) {
        handle.reset();  // the statements go before their connection
        file.forgetSideFiles();
        return fail(file.problem());
    }
    // 8. the journal switch: a write-ahead log, synced at its checkpoints
    if (!file.switchJournal()) return fail(file.problem());
    // 9. the schema of a fresh file, and then its statements
    if (!file.createSchema()) return fail(file.problem());
    if (!handle->upsert && !file.prepareStatements(handle->upsert, handle->clear, handle->begin, handle->commit))
        return fail(file.problem());

    handle->db = file.takeConnection();
    m_db = std::move(handle);
    m_rows = std::move(rows);
    return true;
}

bool PrefStore::openReadOnly(const std::string& path) {
    close();
    m_path = path;
    m_lastError.clear();
    m_lost = false;
    std::error_code ec;
    const fs::path file = fs::absolute(fs::path(path), ec);
    // Looking creates nothing: without a file every key reads its default.
    if (!ec && !fs::exists(file, ec) && !ec) return true;
    if (fs::is_directory(file, ec)) return fail("preference store " + path + " cannot be read: it is a folder");
    Opening reading(path);
    std::map<std::string, Entry, std::less<>> rows;
    if (!reading.readOnlyRows(rows)) return fail(reading.problem());
    m_rows = std::move(rows);
    return true;
}

const PrefStore::Entry* PrefStore::find(std::string_view key) const {
    auto it = m_rows.find(key);
    return it == m_rows.end() ? nullptr : &it->second;
}

int PrefStore::getInt(std::string_view key, int def) const {
    const Entry* e = find(key);
    return e && e->type == PrefType::Int ? e->i : def;
}

float PrefStore::getFloat(std::string_view key, float def) const {
    const Entry* e = find(key);
    return e && e->type == PrefType::Float ? e->f : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
    const Entry* e = find(key);
    return e && e->type == PrefType::Text ? e->s : std::string(def);
}

bool PrefStore::tryGetString(std::string_view key, std::string& out) const {
    const Entry* e = find(key);
    if (!e || e->type != PrefType::Text) return false;
    out = e->s;
    return true;
}

bool PrefStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

bool PrefStore::setInt(std::string_view key, int value) {
    Entry e;
    e.type = PrefType::Int;
    e.i = value;
    return write(key, std::move(e));
}

bool PrefStore::setFloat(std::string_view key, float value) {
    Entry e;
    e.type = PrefType::Float;
    e.f = value;
    return write(key, std::move(e));
}

bool PrefStore::setString(std::string_view key, std::string_view value) {
    Entry e;
    e.type = PrefType::Text;
    e.s.assign(value);
    return write(key, std::move(e));
}

bool PrefStore::write(std::string_view key, Entry value) {
    auto it = m_rows.find(key);
    if (it == m_rows.end()) {
        value.key.assign(key);
        it = m_rows.emplace(std::string(key), std::move(value)).first;
    } else {
        std::string keep = std::move(it->second.key);
        it->second = std::move(value);
        it->second.key = std::move(keep);
    }
    const Entry& stored = it->second;

    bool written = false;
    if (m_db) {
        sqlite3_stmt* s = m_db->upsert.get();
        sqlite3_bind_text(s, 1, stored.key.data(), static_cast<int>(stored.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, static_cast<int>(stored.type));
        sqlite3_bind_null(s, 3);
        sqlite3_bind_null(s, 4);
        sqlite3_bind_null(s, 5);
        switch (stored.type) {
            case PrefType::Int: sqlite3_bind_int(s, 3, stored.i); break;
            case PrefType::Float: sqlite3_bind_double(s, 4, stored.f); break;
            case PrefType::Text:
                sqlite3_bind_text(s, 5, stored.s.data(), static_cast<int>(stored.s.size()), SQLITE_STATIC);
                break;
        }
        written = inCommit(Step::Upsert, ": \"" + stored.key + "\" could not be saved");
    } else if (!m_path.empty()) {
        m_lost = true;  // the file was reported when it could not be opened or when it failed
    }

    Pending record;
    record.entry = stored;
    m_pending.push_back(std::move(record));
    if (m_observer) m_observer(stored.key, stored);
    if (m_depth == 0) {
        written = commit() && written;
        flushPending();
    }
    return written;
}

bool PrefStore::inCommit(Step step, const std::string& failure) {
    sqlite3_stmt* s = step == Step::Upsert ? m_db->upsert.get() : m_db->clear.get();
    int rc = SQLITE_OK;
    if (!m_begun) {
        rc = sqlite3_step(m_db->begin.get());
        sqlite3_reset(m_db->begin.get());
        m_begun = rc == SQLITE_DONE;
    }
    if (m_begun) rc = sqlite3_step(s);
    const bool done = rc == SQLITE_DONE;
    std::string reason = done ? std::string() : reasonOf(m_db->db.get(), rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (!done) lose("preference store " + m_path + failure + ": " + reason);
    return done;
}

bool PrefStore::commit() {
    if (!m_begun || !m_db) return !m_lost;
    m_begun = false;
    const int rc = sqlite3_step(m_db->commit.get());
    sqlite3_reset(m_db->commit.get());
    if (rc != SQLITE_DONE) {
        // Closing the file rolls the open commit back: the file keeps the last whole action.
        std::string keys;
        for (const Pending& p : m_pending) {
            if (p.kind == Pending::Kind::Call) continue;
            const std::string name = p.kind == Pending::Kind::Write ? "\"" + p.entry.key + "\"" : "the erasing";
            if (keys.find(name) != std::string::npos) continue;
            keys += (keys.empty() ? "" : ", ") + name;
        }
        lose("preference store " + m_path + ": " + (keys.empty() ? std::string("a change") : keys) +
             " could not be saved: " + reasonOf(m_db->db.get(), rc));
        return false;
    }
    if (m_commitHook) m_commitHook();
    return true;
}

void PrefStore::flushPending() {
    // A record's call may write again; what it writes waits for a commit of its own.
    std::vector<Pending> done;
    done.swap(m_pending);
    const bool saved = !m_lost || m_path.empty();
    auto& events = EventLog::get();
    for (Pending& p : done) {
        switch (p.kind) {
            case Pending::Kind::Write: recordWrite(p.entry, saved); break;
            case Pending::Kind::DeleteAll:
                if (events.enabled()) events.write("pref-delete-all");
                break;
            case Pending::Kind::Call:
                // Runs at a scope's end, maybe in a destructor: what it throws stops here.
                try {
                    p.call(saved);
                } catch (const std::exception& e) {
                    log::error(std::string("preference store: a call after a commit failed: ") + e.what());
                }
                break;
        }
    }
}

void PrefStore::endTransaction(bool cutShort) {
    m_cutShort = m_cutShort || cutShort;
    if (--m_depth > 0) return;
    if (m_cutShort && m_begun) {
        m_begun = false;
        lose("preference store " + m_path + ": an action was cut short by an error and is not saved");
    }
    m_cutShort = false;
    commit();
    flushPending();
}

void PrefStore::afterCommit(std::function<void(bool saved)> then) {
    if (m_depth == 0) {
        then(!m_lost || m_path.empty());
        return;
    }
    Pending call;
    call.kind = Pending::Kind::Call;
    call.call = std::move(then);
    m_pending.push_back(std::move(call));
}

PrefStore::Transaction::Transaction(PrefStore& store) : m_store(store), m_exceptions(std::uncaught_exceptions()) {
    ++m_store.m_depth;
}

PrefStore::Transaction::~Transaction() { m_store.endTransaction(std::uncaught_exceptions() > m_exceptions); }

void PrefStore::recordWrite(const Entry& entry, bool saved) const {
    auto& events = EventLog::get();
    if (!events.enabled()) return;
    Json value;
    switch (entry.type) {
        case PrefType::Int: value = entry.i; break;
        case PrefType::Float: value = floatJson(entry.f); break;
        case PrefType::Text: value = entry.s; break;
    }
    try {
        Json fields{{"key", entry.key}, {"value", std::move(value)}};
        if (!saved) fields["saved"] = false;
        events.write("pref", fields);
    } catch (const Json::exception&) {
        // A key or text that is not UTF-8 cannot be a JSON string; the value itself is kept.
        log::warning("preference \"" + entry.key + "\" written, but its record is not valid UTF-8");
    }
}

bool PrefStore::deleteAll() {
    m_rows.clear();
    bool erased = true;
    if (m_db) {
        erased = inCommit(Step::Clear, " could not be erased");
    } else if (!m_path.empty()) {
        m_lost = true;
    }
    Pending record;
    record.kind = Pending::Kind::DeleteAll;
    m_pending.push_back(std::move(record));
    if (m_depth == 0) {
        erased = commit() && erased;
        flushPending();
    }
    return erased;
}

void PrefStore::save() {
    if (!m_db) return;
    int rc = sqlite3_wal_checkpoint_v2(m_db->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy means another connection is reading; the next checkpoint catches up.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        log::warning("preference store " + m_path + " could not be checkpointed: " + reasonOf(m_db->db.get(), rc));
    }
}

std::vector<PrefStore::Entry> PrefStore::entries() const {
    std::vector<Entry> out;
    out.reserve(m_rows.size());
    for (const auto& [key, entry] : m_rows) out.push_back(entry);
    return out;
}

}  // namespace engine
