#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "support/LockHolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "prefs-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Prefix and number; also sidesteps a false -Wrestrict of g++ 12 on "lit" + string.
std::string Key(const char* prefix, int n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs SQL on the store file through a separate connection, as another writer would.
void ExecOnFile(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

class PrefStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("prefs.db");
};

TEST_F(PrefStoreTest, ValuesSurviveReopenWithTheirTypes) {
    const std::string big(100000, 'x');
    const std::string withNul("a\0b", 3);
    {
        PrefStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("min", INT_MIN);
        s.SetInt("max", INT_MAX);
        s.SetFloat("pi", 3.14159f);
        s.SetFloat("inf", INFINITY);
        s.SetFloat("nan", NAN);
        s.SetString("empty", "");
        s.SetString("big", big);
        s.SetString("nul", withNul);
        s.SetString("utf8 ключ", "значение 🎨");
        s.SetInt("retyped", 5);
        s.SetString("retyped", "now text");
        s.SetInt("gone", 1);
        ASSERT_TRUE(s.Save());
        s.DeleteKey("gone");
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.HasUnsavedChanges());
    }
    PrefStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.KeyCount(), 10u);
    EXPECT_EQ(s.GetInt("min"), INT_MIN);
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
    EXPECT_EQ(s.GetFloat("pi"), 3.14159f);
    EXPECT_EQ(s.GetFloat("inf"), INFINITY);
    EXPECT_TRUE(std::isnan(s.GetFloat("nan", 1.0f)));
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "default"), "");
    EXPECT_EQ(s.GetString("big"), big);
    EXPECT_EQ(s.GetString("nul"), withNul);
    EXPECT_EQ(s.GetString("utf8 ключ"), "значение 🎨");
    EXPECT_EQ(s.GetString("retyped"), "now text");
    EXPECT_FALSE(s.HasKey("gone"));
}

TEST_F(PrefStoreTest, GettersReturnTheDefaultForMissingKeysAndOtherTypes) {
    PrefStore s;  // no file: works in memory
    s.SetInt("i", 7);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "12");
    struct Case {
        const char* key;
        int i;
        float f;
        const char* str;
    } cases[] = {
        {"i", 7, -1.0f, "dflt"},
        {"f", -1, 2.5f, "dflt"},
        {"s", -1, -1.0f, "12"},
        {"missing", -1, -1.0f, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.GetInt(c.key, -1), c.i);
        EXPECT_EQ(s.GetFloat(c.key, -1.0f), c.f);
        EXPECT_EQ(s.GetString(c.key, "dflt"), c.str);
    }
    s.DeleteAll();
    EXPECT_EQ(s.KeyCount(), 0u);
    EXPECT_FALSE(s.HasKey("i"));
}

TEST_F(PrefStoreTest, SaveWritesOnlyChangedKeysAndDeletions) {
    PrefStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.SetInt("c", 3);
    ASSERT_TRUE(s.Save());

    // Another writer changes b and c in the file; a Save that rewrote
    // untouched keys would put the store's stale copies back.
    ExecOnFile(path, "UPDATE prefs SET value = 20 WHERE key = 'b'; UPDATE prefs SET value = 30 WHERE key = 'c';");
    s.SetInt("a", 10);
    s.DeleteKey("c");
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(s.Save());  // nothing left to write

    PrefStore r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.GetInt("a"), 10);
    EXPECT_EQ(r.GetInt("b"), 20);
    EXPECT_FALSE(r.HasKey("c"));

    // DeleteAll then a set: the file ends with exactly the new key.
    s.DeleteAll();
    s.SetString("fresh", "yes");
    ASSERT_TRUE(s.Save());
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.KeyCount(), 1u);
    EXPECT_EQ(r.GetString("fresh"), "yes");
}

std::string MakeStoreBytes(const std::string& path) {
    PrefStore s;
    s.Open(path);
    for (int i = 0; i < 200; ++i) s.SetString(Key("key", i), std::string(1000, char('a' + i % 26)));
    s.Save();
    s.Close();
    std::string bytes = ReadBytes(path);
    fs::remove(path);
    return bytes;
}

