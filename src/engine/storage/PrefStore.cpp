#include "engine/storage/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/platform/Web.h"

namespace engine {
namespace {

// Marks the file as ours, so another program's database is never taken for a store.
constexpr int kApplicationId = 0x50525046;  // "PRPF"
// Validate takes any other number for a foreign file, which OpenDb moves aside. Raising this
// without first handling the old version would start existing users with empty preferences.
constexpr int kSchemaVersion = 1;

// Not owned; the destructor clears it when the default store goes away.
PrefStore* g_default = nullptr;

// Small RAII wrapper; finalize never fails in a way we could act on.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    // The pointer is tested too, because SQLite reports success with a null statement for empty
    // SQL.
    bool Ok() const { return rc_ == SQLITE_OK && s_; }
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
    int rc_;
};

// sqlite3_open_v2 leaves a null handle when it cannot allocate one.
std::string Errmsg(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql, std::string& why) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        // Copied before the free below, as msg belongs to SQLite.
        why = msg ? msg : Errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Runs a single-row pragma query; false (with why) when it fails.
bool QueryInt(sqlite3* db, const char* sql, long long& out, std::string& why) {
    Stmt st(db, sql);
    // A query without a row counts as a failure as well, so out is set just on success.
    if (!st.Ok() || sqlite3_step(st.get()) != SQLITE_ROW) {
        why = Errmsg(db);
        return false;
    }
    out = sqlite3_column_int64(st.get(), 0);
    return true;
}

bool Stat(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

// Only these say the file itself is bad; anything else (full disk, I/O,
// locks, permissions, memory) is a passing trouble and the file is kept.
bool IsDamageCode(sqlite3* db) {
    // The mask strips extended codes down to the primary one: 779 (SQLITE_CORRUPT_INDEX) & 0xff is
    // 11, SQLITE_CORRUPT. It reads the connection's latest error, so call it before anything else
    // uses the connection.
    int rc = db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

}  // namespace

PrefStore::PrefStore() = default;
// The flusher must be joined before its members go: destroying a joinable std::thread ends the
// process.
PrefStore::~PrefStore() {
    if (g_default == this) g_default = nullptr;
    CloseDb();
    StopFlusher();
}

// ---------------------------------------------------------------- flusher

namespace {
// Any descriptor of the file flushes what SQLite wrote through its own. No
// log (checkpointed away) means SQLite synced the store itself.
void SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::close(fd);
}
}  // namespace

void PrefStore::RequestFlush() {
#ifdef __EMSCRIPTEN__
    // No flusher thread in the page: the save goes to IndexedDB instead.
    pr_web_sync_data();
    return;
#endif
    {
        std::lock_guard lock(flushMutex_);
        flushPath_ = path_ + "-wal";
        ++flushWanted_;
    }
    if (!flusher_.joinable()) {
        try {
            flusher_ = std::thread([this] { FlushLoop(); });
        } catch (const std::system_error&) {
            // No thread to be had: flush here, as a save did before.
            SyncFile(path_ + "-wal");
            std::lock_guard lock(flushMutex_);
            flushDone_ = flushWanted_;
            return;
        }
    }
    flushCv_.notify_all();
}

void PrefStore::FlushLoop() {
    std::unique_lock lock(flushMutex_);
    for (;;) {
        // Comparing counters instead of relying on the signal means a request made while the
        // thread was busy is not lost.
        flushCv_.wait(lock, [this] { return flushStop_ || flushDone_ != flushWanted_; });
        if (flushDone_ == flushWanted_) return;  // asked to stop, nothing left
        // Noted before unlocking: if the target is 3 and a save raises flushWanted_ to 4 during
        // the sync, flushDone_ becomes 3 and the loop runs again.
        const uint64_t target = flushWanted_;
        const std::string path = flushPath_;
        // Released during the disk work, so a save can post its request without waiting for the
        // disk.
        lock.unlock();
        SyncFile(path);
        lock.lock();
        flushDone_ = target;
        flushCv_.notify_all();
    }
}

void PrefStore::WaitFlushed() {
    std::unique_lock lock(flushMutex_);
    // Without a thread nothing is pending, as RequestFlush then synced by itself; waiting would
    // also hang, with nobody to advance flushDone_.
    if (!flusher_.joinable()) return;
    flushCv_.wait(lock, [this] { return flushDone_ == flushWanted_; });
}

void PrefStore::StopFlusher() {
    if (!flusher_.joinable()) return;
    {
        std::lock_guard lock(flushMutex_);
        flushStop_ = true;
    }
    flushCv_.notify_all();
    flusher_.join();  // it flushes what is pending first
}

PrefStore* PrefStore::Default() { return g_default; }
void PrefStore::SetDefault(PrefStore* store) { g_default = store; }

bool PrefStore::Open(const std::string& path) {
    CloseDb();
    path_ = path;
    values_.clear();
    dirty_.clear();
    unreadCounts_.clear();
    clearAll_ = false;
    fullWrite_ = false;
    synced_ = false;
    newer_ = false;
    const OpenOutcome outcome = OpenDb(true);
    synced_ = outcome != OpenOutcome::Failed;
    if (!synced_) SetTrouble(true);
    return synced_;
}

void PrefStore::SetTrouble(bool on) {
    // Rearms the notice just when trouble begins: repeated failed saves give one notice, while a
    // failure after a good save gives another.
    if (on && !trouble_) troubleNoticed_ = false;
    trouble_ = on;
}

bool PrefStore::TakeTroubleNotice() {
    if (!trouble_ || troubleNoticed_) return false;
    troubleNoticed_ = true;
    return true;
}

// Does not save. Values and unsaved marks stay in memory, and a later Save opens the file again.
void PrefStore::Close() { CloseDb(); }

void PrefStore::CloseDb() {
    // Closing can checkpoint and delete the log, so pending syncs finish first.
    WaitFlushed();
    for (sqlite3_stmt** s : {&begin_, &commit_, &put_, &del_, &clear_}) {
        // Statements go before the connection; sqlite3_close_v2 would otherwise keep it alive
        // until the last one is finalized.
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    dev_ = ino_ = 0;
}

PrefStore::OpenOutcome PrefStore::OpenDb(bool load) {
    CloseDb();
    bool movedAside = false;
    for (;;) {
        // A named pipe, device or folder in its place would block or fail every read.
        if (struct stat st {}; Stat(path_, st) && !S_ISREG(st.st_mode)) {
            Log::Error("preference store '" + path_ + "' is not a regular file; preferences stay in memory");
            return OpenOutcome::Failed;
        }
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Log::Error("cannot open preference store '" + path_ + "': " + Errmsg(db_));
            CloseDb();
            return OpenOutcome::Failed;
        }
        sqlite3_extended_result_codes(db_, 1);
        // Short: a save waits this long for another process's lock each time.
        sqlite3_busy_timeout(db_, 500);

        std::string why;
        bool fresh = false, notOurs = false;
        bool valid = Validate(why, fresh, notOurs);
        if (!valid && newer_) {
            // A later version's file: closed without a checkpoint, so not a
            // byte of it changes, and never read or written by this one.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            Log::Error("preference store '" + path_ + "' " + why +
                       "; it is kept as it is and nothing is saved this run");
            CloseDb();
            return OpenOutcome::Failed;
        }
        if (valid && load && !fresh) {
            valid = LoadAll(why);
            if (!valid) notOurs = IsDamageCode(db_);
        }
        if (!valid && !notOurs) {
            Log::Error("cannot read preference store '" + path_ + "' (" + why +
                       "); the file is kept and read again at the next save");
            CloseDb();
            return OpenOutcome::Failed;
        }
        if (!valid) {
            if (movedAside) {  // a fresh file that still fails: give up, stay in memory
                Log::Error("cannot create preference store '" + path_ + "': " + why);
                CloseDb();
                return OpenOutcome::Failed;
            }
            MoveAside(why);
            movedAside = true;
            if (FileExists(path_)) {  // could not move it
                CloseDb();
                return OpenOutcome::Failed;
            }
            continue;
        }

        // A commit is in the log file when Save returns, so it survives any
        // end of the process; the flusher then syncs the log for power cuts
        // (NORMAL: SQLite itself syncs only around checkpoints).
        // (The page's file system has no shared memory for the log: there
        // each commit is whole in the file itself when Save returns.)
#ifndef __EMSCRIPTEN__
        std::string mode;
        {
            Stmt st(db_, "PRAGMA journal_mode=WAL");
            if (st.Ok() && sqlite3_step(st.get()) == SQLITE_ROW) {
                mode = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            }
        }
        if (mode != "wal") Log::Warning("preference store '" + path_ + "' is not in WAL mode (" + mode + ")");
#endif
        Exec(db_, "PRAGMA synchronous=NORMAL", why);

        if (fresh) {
            std::string sql = "BEGIN IMMEDIATE;"
                              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                              "PRAGMA application_id=" +
                              std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                              ";COMMIT;";
            if (!Exec(db_, sql.c_str(), why)) {
                std::string ignored;
                Exec(db_, "ROLLBACK", ignored);
                Log::Error("cannot create preference store '" + path_ + "': " + why);
                CloseDb();
                return OpenOutcome::Failed;
            }
        }
        struct stat st {};
        if (Stat(path_, st)) {
            dev_ = st.st_dev;
            ino_ = st.st_ino;
        }
        return fresh ? OpenOutcome::Fresh : OpenOutcome::Loaded;
    }
}

