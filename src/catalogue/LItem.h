// LItem / LItems: the pictures listed by the remote picture document
//   {"items": [{"itemName": "...", "colorImageUrl": "...", "grayImageUrl": "...",
//               "videoToUnlock": false}, ...]}
// Fields are matched by name; missing ones keep their defaults, unknown ones
// are ignored.
//
// An entry's name ends up in file names ("colorImage_<level>_<name>.png"), so
// only names of 1 to 64 letters, digits, '-' and '_' are taken, and its image
// addresses must be http or https. Any other entry is skipped with a log line.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LItem {
    std::string itemName;
    std::string colorImageUrl;
    std::string grayImageUrl;
    bool videoToUnlock = false;

    bool operator==(const LItem&) const = default;
};

struct LItems {
    std::vector<LItem> items;
};

namespace litems {

inline constexpr size_t kMaxNameLength = 64;
// Entries a list may bring; each is a grid cell and two downloads.
inline constexpr size_t kMaxEntries = 300;

// 1 to 64 of [A-Za-z0-9_-].
bool IsValidItemName(std::string_view name);
// An absolute http:// or https:// address with a host.
bool IsWebAddress(std::string_view url);

// Parses a document. Text that is not JSON, or whose root is not an object,
// or whose "items" is not an array, gives nullopt with the reason in error.
// Entries that break the rules above are left out (one log line each), and
// so are the valid ones after the first kMaxEntries (one log line).
std::optional<LItems> Parse(std::string_view text, std::string* error = nullptr);

}  // namespace litems
