// The order in which a picture's tiles were painted, kept so the finished
// picture can be replayed as a time-lapse. Stored beside the picture's
// progress as "paint_order_" + picture key: tile indices, comma separated,
// oldest first.
//
// Stored orders are read tolerantly: a missing value gives an empty order,
// and entries that are not numbers, lie outside the picture or repeat an
// earlier entry are dropped. Tiles painted before the order was kept (older
// saves) are simply absent from it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace paint_order {

inline constexpr const char* kKeyPrefix = "paint_order_";

inline std::string Key(const std::string& pictureKey) { return kKeyPrefix + pictureKey; }

// Appends the order as text to out (cleared first); one pass, no per-entry allocation.
void Format(const std::vector<int>& order, std::string& out);
std::string Format(const std::vector<int>& order);

// The stored order of a picture of tileCount tiles. With `painted` given
// (one entry a tile, 0 unpainted), entries of unpainted tiles are dropped too.
std::vector<int> Parse(std::string_view stored, size_t tileCount, const std::vector<int>* painted = nullptr);

}  // namespace paint_order