bool PrefStore::Validate(std::string& why, bool& fresh, bool& notOurs) {
    long long appId = 0, pages = 0, version = 0, objects = 0;
    notOurs = false;
    auto failed = [&] {
        notOurs = IsDamageCode(db_);
        return false;
    };
    // Any read of a file that is not a database fails here ("file is not a database").
    if (!QueryInt(db_, "PRAGMA application_id", appId, why)) return failed();
    if (!QueryInt(db_, "PRAGMA page_count", pages, why)) return failed();
    // An empty file, or one where only the journal mode got written before a
    // crash: a store that was never saved.
    fresh = pages == 0;
    if (!fresh && appId == 0) {
        if (!QueryInt(db_, "SELECT count(*) FROM sqlite_master", objects, why)) return failed();
        if (!QueryInt(db_, "PRAGMA user_version", version, why)) return failed();
        fresh = objects == 0 && version == 0;
    }
    if (fresh) return true;
    // From here on the file was read: a wrong answer means it is not ours.
    if (appId != kApplicationId) {
        why = "not a preference store (application id " + std::to_string(appId) + ")";
        notOurs = true;
        return false;
    }
    {
        Stmt st(db_, "PRAGMA quick_check(1)");
        if (!st.Ok() || sqlite3_step(st.get()) != SQLITE_ROW) {
            why = Errmsg(db_);
            return failed();
        }
        std::string result = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        if (result != "ok") {
            why = "damaged: " + result;
            notOurs = true;
            return false;
        }
    }
    if (!QueryInt(db_, "PRAGMA user_version", version, why)) return failed();
    if (version > kSchemaVersion) {
        why = "was saved by a newer version of the game (store version " + std::to_string(version) + ")";
        newer_ = true;
        return false;
    }
    if (version != kSchemaVersion) {
        why = "unknown store version " + std::to_string(version);
        notOurs = true;
        return false;
    }
    Stmt st(db_, "SELECT key, value FROM prefs LIMIT 0");
    if (!st.Ok()) {
        why = "wrong layout: " + Errmsg(db_);
        notOurs = IsDamageCode(db_) || (sqlite3_errcode(db_) & 0xff) == SQLITE_ERROR;
        return false;
    }
    return true;
}

