// FileUtil: whole-file reads and crash-safe whole-file writes (POSIX).
// WriteFileAtomic leaves either the old file or the complete new one at
// `path`, never a mix, even if the process dies or the power goes mid-write.
// Not a general file-system library: no directory walking, no locking.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Larger files are refused by ReadFile unless the caller passes its own cap.
inline constexpr std::size_t kDefaultMaxReadBytes = std::size_t{256} << 20;

// Writes to a temporary file in the same directory, fsyncs it, renames it
// over `path` and fsyncs the directory. On failure `path` is untouched, the
// temporary file is removed and `error` (if given) says why.
bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::string* error = nullptr);
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Reads a whole regular file. Returns false (with `error`) when it is missing,
// unreadable, not a regular file or larger than maxBytes.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error = nullptr,
              std::size_t maxBytes = kDefaultMaxReadBytes);

bool FileExists(const std::string& path);

}  // namespace engine