TEST_F(PrefStoreTest, InvalidFileIsMovedAsideAndStoreStartsEmpty) {
    const std::string store = MakeStoreBytes(dir.File("model.db"));
    ASSERT_GT(store.size(), 100000u);

    const std::string otherDb = dir.File("other.db");
    ExecOnFile(otherDb, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);");
    const std::string wrongVersion = dir.File("version.db");
    WriteBytes(wrongVersion, store);
    ExecOnFile(wrongVersion, "PRAGMA user_version = 0;");

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(5000, '\x5a')},
        {"text file", "just some text\n"},
        {"truncated to half", store.substr(0, store.size() / 2)},
        {"header only", store.substr(0, 100)},
        {"damaged pages", store.substr(0, 8192) + std::string(store.size() - 8192, '\xff')},
        {"another program's database", ReadBytes(otherDb)},
        {"unknown version", ReadBytes(wrongVersion)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        fs::remove(path + ".corrupt-1");
        WriteBytes(path, c.bytes);

        LogCapture log;
        PrefStore s;
        EXPECT_TRUE(s.Open(path));
        EXPECT_EQ(s.KeyCount(), 0u);
        EXPECT_TRUE(log.Contains("moved to '" + path + ".corrupt-1'")) << log.Text();
        EXPECT_EQ(ReadBytes(path + ".corrupt-1"), c.bytes);

        // The fresh store is fully usable.
        s.SetInt("after", 1);
        ASSERT_TRUE(s.Save());
        PrefStore r;
        ASSERT_TRUE(r.Open(path));
        EXPECT_EQ(r.GetInt("after"), 1);
    }

    // A second bad file does not overwrite the first one kept aside.
    WriteBytes(path, "garbage again");
    PrefStore s;
    EXPECT_TRUE(s.Open(path));
    EXPECT_EQ(ReadBytes(path + ".corrupt-2"), "garbage again");
}

// What a first start leaves when it dies before its first save completes.
TEST_F(PrefStoreTest, NeverSavedFileIsAnEmptyStoreNotACorruptOne) {
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"zero bytes", [&] { WriteBytes(path, ""); }},
        {"journal mode only", [&] { ExecOnFile(path, "PRAGMA journal_mode=WAL;"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        c.make();
        PrefStore s;
        ASSERT_TRUE(s.Open(path));
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        s.SetInt("k", 3);
        ASSERT_TRUE(s.Save());
        PrefStore r;
        ASSERT_TRUE(r.Open(path));
        EXPECT_EQ(r.GetInt("k"), 3);
    }
}

TEST_F(PrefStoreTest, SaveIntoVanishedFolderFailsAndIsRetried) {
    const std::string sub = dir.File("data");
    fs::create_directory(sub);
    const std::string p = sub + "/prefs.db";
    PrefStore s;
    ASSERT_TRUE(s.Open(p));
    s.SetInt("before", 1);
    ASSERT_TRUE(s.Save());

    fs::remove_all(sub);
    s.SetInt("after", 2);
    LogCapture log;
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.Contains("cannot save preferences")) << log.Text();
    EXPECT_TRUE(s.HasUnsavedChanges());
    EXPECT_FALSE(s.Save());

    // Once the folder is back the next Save writes everything, not only the
    // last change, since the old file is gone.
    fs::create_directory(sub);
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.HasUnsavedChanges());
    PrefStore r;
    ASSERT_TRUE(r.Open(p));
    EXPECT_EQ(r.GetInt("before"), 1);
    EXPECT_EQ(r.GetInt("after"), 2);
}

TEST_F(PrefStoreTest, FileRemovedWhileOpenIsWrittenAgainInFull) {
    PrefStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    ASSERT_TRUE(s.Save());
    fs::remove(path);
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");

    s.SetInt("b", 3);
    ASSERT_TRUE(s.Save());
    PrefStore r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.GetInt("a"), 1);
    EXPECT_EQ(r.GetInt("b"), 3);
}

// Disk full: writes past the file size limit fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, old_);
    }

private:
    rlimit saved_{};
    sighandler_t old_;
};

TEST_F(PrefStoreTest, FailedWriteChangesNothingAndIsRetried) {
    PrefStore s;
    ASSERT_TRUE(s.Open(path));
    for (int i = 0; i < 50; ++i) s.SetInt(Key("k", i), i);
    ASSERT_TRUE(s.Save());

    for (int i = 0; i < 50; ++i) s.SetInt(Key("k", i), 1000 + i);
    // Sorts last, so the small keys are already written when the disk fills.
    s.SetString("z_huge", std::string(4 << 20, 'h'));
    {
        uintmax_t used = fs::file_size(path);
        if (fs::exists(path + "-wal")) used = std::max(used, fs::file_size(path + "-wal"));
        FileSizeLimit limit(used + 64 * 1024);
        LogCapture log;
        EXPECT_FALSE(s.Save());
        EXPECT_TRUE(log.Contains("cannot save preferences")) << log.Text();
    }
    EXPECT_TRUE(s.HasUnsavedChanges());

    PrefStore r;  // the file still holds the last completed save, whole
    ASSERT_TRUE(r.Open(path));
    EXPECT_FALSE(r.HasKey("z_huge"));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r.GetInt(Key("k", i)), i);
    r.Close();

    ASSERT_TRUE(s.Save());
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.GetString("z_huge").size(), 4u << 20);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r.GetInt(Key("k", i)), 1000 + i);
}