bool PrefStore::LoadAll(std::string& why) {
    Stmt st(db_, "SELECT key, value FROM prefs");
    if (!st.Ok()) {
        why = Errmsg(db_);
        return false;
    }
    std::map<std::string, Value, std::less<>> loaded;
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = st.get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(s, 1);
                if (v < INT_MIN || v > INT_MAX) {
                    ++skipped;
                    continue;
                }
                loaded[key] = static_cast<int>(v);
                break;
            }
            case SQLITE_FLOAT: loaded[key] = static_cast<float>(sqlite3_column_double(s, 1)); break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                loaded[key] = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
                break;
            }
            case SQLITE_NULL:  // SQLite keeps a NaN as NULL
                loaded[key] = std::numeric_limits<float>::quiet_NaN();
                break;
            default: ++skipped; break;
        }
    }
    if (rc != SQLITE_DONE) {
        why = Errmsg(db_);
        return false;
    }
    // On Open memory is empty. On a later read (the first one failed), what
    // the file holds was never seen by the game and wins over what the game
    // set meanwhile from defaults; keys the file lacks keep memory's values.
    // A DeleteAll made since wins over the file. A counter changed meanwhile
    // is the file's value plus that change.
    if (!clearAll_) {
        for (auto& [key, value] : loaded) {
            auto counted = unreadCounts_.find(key);
            const int* stored = std::get_if<int>(&value);
            if (counted != unreadCounts_.end() && stored) {
                long long sum = static_cast<long long>(*stored) + counted->second;
                if (counted->second < 0 && sum < 0) sum = std::min(*stored, 0);
                sum = std::clamp<long long>(sum, INT_MIN, INT_MAX);
                values_.insert_or_assign(key, Value(static_cast<int>(sum)));
                Touch(key);
                continue;
            }
            values_.insert_or_assign(key, std::move(value));
            dirty_.erase(key);
        }
    }
    unreadCounts_.clear();
    if (skipped > 0) {
        Log::Warning("preference store '" + path_ + "': skipped " + std::to_string(skipped) +
                     " entries of an unknown kind");
    }
    return true;
}

