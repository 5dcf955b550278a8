// DataFolder: the persistent data folder, where the preference store and
// every file the game keeps (pictures, service logs) live.
//
// By default $XDG_DATA_HOME/pixelrooms (or ~/.local/share/pixelrooms); the
// app overrides it from --data-dir. The folder is created on first use.
// Every file other than the SQLite store is written with WriteFileAtomic so
// a crash never leaves a half-written file behind.
//
// Paths are explicit: FilePath(name) builds one inside the folder; Write and
// Read take any path. No directory listing, no locking between processes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFolder {
public:
    // Overrides the folder (empty: back to the default). Not created here.
    static void SetPath(const std::string& dir);
    // The folder, created if missing (a failure is logged; the path is still returned).
    static std::string Path();
    // Path() + "/" + name.
    static std::string FilePath(std::string_view name);
    // The default location, from the environment.
    static std::string DefaultPath();
    // Creates the folder (and its parents); false with `error` when it cannot.
    static bool Ensure(std::string* error = nullptr);
    // Ensure, and the folder can hold the save: a writable folder that is
    // not the file-system root. False with `error` saying why.
    static bool Usable(std::string* error = nullptr);

    static bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                                std::string* error = nullptr);
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);
    static bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error = nullptr);
    static bool Exists(const std::string& path);
    // Removes a file; true when it is gone afterwards (also when it never existed).
    static bool Remove(const std::string& path);
};

}  // namespace engine
