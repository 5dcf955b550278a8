/*
 * Turns a list of tile indices into comma-separated text and back. Format writes every entry as
 * given, while Parse does all the filtering, so only a parsed list is sure to hold indices inside
 * the picture, each once.
 */
#include "export/PaintOrder.h"

#include <algorithm>
#include <charconv>

namespace paint_order {

void Format(const std::vector<int>& order, std::string& out) {
    out.clear();
    out.reserve(order.size() * 6);
    char digits[16];
    for (size_t i = 0; i < order.size(); ++i) {
        if (i) out.push_back(',');
        const auto end = std::to_chars(digits, digits + sizeof digits, order[i]).ptr;
        out.append(digits, end);
    }
}

std::string Format(const std::vector<int>& order) {
    std::string out;
    Format(order, out);
    return out;
}

std::vector<int> Parse(std::string_view stored, size_t tileCount, const std::vector<int>* painted) {
    std::vector<int> order;
    if (stored.empty() || tileCount == 0) return order;
    std::vector<bool> seen(tileCount, false);
    // Entries take at least a digit and a comma, bar the last, so "3,1,2" with 5 characters
    // reserves at most 3.
    order.reserve(std::min(tileCount, stored.size() / 2 + 1));
    size_t pos = 0;
    while (pos <= stored.size()) {
        size_t comma = stored.find(',', pos);
        if (comma == std::string_view::npos) comma = stored.size();
        const std::string_view piece = stored.substr(pos, comma - pos);
        long long value = -1;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The number must fill the whole piece: "12x" is dropped, not read as 12, and so is a
        // value too large for long long.
        const bool whole = ec == std::errc() && end == piece.data() + piece.size() && !piece.empty();
        if (whole && value >= 0 && static_cast<unsigned long long>(value) < tileCount) {
            const auto index = static_cast<size_t>(value);
            const bool isPainted = !painted || (index < painted->size() && (*painted)[index] != 0);
            if (!seen[index] && isPainted) {
                seen[index] = true;
                order.push_back(static_cast<int>(index));
            }
        }
        pos = comma + 1;
    }
    return order;
}

}  // namespace paint_order
