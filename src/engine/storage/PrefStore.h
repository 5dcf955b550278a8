// PrefStore: the key/value preference store (integers, floats, strings).
//
// Values live in memory; setters only mark keys dirty. Save() writes the
// changed keys and deletions to an SQLite file in one transaction, so the
// file always holds the state of the last completed Save, whatever happens
// to the process. The disk flush that makes it survive a power cut as well
// runs on a thread of the store's own, a few milliseconds behind: a save
// costs a frame no wait for the disk. Closing the store waits for it. A file that SQLite reports as not a
// database or corrupt (or another program's database) is moved aside
// ("<path>.corrupt-<n>") and the store starts empty. Any other failure (full
// disk, I/O error, a lock held by another process, something that is not a
// regular file in its place) keeps the file: the store works from what it
// could read, and the next Save reads the file again, keeps its keys under
// the changes made since, and writes them. A failed Save is logged, returns
// false and keeps its changes for the next Save. Whoever built state from
// values read before that merge (Merges() changed) reads them again before
// writing it back. A file of a newer version of the store is neither read
// nor written (nor checkpointed): the store runs from memory, every Save
// returns false, and NewerVersion() says why.
//
// Type rules: a key holds one value of one type; GetInt on a key holding a
// float or a string returns the default (likewise for the other getters).
// Setting a key with another type replaces the value and its type.
//
// Not thread-safe: use it from one thread (the main loop). Nothing is saved
// implicitly, not even on destruction: call Save().
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
public:
    PrefStore();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Opens (or creates) the store file and loads its values, replacing what
    // is in memory. Returns false when no file could be opened or created:
    // the store then works in memory and each Save retries the file.
    bool Open(const std::string& path);
    // Closes the file without saving. The values stay in memory.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // An integer that is counted up and down (a balance, a stock). While the
    // file is unread, the change from what memory held (absentValue when it
    // held nothing) is kept, and the late read adds it to the file's value
    // instead of the file's value replacing memory's: nothing gained
    // meanwhile is lost and nothing spent comes back. A spend the file's
    // value cannot cover stops at 0 (or at the file's value when that is
    // below 0). Otherwise it is SetInt.
    void SetCount(std::string_view key, int value, int absentValue);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last successful Save. True when the file
    // now matches memory (also when there was nothing to write).
    bool Save();
    // Waits until every completed Save is flushed to the disk.
    void WaitFlushed();
    bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty() || fullWrite_; }
    std::size_t KeyCount() const { return values_.size(); }
    // The file could not be read or written since the last successful Save.
    bool InTrouble() const { return trouble_; }
    // True once per spell of trouble (the game tells the player with it).
    bool TakeTroubleNotice();
    // The file was written by a newer version of the store: kept untouched, nothing saved.
    bool NewerVersion() const { return newer_; }
    // How many times a file that could not be read at the open was read
    // later and merged into memory (its keys winning over what was set
    // meanwhile, SetCount's counters adding to them).
    uint64_t Merges() const { return merges_; }
    // The file could not be read at the open and has not been read since:
    // what memory holds says nothing about what was stored.
    bool Unread() const { return !synced_ && !path_.empty(); }

    // Process-wide store set by the app; null until then.
    static PrefStore* Default();
    static void SetDefault(PrefStore* store);

private:
    using Value = std::variant<int, float, std::string>;

    enum class OpenOutcome { Loaded, Fresh, Failed };
    OpenOutcome OpenDb(bool load);
    bool Validate(std::string& why, bool& fresh, bool& notOurs);
    bool LoadAll(std::string& why);
    void SetTrouble(bool on);
    bool FileStillOurs();
    void MoveAside(const std::string& why);
    bool WriteChanges(std::string& why);
    // The save's statements, made once per open file (parsing them was
    // most of a small save's time).
    sqlite3_stmt* Statement(sqlite3_stmt*& slot, const char* sql);
    bool Run(sqlite3_stmt* statement, std::string& why);
    void CloseDb();
    void Touch(std::string_view key);
    void RequestFlush();
    void FlushLoop();
    void StopFlusher();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    unsigned long long dev_ = 0, ino_ = 0;  // identity of the open file
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // set or deleted since the last Save
    bool clearAll_ = false;                     // DeleteAll since the last Save
    // SetCount's changes while the file is unread, added to it when it is read.
    std::map<std::string, long long, std::less<>> unreadCounts_;
    bool fullWrite_ = false;                    // the file is new: write every value
    bool synced_ = false;                       // memory holds what the file held
    bool trouble_ = false;
    bool troubleNoticed_ = false;
    bool newer_ = false;
    uint64_t merges_ = 0;

    // The flusher: syncs the store's log after each completed Save.
    std::thread flusher_;
    std::mutex flushMutex_;
    std::condition_variable flushCv_;
    std::string flushPath_;
    uint64_t flushWanted_ = 0, flushDone_ = 0;
    bool flushStop_ = false;
};

}  // namespace engine