// A child process saves in a loop and reports each completed save; it is
// killed at random instants. Every reopen must show one whole save.
TEST_F(PrefStoreTest, KilledWriterLeavesTheLastCompletedSave) {
    constexpr int kKeys = 100;
    std::mt19937 rng(20240611);
    int previous = 0;  // counter value found after the last kill
    for (int round = 0; round < 20; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            PrefStore s;
            if (!s.Open(path)) ::_exit(3);
            for (int n = s.GetInt("counter") + 1;; ++n) {
                s.SetInt("counter", n);
                for (int k = 0; k < kKeys; ++k) {
                    if (k % 2) {
                        s.SetInt(Key("i", k), n);
                    } else {
                        s.SetString(Key("s", k), std::to_string(n) + std::string(2000, '.'));
                    }
                }
                s.DeleteKey(Key("mark", n - 1));
                s.SetInt(Key("mark", n), 1);
                if (!s.Save()) ::_exit(4);
                if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(5);
            }
        }
        ::close(fds[1]);
        int reported = previous, n = 0;
        if (round % 2) {
            // Most of a save is spent in fsync, where a kill waits for the
            // sync to finish; land just after a report too, to hit the writes.
            if (::read(fds[0], &n, sizeof n) == sizeof n) reported = n;
            ::usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
        } else {
            ::usleep(std::uniform_int_distribution<int>(0, 40000)(rng));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
        while (::read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        ::close(fds[0]);

        SCOPED_TRACE("round " + std::to_string(round) + ", last reported save " + std::to_string(reported));
        PrefStore s;
        ASSERT_TRUE(s.Open(path));
        ASSERT_FALSE(fs::exists(path + ".corrupt-1"));
        const int v = s.GetInt("counter");
        // The commit may have landed just before the kill, without its report.
        EXPECT_TRUE(v == reported || v == reported + 1) << "found " << v;
        if (v == 0) {
            EXPECT_EQ(s.KeyCount(), 0u);
        } else {
            EXPECT_EQ(s.KeyCount(), kKeys + 2u);
            EXPECT_EQ(s.GetInt(Key("mark", v)), 1);
            for (int k = 0; k < kKeys; ++k) {
                if (k % 2) {
                    ASSERT_EQ(s.GetInt(Key("i", k)), v) << k;
                } else {
                    ASSERT_EQ(s.GetString(Key("s", k)), std::to_string(v) + std::string(2000, '.')) << k;
                }
            }
        }
        previous = v;
    }
}

TEST_F(PrefStoreTest, SaveWithoutFileFailsButKeepsValues) {
    PrefStore s;
    s.SetInt("k", 1);
    LogCapture log;
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(s.GetInt("k"), 1);
    EXPECT_TRUE(s.HasUnsavedChanges());
}

}  // namespace

using test_support::LockHolder;

// A lock held by another process is a passing trouble, not a bad file: the
// file stays, the store runs from memory, tells once, and when the lock goes
// the keys it could not read are back, under the changes made meanwhile
// (a key the file holds wins: it was set without seeing the stored value).
TEST_F(PrefStoreTest, LockedFileIsKeptAndItsKeysComeBackWhenTheLockGoes) {
    {
        PrefStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("Gold", 500);
        s.SetString("item_status_a", "painting");
        s.SetInt("gone", 1);
        ASSERT_TRUE(s.Save());
    }
    LockHolder lock(path);
    ASSERT_TRUE(lock.Locked());

    LogCapture log;
    PrefStore s;
    EXPECT_FALSE(s.Open(path));
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    EXPECT_TRUE(log.Contains("the file is kept")) << log.Text();
    EXPECT_TRUE(s.InTrouble());
    EXPECT_TRUE(s.TakeTroubleNotice());
    EXPECT_FALSE(s.TakeTroubleNotice());  // once per spell of trouble

    s.SetInt("Gold", 0);  // from the default, as a game would
    s.SetInt("new", 7);
    s.DeleteKey("gone");
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.TakeTroubleNotice());
    EXPECT_EQ(s.Merges(), 0u);

    lock.Release();
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(s.Merges(), 1u);  // whoever built on the empty read knows to read again
    EXPECT_FALSE(s.InTrouble());
    EXPECT_EQ(s.GetInt("Gold"), 500);  // memory now holds the stored values too
    PrefStore r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.GetInt("Gold"), 500);
    EXPECT_EQ(r.GetString("item_status_a"), "painting");
    EXPECT_EQ(r.GetInt("gone"), 1);
    EXPECT_EQ(r.GetInt("new"), 7);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// A balance or stock counted while the file could not be read: the late
