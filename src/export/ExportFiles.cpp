/*
 * Chooses the export folder and writes a finished file into it under a name that is still free.
 * WriteNewFile opens the folder once and does the rest relative to that descriptor, first through
 * WriteUnnamed and, when that answers -1, through WriteNamed. Both write and sync all the bytes
 * before the final name is given, and both count up through NameOf until a name is free. Errors
 * travel as errno values and become a Failure plus a log text in Fail. RemoveStaleTemporaries
 * relies on the exact name pattern that WriteNamed makes.
 */
#include "export/ExportFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "engine/core/Settings.h"

namespace export_files {
namespace {

WriteFunction g_write = ::write;
bool g_unnamed = true;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The groups decide which message the player sees; the precise reason survives only in the detail
// text. A quota or file size limit counts as a full disk.
Failure FailureOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Failure::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOTDIR:
        case ENOENT:
        case EISDIR:
        case ELOOP:
        case ENAMETOOLONG:
        case EEXIST: return Failure::NotWritable;
        default: return Failure::Other;
    }
}

Written Fail(int error, const std::string& what) {
    Written w;
    w.failure = FailureOf(error);
    w.detail = what + ": " + std::strerror(error);
    return w;
}

// Creates dir and its parents; 0 or the errno of the failure.
int MakeFolders(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return ec.value();
    struct stat st {};
    // stat follows links, so a link to a directory passes here. Only the last folder, opened in
    // OpenFolder, has to be a real one.
    if (::stat(dir.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return 0;
}

// One write may take only part of the data: if 60 of 100 bytes go, the next call sends 40 from
// offset 60. An interrupted call is repeated. Returns 0 or an errno.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = g_write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Without this, a write that takes nothing would keep the loop running for ever.
        if (n == 0) return ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

constexpr int kMaxNames = 10000;

}  // namespace

// Null restores the system's write.
void SetWriteFunction(WriteFunction write) { g_write = write ? write : ::write; }

std::string PicturesDirFrom(const std::string& home, const std::string& userDirs) {
    std::istringstream in(userDirs);
    for (std::string line; std::getline(in, line);) {
        // XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path.
        const std::string key = "XDG_PICTURES_DIR=";
        // The key must be the first thing after blanks, so a line commented out with # does not
        // match.
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With home /home/u, "$HOME/Art" becomes "/home/u/Art". Without a home the line is
        // skipped, since expanding it would give a path at the root.
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        }
        // Pointing at the home folder itself means "no pictures folder".
        if (!value.empty() && value.front() == '/' && value != home && value != home + "/") return value;
    }
    // Reached when no line gave a usable absolute path. An empty result tells ExportFolder to use
    // the current directory.
    return home.empty() ? "" : home + "/Pictures";
}

std::string ExportFolder() {
    const std::string setting = engine::Settings::Get(kFolderSetting);
    if (!setting.empty()) return setting + "/" + kSubFolder;
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    std::string userDirs;
    if (!config.empty()) {
        // A missing file leaves userDirs empty, which leads to the Pictures fallback.
        std::ifstream file(config + "/user-dirs.dirs");
        std::ostringstream text;
        text << file.rdbuf();
        userDirs = text.str();
    }
    std::string dir = PicturesDirFrom(home, userDirs);
    if (dir.empty()) dir = ".";
    return dir + "/" + kSubFolder;
}

