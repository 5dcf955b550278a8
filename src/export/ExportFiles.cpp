/*
 * Finds the folder for exported pictures and writes bytes there under a name that is still free.
 * WriteNewFile fills a temporary file in the target folder first and only then gives it its final
 * name, by hard link or, where links are not supported, by claiming the name and renaming onto it.
 * The helpers hand back errno values with 0 for success, and Fail turns them into a Failure kind
 * and a detail text.
 */
#include "export/ExportFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Settings.h"

namespace export_files {
namespace {

WriteFunction g_write = ::write;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

Failure FailureOf(int error) {
    // Quota and file size limits count as a full disk, path and permission errors as a folder that
    // cannot be written.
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
    // Confirms that the path really is a directory. stat follows symbolic links, so a linked
    // folder is accepted.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return 0;
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the data: if 600 of 1000 bytes go out, the next round offers
        // the remaining 400. An interrupted call is simply repeated.
        const ssize_t n = g_write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress without an error is reported as a full disk; otherwise the loop could spin
        // forever.
        if (n == 0) return ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

std::string Candidate(const std::string& folder, const std::string& base, const std::string& ext, int n) {
    return folder + "/" + base + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ext;
}

// Bounds the search for a free name; past it WriteNewFile gives up with EEXIST.
constexpr int kMaxNames = 10000;

}  // namespace

// Null brings back the system's write.
void SetWriteFunction(WriteFunction write) { g_write = write ? write : ::write; }

std::string PicturesDirFrom(const std::string& home, const std::string& userDirs) {
    std::istringstream in(userDirs);
    for (std::string line; std::getline(in, line);) {
        // XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path.
        const std::string key = "XDG_PICTURES_DIR=";
        const size_t start = line.find_first_not_of(" \t");
        // Only leading blanks may precede the key, so a commented-out line does not match.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With home /home/me, "$HOME/Pics" becomes /home/me/Pics. Without a home the line cannot
        // be resolved and the search goes on.
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        }
        // Pointing at the home folder itself means "no pictures folder".
        if (!value.empty() && value.front() == '/' && value != home && value != home + "/") return value;
    }
    // Reached when no line named an absolute folder other than home itself. An empty result makes
    // ExportFolder use the current directory.
    return home.empty() ? "" : home + "/Pictures";
}

std::string ExportFolder() {
    const std::string setting = engine::Settings::Get(kFolderSetting);
    // The setting is used as given, and the environment is not consulted at all.
    if (!setting.empty()) return setting + "/" + kSubFolder;
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    std::string userDirs;
    if (!config.empty()) {
        // A missing file leaves the text empty, which leads to the Pictures folder under home.
        std::ifstream file(config + "/user-dirs.dirs");
        std::ostringstream text;
        text << file.rdbuf();
        userDirs = text.str();
    }
    std::string dir = PicturesDirFrom(home, userDirs);
    if (dir.empty()) dir = ".";
    return dir + "/" + kSubFolder;
}

Written WriteNewFile(const std::string& folder, const std::string& base, const std::string& ext,
                     std::span<const std::uint8_t> bytes) {
    if (int e = MakeFolders(folder)) return Fail(e, "cannot create " + folder);

    // The temporary file sits in the target folder because link and rename work only within one
    // file system. mkstemp writes the real name over the X's, so temp is valid for the later
    // calls.
    std::string temp = folder + "/.pixelrooms-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(errno, "cannot write in " + folder);
    ::fchmod(fd, 0644);  // an ordinary file for the player, not mkstemp's private one
    int e = WriteAll(fd, bytes);
    // EINVAL means that this kind of file cannot be synced, not that data was lost. close can
    // still report a late write error, and the first error found is the one kept.
    if (!e && ::fsync(fd) != 0 && errno != EINVAL) e = errno;
    if (::close(fd) != 0 && !e) e = errno;
    if (e) {
        ::unlink(temp.c_str());
        return Fail(e, "cannot write " + temp);
    }

    // link() refuses a taken name, so nothing is ever replaced.
    Written w;
    // n = 1 is the plain name; each taken name moves on to the next number.
    for (int n = 1; n <= kMaxNames; ++n) {
        const std::string path = Candidate(folder, base, ext, n);
        if (::link(temp.c_str(), path.c_str()) == 0) {
            w.path = path;
            break;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != ENOTSUP && errno != EXDEV) {
            // errno is saved first because unlink may overwrite it.
            const int le = errno;
            ::unlink(temp.c_str());
            return Fail(le, "cannot name " + path);
        }
        // A file system without hard links: claim the name, then move onto it.
        const int claim = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (claim < 0) {
            if (errno == EEXIST) continue;
            const int ce = errno;
            ::unlink(temp.c_str());
            return Fail(ce, "cannot name " + path);
        }
        ::close(claim);
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            const int re = errno;
            ::unlink(path.c_str());
            ::unlink(temp.c_str());
            return Fail(re, "cannot name " + path);
        }
        // The rename used up the temporary name, so there is nothing left to unlink.
        w.path = path;
        return w;
    }
    ::unlink(temp.c_str());
    if (w.path.empty()) return Fail(EEXIST, "no free name for " + base + ext + " in " + folder);
    return w;
}

std::string ShortPath(const std::string& path, size_t maxLength) {
    std::string out = path;
    const std::string home = Env("HOME");
    // The slash in the comparison keeps /home/me2 from being taken for a path inside /home/me.
    if (!home.empty() && home != "/" && out.rfind(home + "/", 0) == 0) out = "~" + out.substr(home.size());
    if (out.size() <= maxLength || maxLength < 8) return out;
    // For a limit of 36, keep is 33: 11 bytes from the start, three dots and 22 from the end.
    // Limits below 8 turn shortening off.
    const size_t keep = maxLength - 3;
    return out.substr(0, keep / 3) + "..." + out.substr(out.size() - (keep - keep / 3));
}

}  // namespace export_files
