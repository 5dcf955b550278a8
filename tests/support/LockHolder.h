// Another process holding a store's file locked until the object goes, for
// tests of a store that must wait out or survive someone else's lock.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace test_support {

class LockHolder {
public:
    // The default takes the whole file, readers shut out too.
    explicit LockHolder(const std::string& path, const char* sql = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;") {
        int ready[2], release[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            char c = rc == SQLITE_OK ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(release[0], &c, 1);  // until the parent closes its end
            sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        // A program the test starts later must not hold the lock on by keeping this end open.
        ::fcntl(release_, F_SETFD, FD_CLOEXEC);
        char c = 0;
        locked_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { Release(); }
    bool Locked() const { return locked_; }
    void Release() {
        if (pid_ <= 0) return;
        ::close(release_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

}  // namespace test_support
