/*
 * Reads whole files into memory and replaces files so that a reader sees either the old content or
 * the new, not a half-written mix. Both report failure by returning false and, if the caller
 * passed a string, a message with the path and usually the system's reason.
 */
#include "engine/core/FileUtil.h"
#include "engine/platform/Web.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Takes err as an argument because cleanup calls may overwrite errno before the text is built.
std::string ErrnoText(std::string_view what, const std::string& path, int err) {
    std::string s(what);
    s += " '";
    s += path;
    s += "': ";
    s += std::strerror(err);
    return s;
}

// "save/a.bin" gives "save", "/a.bin" gives "/" and a bare "a.bin" gives ".".
std::string DirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may take only part of the data, so it loops over the rest; a call interrupted by a signal
// is repeated. On false, errno holds the reason.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Writes a temporary beside the target, syncs and closes it, then renames it over the target. A
// failure at any of these steps removes the temporary and leaves the old file as it was.
bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    if (path.empty() || path.back() == '/') {
        SetError(error, "invalid file path '" + path + "'");
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // Unique per process and call, so two writers never share a temporary.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    // O_EXCL refuses a leftover file of the same name instead of writing into it.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", tmp, errno));
        return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText("cannot write", tmp, err));
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // empty or partial file.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText("cannot sync", tmp, err));
        return false;
    }
    // Some file systems report a delayed write error only here, so the old file is not replaced
    // until close succeeds.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText("cannot close", tmp, err));
        return false;
    }
    // The temporary is in the same folder, hence normally on the same file system, which rename
    // needs to swap the file in one step.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText("cannot replace", path, err));
        return false;
    }
#ifdef __EMSCRIPTEN__
    pr_web_sync_data();  // to the page's IndexedDB
#endif
    // The rename is only durable once the directory entry is on disk.
    std::string dir = DirOf(path);
    // Best effort: the new file is already in place, so failing to open or sync the folder does
    // not change the result.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    return WriteFileAtomic(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        error);
}

// out is empty after any failure. The size limit is tested before memory is reserved.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error, std::size_t maxBytes) {
    out.clear();
    // O_NONBLOCK: a named pipe in the file's place must not block the open;
    // the fstat test below then refuses it (and devices, folders) at once.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot open", path, errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        SetError(error, ErrnoText("cannot stat", path, err));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "'" + path + "' is not a regular file");
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        SetError(error, "'" + path + "' is larger than " + std::to_string(maxBytes) + " bytes");
        return false;
    }
    // The size is fixed here; bytes appended to the file during the read are not picked up.
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            out.clear();
            SetError(error, ErrnoText("cannot read", path, err));
            return false;
        }
        if (n == 0) break;  // shrank while reading
        got += static_cast<std::size_t>(n);
    }
    // If 100 bytes were expected and the file ended after 80, this cuts the 20 unfilled ones.
    out.resize(got);
    ::close(fd);
    return true;
}

// Also true for folders and devices; a path that cannot be examined, for example for lack of
// permission, counts as absent.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace engine