namespace {

// The export folder as a descriptor: its parent (the pictures folder,
// which may itself be a link the player made) is resolved and created, and
// the last step is opened without following a link, so nothing written
// through the descriptor can land outside the pictures folder.
int OpenFolder(const std::string& folder, Written& failed) {
    // Splits off the last step: "/a/b" gives "/a" and "b", "/b" gives "/" and "b", and a bare "b"
    // gets "." as its parent.
    const std::string::size_type slash = folder.find_last_of('/');
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (int e = MakeFolders(parent)) {
        failed = Fail(e, "cannot create " + parent);
        return -1;
    }
    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        failed = Fail(errno, "cannot open " + parent);
        return -1;
    }
    // An existing entry is no error yet; the openat below decides whether it is a real folder.
    if (::mkdirat(parentFd, leaf.c_str(), 0755) != 0 && errno != EEXIST) {
        failed = Fail(errno, "cannot create " + folder);
        ::close(parentFd);
        return -1;
    }
    const int fd = ::openat(parentFd, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Saved at once, because fstatat and close may overwrite errno before Fail reads it.
    const int e = errno;
    struct stat st {};
    // The errno of openat does not tell a link from a plain file, as both can give ENOTDIR, so the
    // entry itself is examined.
    const bool link = fd < 0 && ::fstatat(parentFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    ::close(parentFd);
    if (fd < 0) {
        failed = link ? Written{Failure::Link, "", folder + " is a symbolic link; not followed"}
                      : Fail(e, "cannot open " + folder);
    }
    return fd;
}

// Closes the descriptor on every return path. Do not copy it: both copies would close the same
// number, which may by then belong to another file.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

int WriteAndSync(int fd, std::span<const std::uint8_t> bytes) {
    int e = WriteAll(fd, bytes);
    // EINVAL means this kind of file cannot be synced, which is accepted; other sync errors fail
    // the export before the file gets its name.
    if (!e && ::fsync(fd) != 0 && errno != EINVAL) e = errno;
    return e;
}

// The first try has no number: "cat.png", then "cat (2).png", "cat (3).png".
std::string NameOf(const std::string& base, const std::string& ext, int n) {
    return base + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ext;
}

// An unnamed file in the folder (nothing is left of it if we die) given its
// first free name. -1 when the system has no unnamed files here (the caller
// then uses a named temporary), else 0 with the outcome in result.
int WriteUnnamed(int dirFd, const std::string& folder, const std::string& base, const std::string& ext,
                 std::span<const std::uint8_t> bytes, Written& result) {
    const int fd = ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // These codes can mean that the kernel or the file system lacks O_TMPFILE. Others, such as
        // a full disk, are reported without trying the named way.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT) return -1;
        result = Fail(errno, "cannot write in " + folder);
        return 0;
    }
    FdCloser closer{fd};
    ::fchmod(fd, 0644);
    if (int e = WriteAndSync(fd, bytes)) {
        result = Fail(e, "cannot write in " + folder);
        return 0;
    }
    // Linking through this /proc entry, with AT_SYMLINK_FOLLOW, names an open file without the
    // privilege that linking the bare descriptor can require.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int n = 1; n <= kMaxNames; ++n) {
        const std::string name = NameOf(base, ext, n);
        // linkat refuses a taken name, so nothing is ever replaced.
        if (::linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            result = Written{Failure::None, folder + "/" + name, ""};
            return 0;
        }
        if (errno == EEXIST) continue;
        // No /proc, or a file system without links: the named way.
        if (errno == ENOENT || errno == EPERM || errno == ENOTSUP || errno == EXDEV) return -1;
        result = Fail(errno, "cannot name " + folder + "/" + name);
        return 0;
    }
    result = Fail(EEXIST, "no free name for " + base + ext + " in " + folder);
    return 0;
}