// Renames the file to the first free ".corrupt-N" name. The connection is closed first, or it
// would go on working on the renamed file. Failure is just logged; OpenDb notices it because path_
// still exists.
void PrefStore::MoveAside(const std::string& why) {
    CloseDb();
    std::string dest;
    for (int n = 1;; ++n) {
        dest = path_ + ".corrupt-" + std::to_string(n);
        // The log name must be free too, so a leftover log is neither overwritten nor paired with
        // the wrong database.
        if (!FileExists(dest) && !FileExists(dest + "-wal")) break;
    }
    if (::rename(path_.c_str(), dest.c_str()) != 0) {
        Log::Error("preference store '" + path_ + "' is not valid (" + why + ") and cannot be moved aside: " +
                   std::strerror(errno));
        return;
    }
    // Its log belongs to the old file; a fresh store must not replay it.
    std::string wal = path_ + "-wal";
    if (FileExists(wal)) ::rename(wal.c_str(), (dest + "-wal").c_str());
    ::unlink((path_ + "-shm").c_str());
    Log::Error("preference store '" + path_ + "' is not valid (" + why + "); moved to '" + dest +
               "', starting with empty preferences");
}

// An inode number is unique just within its device, so both are compared. A failed stat counts as
// a lost file.
bool PrefStore::FileStillOurs() {
    struct stat st {};
    return Stat(path_, st) && static_cast<unsigned long long>(st.st_dev) == dev_ &&
           static_cast<unsigned long long>(st.st_ino) == ino_;
}

