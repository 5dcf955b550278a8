// Where exported pictures go and how they are written.
//
// The folder is the setting `pictures_dir` when set, else the user's
// pictures folder (XDG_PICTURES_DIR in $XDG_CONFIG_HOME/user-dirs.dirs,
// else ~/Pictures), with a "Pixel Rooms" folder inside, which must be a real
// folder: a symbolic link there is not followed. A file is written unnamed
// (O_TMPFILE) and then linked to a free name, so an earlier file is never
// replaced, a half-written file never shows under a real name and a kill
// leaves nothing. Where the system has no unnamed files, a temporary
// ".pixelrooms-XXXXXX" serves, which the next start removes if a kill left it.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace export_files {

inline constexpr const char* kSubFolder = "Pixel Rooms";
inline constexpr const char* kFolderSetting = "pictures_dir";

// The user's pictures folder from these values (empty = unset). userDirs is
// the text of user-dirs.dirs.
std::string PicturesDirFrom(const std::string& home, const std::string& userDirs);
// pictures_dir, or the user's pictures folder from the environment, plus the sub-folder.
std::string ExportFolder();

inline constexpr const char* kTempPrefix = ".pixelrooms-";

enum class Failure { None, NotWritable, DiskFull, Link, Other };

struct Written {
    Failure failure = Failure::None;
    std::string path;    // the file written
    std::string detail;  // the system's reason, for the log
    bool ok() const { return failure == Failure::None; }
};

// Writes bytes as folder/base + ext, or base + " (2)" + ext and so on when
// that name is taken; creates the folder first.
Written WriteNewFile(const std::string& folder, const std::string& base, const std::string& ext,
                     std::span<const std::uint8_t> bytes);

// Removes our temporaries older than olderThan from folder (a kill's
// leftovers); returns how many went. A folder that is a link is left alone.
int RemoveStaleTemporaries(const std::string& folder, std::chrono::seconds olderThan = std::chrono::seconds(60));

// Tests: false plays out a system without unnamed files.
void SetUnnamedFiles(bool allowed);

// The writes go through this function (the system's write by default), so a
// full disk can be played out.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetWriteFunction(WriteFunction write);

// The path for a message: the home folder as "~", long paths shortened in the middle.
std::string ShortPath(const std::string& path, size_t maxLength = 36);

}  // namespace export_files
