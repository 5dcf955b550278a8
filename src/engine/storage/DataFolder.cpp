/*
 * Decides where the data folder is, creates and checks it, and forwards file work to the engine's
 * file helpers. Path, Ensure and Usable ask Resolve anew on each call, so a changed override or
 * environment takes effect at the next one. The read, write, exists and remove functions use the
 * path exactly as given.
 */
#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Guards g_override, which SetPath may change while another thread resolves the folder.
std::mutex g_mutex;
std::string g_override;

std::string Resolve() {
    // Still held while DefaultPath runs, so DefaultPath must not take this mutex: it is not
    // recursive.
    std::lock_guard lock(g_mutex);
    return g_override.empty() ? DataFolder::DefaultPath() : g_override;
}

}  // namespace

void DataFolder::SetPath(const std::string& dir) {
    // Trailing slashes go so that joined names get a single one: "/data//" becomes "/data". A lone
    // "/" stays, for Usable to refuse.
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    std::lock_guard lock(g_mutex);
    g_override = d;
}

std::string DataFolder::DefaultPath() {
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/pixelrooms";
    const char* home = std::getenv("HOME");
    // A relative HOME is ignored as well; the password database is asked next.
    std::string h = home && home[0] == '/' ? home : "";
    if (h.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    }
    // Last resort, relative to the working directory.
    if (h.empty()) return "pixelrooms-data";
    return h + "/.local/share/pixelrooms";
}

bool DataFolder::Ensure(std::string* error) {
    std::string dir = Resolve();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The bool result of create_directories is no use here, being false for a folder that already
    // exists.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        if (error) *error = "cannot create data folder '" + dir + "': " + (ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

bool DataFolder::Usable(std::string* error) {
    std::string dir = Resolve();
    auto fail = [&](const std::string& why) {
        if (error) *error = "'" + dir + "' " + why;
        return false;
    };
    if (dir.empty()) return fail("is empty");
    std::error_code ec;
    // Compares the resolved path, so "/tmp/.." is refused too, and does so before Ensure creates
    // anything.
    if (std::filesystem::weakly_canonical(dir, ec) == "/") return fail("is the root folder; name a folder for the save");
    if (!Ensure(error)) return false;
    // Creating files in a folder takes both write and search permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return fail(std::string("cannot be written: ") + std::strerror(errno));
    return true;
}

std::string DataFolder::Path() {
    std::string error;
    if (!Ensure(&error)) Log::Error(error);
    return Resolve();
}

std::string DataFolder::FilePath(std::string_view name) { return Path() + "/" + std::string(name); }

bool DataFolder::WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    return engine::WriteFileAtomic(path, bytes, error);
}

bool DataFolder::WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    return engine::WriteFileAtomic(path, bytes, error);
}

bool DataFolder::ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error) {
    return engine::ReadFile(path, out, error);
}

bool DataFolder::Exists(const std::string& path) { return FileExists(path); }

bool DataFolder::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace engine