// A named temporary ".pixelrooms-XXXXXX" linked (or, without links, moved)
// to the first free name. A kill leaves the temporary; RemoveStaleTemporaries
// takes it at the next start.
Written WriteNamed(int dirFd, const std::string& folder, const std::string& base, const std::string& ext,
                   std::span<const std::uint8_t> bytes) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = kTempPrefix;
        // The minus 1 leaves out the string's terminating zero. RemoveStaleTemporaries expects
        // exactly six characters after the prefix, so change both together.
        for (int i = 0; i < 6; ++i) temp.push_back(kAlphabet[device() % (sizeof kAlphabet - 1)]);
        // O_EXCL makes a taken name fail instead of opening it; the loop then draws another, up to
        // 100 times.
        fd = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(errno, "cannot write in " + folder);
    ::fchmod(fd, 0644);  // an ordinary file for the player, whatever the umask
    int e = WriteAndSync(fd, bytes);
    // close can be the first to report a failed write, but an earlier error is kept.
    if (::close(fd) != 0 && !e) e = errno;
    if (e) {
        ::unlinkat(dirFd, temp.c_str(), 0);
        return Fail(e, "cannot write " + folder + "/" + temp);
    }

    for (int n = 1; n <= kMaxNames; ++n) {
        const std::string name = NameOf(base, ext, n);
        const std::string path = folder + "/" + name;
        if (::linkat(dirFd, temp.c_str(), dirFd, name.c_str(), 0) == 0) {
            ::unlinkat(dirFd, temp.c_str(), 0);
            return Written{Failure::None, path, ""};
        }
        if (errno == EEXIST) continue;
        // (The browser's in-memory file system answers EMLINK.)
        if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK) {
            // Saved before unlinkat, which may change errno.
            const int le = errno;
            ::unlinkat(dirFd, temp.c_str(), 0);
            return Fail(le, "cannot name " + path);
        }
        // A file system without hard links: claim the name, then move onto it.
        const int claim = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (claim < 0) {
            if (errno == EEXIST) continue;
            const int ce = errno;
            ::unlinkat(dirFd, temp.c_str(), 0);
            return Fail(ce, "cannot name " + path);
        }
        ::close(claim);
        // Replaces the empty claim with the finished file in one step. On failure both the claim
        // and the temporary are removed.
        if (::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0) {
            const int re = errno;
            ::unlinkat(dirFd, name.c_str(), 0);
            ::unlinkat(dirFd, temp.c_str(), 0);
            return Fail(re, "cannot name " + path);
        }
        return Written{Failure::None, path, ""};
    }
    ::unlinkat(dirFd, temp.c_str(), 0);
    return Fail(EEXIST, "no free name for " + base + ext + " in " + folder);
}

}  // namespace

void SetUnnamedFiles(bool allowed) { g_unnamed = allowed; }

Written WriteNewFile(const std::string& folder, const std::string& base, const std::string& ext,
                     std::span<const std::uint8_t> bytes) {
    Written failed;
    const int dirFd = OpenFolder(folder, failed);
    if (dirFd < 0) return failed;
    FdCloser closer{dirFd};
    if (g_unnamed) {
        Written w;
        // A result of 0 means settled, not succeeded: w may hold a failure.
        if (WriteUnnamed(dirFd, folder, base, ext, bytes, w) == 0) return w;
    }
    return WriteNamed(dirFd, folder, base, ext, bytes);
}

int RemoveStaleTemporaries(const std::string& folder, std::chrono::seconds olderThan) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return 0;
    DIR* dir = ::fdopendir(dirFd);
    // From here the directory stream owns dirFd and closedir closes it, so the calls using dirFd
    // must come before that.
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    const auto now = std::chrono::system_clock::now();
    const std::string prefix = kTempPrefix;
    int removed = 0;
    // Names are gathered first and removed after the walk, so the directory does not change under
    // readdir.
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // The prefix has 12 characters, so only names of exactly 18 are considered.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto modified = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
        // A younger one may be another running game's export in progress.
        if (now - modified > olderThan) stale.push_back(name);
    }
    for (const std::string& name : stale)
        if (::unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
    ::closedir(dir);
    return removed;
}

std::string ShortPath(const std::string& path, size_t maxLength) {
    std::string out = path;
    const std::string home = Env("HOME");
    // The slash in the test keeps /home/u from matching /home/u2/x.
    if (!home.empty() && home != "/" && out.rfind(home + "/", 0) == 0) out = "~" + out.substr(home.size());
    if (out.size() <= maxLength || maxLength < 8) return out;
    // For 36, 33 characters are kept: 11 from the start and 22 from the end, which favours the
    // file name. With the dots that makes 36 again.
    const size_t keep = maxLength - 3;
    return out.substr(0, keep / 3) + "..." + out.substr(out.size() - (keep - keep / 3));
}

}  // namespace export_files