// read adds what was gained and spent meanwhile to the stored value, and a
// spend the stored value cannot cover stops at 0 instead of going below.
TEST_F(PrefStoreTest, CountersChangedWhileUnreadAddTheirChangeToTheStoredValue) {
    struct Case {
        const char* name;
        std::optional<int> stored;  // none: the file lacks the key
        std::vector<int> sets;      // SetCount values in turn, counted from 40
        bool deleted;               // the key is deleted after the sets
        int expected;
    };
    const Case cases[] = {
        {"earned", 500, {50, 70}, false, 530},
        {"spent", 500, {10}, false, 470},
        {"earned then spent", 500, {60, 30}, false, 490},
        {"spent beyond the stored value", 20, {10}, false, 0},
        {"spent from a stored debt", -5, {30}, false, -5},
        {"the file lacks the key", std::nullopt, {55}, false, 55},
        {"deleted meanwhile: the file wins", 500, {55}, true, 500},
        {"near the int limit", INT_MAX - 1, {50}, false, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        {
            PrefStore s;
            ASSERT_TRUE(s.Open(path));
            if (c.stored) s.SetInt("Gold", *c.stored);
            s.SetInt("other", 1);
            ASSERT_TRUE(s.Save());
        }
        LockHolder lock(path);
        ASSERT_TRUE(lock.Locked());
        PrefStore s;
        EXPECT_FALSE(s.Open(path));
        for (int v : c.sets) s.SetCount("Gold", v, 40);
        if (c.deleted) s.DeleteKey("Gold");
        s.SetInt("other", 2);  // a plain key: the file still wins
        EXPECT_FALSE(s.Save());
        lock.Release();
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(s.GetInt("Gold"), c.expected);
        PrefStore r;
        ASSERT_TRUE(r.Open(path));
        EXPECT_EQ(r.GetInt("Gold"), c.expected);
        EXPECT_EQ(r.GetInt("other"), 1);
        // Read now: a count is a count again, not a change to a file's value.
        s.SetCount("Gold", 7, 40);
        ASSERT_TRUE(s.Save());
        ASSERT_TRUE(r.Open(path));
        EXPECT_EQ(r.GetInt("Gold"), 7);
    }
}

// A newer game's store (a later store version): not read, not written, not
// moved aside, not even checkpointed, so an older game run over it leaves
// every byte as it was.
TEST_F(PrefStoreTest, ANewerVersionsStoreIsLeftByteForByte) {
    {
        PrefStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("Gold", 500);
        s.SetString("game_progress_a", "0110");
        ASSERT_TRUE(s.Save());
    }
    for (int version : {2, 40}) {
        SCOPED_TRACE(version);
        ExecOnFile(path, "PRAGMA user_version = " + std::to_string(version) + ";");
        const std::string before = ReadBytes(path);
        {
            LogCapture log;
            PrefStore s;
            EXPECT_FALSE(s.Open(path));
            EXPECT_TRUE(s.NewerVersion());
            EXPECT_TRUE(log.Contains("newer version")) << log.Text();
            EXPECT_EQ(s.KeyCount(), 0u);
            EXPECT_TRUE(s.TakeTroubleNotice());
            s.SetInt("Gold", 1);
            EXPECT_FALSE(s.Save());
            EXPECT_FALSE(s.Save());
            EXPECT_EQ(s.GetInt("Gold"), 1);  // play goes on from memory
        }
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    }
}

// A save that another writer's transaction blocks keeps its changes, which
// win over the file: memory had read it.
TEST_F(PrefStoreTest, SaveBlockedByALockIsRetriedWithMemoryWinning) {
    PrefStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("Gold", 10);
    ASSERT_TRUE(s.Save());
    s.SetInt("Gold", 20);
    {
        LockHolder lock(path, "BEGIN IMMEDIATE;");
        ASSERT_TRUE(lock.Locked());
        EXPECT_FALSE(s.Save());
        EXPECT_TRUE(s.TakeTroubleNotice());
    }
    ASSERT_TRUE(s.Save());
    PrefStore r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.GetInt("Gold"), 20);
}

// A pipe, a device or a folder in the file's place: refused at once, left alone.
TEST_F(PrefStoreTest, SomethingOtherThanAFileInItsPlaceIsRefusedAtOnce) {
    const std::string fifo = dir.File("fifo.db"), folder = dir.File("folder.db");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    for (const std::string& p : {fifo, folder, std::string("/dev/zero")}) {
        SCOPED_TRACE(p);
        LogCapture log;
        PrefStore s;
        EXPECT_FALSE(s.Open(p));
        EXPECT_TRUE(log.Contains("not a regular file")) << log.Text();
        s.SetInt("k", 1);
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(s.GetInt("k"), 1);
        EXPECT_FALSE(fs::exists(p + ".corrupt-1"));
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}