bool PrefStore::Save() {
    if (path_.empty()) {
        if (!HasUnsavedChanges()) return true;
        Log::Error("cannot save preferences: the store has no file");
        return false;
    }
    if (newer_) return false;  // said once at the open; the file is not ours to write
    if (db_ && !FileStillOurs()) {
        Log::Warning("preference store '" + path_ + "' was removed or replaced; writing it again");
        CloseDb();
    }
    if (!db_) {
        // A file we read (then lost or saw replaced): memory is the truth,
        // rewrite it all. One never read yet: read it now, under memory.
        const OpenOutcome outcome = OpenDb(!synced_);
        if (outcome == OpenOutcome::Failed) {
            Log::Error("cannot save preferences to '" + path_ + "'");
            SetTrouble(true);
            return false;
        }
        if (synced_ || outcome == OpenOutcome::Fresh) fullWrite_ = true;
        // The file was read for the first time, under what was built without it.
        if (!synced_ && outcome == OpenOutcome::Loaded) ++merges_;
        synced_ = true;
    }
    if (!HasUnsavedChanges()) {
        SetTrouble(false);
        return true;
    }

    std::string why;
    if (!WriteChanges(why)) {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        Log::Error("cannot save preferences to '" + path_ + "': " + why);
        SetTrouble(true);
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    fullWrite_ = false;
    SetTrouble(false);
    RequestFlush();
    return true;
}

// Prepares on first use and keeps the statement in its slot until CloseDb. Returns null on
// failure, which Run reports as an error.
sqlite3_stmt* PrefStore::Statement(sqlite3_stmt*& slot, const char* sql) {
    if (!slot && sqlite3_prepare_v2(db_, sql, -1, &slot, nullptr) != SQLITE_OK) {
        sqlite3_finalize(slot);
        slot = nullptr;
    }
    return slot;
}

bool PrefStore::Run(sqlite3_stmt* statement, std::string& why) {
    if (!statement) {
        why = Errmsg(db_);
        return false;
    }
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done) why = Errmsg(db_);
    // Done after a failure too: a statement left unreset can hold its lock, and the bindings point
    // at memory owned by the maps.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

// On false the transaction may still be open, and the caller must roll it back. BEGIN IMMEDIATE
// takes the write lock at the start, so waiting for another process happens before any row is
// changed.
bool PrefStore::WriteChanges(std::string& why) {
    if (!Run(Statement(begin_, "BEGIN IMMEDIATE"), why)) return false;
    // In the same transaction as the inserts, so other readers do not see an emptied table in
    // between.
    if ((clearAll_ || fullWrite_) && !Run(Statement(clear_, "DELETE FROM prefs"), why)) return false;

    sqlite3_stmt* put = Statement(put_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
    sqlite3_stmt* del = Statement(del_, "DELETE FROM prefs WHERE key = ?1");
    if (!put || !del) {
        why = Errmsg(db_);
        return false;
    }
    auto write = [&](const std::string& key) {
        auto it = values_.find(key);
        // A key that is marked but absent from values_ was deleted.
        sqlite3_stmt* s = it == values_.end() ? del : put;
        // SQLITE_STATIC makes no copy: the key and text must stay unchanged in their maps until
        // Run has stepped and cleared the bindings.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values_.end()) {
            const Value& v = it->second;
            // The value column has no declared type, so SQLite keeps the kind that was bound: a
            // float 1.0 comes back as SQLITE_FLOAT and not as an integer.
            if (auto* i = std::get_if<int>(&v)) {
                sqlite3_bind_int64(s, 2, *i);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_double(s, 2, *f);
            } else {
                const std::string& t = std::get<std::string>(v);
                sqlite3_bind_text64(s, 2, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        return Run(s, why);
    };
    // The table was emptied above, so deleted keys need no statement of their own here.
    if (fullWrite_) {
        for (auto& [key, value] : values_) {
            if (!write(key)) return false;
        }
    } else {
        for (auto& key : dirty_) {
            if (!write(key)) return false;
        }
    }
    return Run(Statement(commit_, "COMMIT"), why);
}

void PrefStore::Touch(std::string_view key) {
    // Looking up by view first spares building a string for a key that is already marked.
    auto it = dirty_.find(key);
    if (it == dirty_.end()) dirty_.emplace(key);
}

// Replaces the old value whatever its type was, so the key's type is that of the last set.
void PrefStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value(value));
    Touch(key);
}

void PrefStore::SetCount(std::string_view key, int value, int absentValue) {
    if (Unread()) {
        auto& change = unreadCounts_[std::string(key)];
        change = std::clamp<long long>(change + value - GetInt(key, absentValue), INT_MIN, INT_MAX);
    }
    SetInt(key, value);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), Value(value));
    Touch(key);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
    Touch(key);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // No conversion between types: after SetFloat("v", 2), GetInt("v", 7) returns 7.
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    if (auto counted = unreadCounts_.find(key); counted != unreadCounts_.end()) unreadCounts_.erase(counted);
    Touch(key);
}

void PrefStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    unreadCounts_.clear();
    clearAll_ = true;
}

}  // namespace engine
