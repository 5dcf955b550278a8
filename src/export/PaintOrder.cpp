/*
 * Turns a list of tile indices into comma-separated text and back. Format sizes the string for the
 * widest entries, lets WriteEntry put each number straight into it and trims the rest. Parse walks
 * the text once and keeps the entries that pass its checks in their stored order.
 */
#include "export/PaintOrder.h"

#include <algorithm>
#include <charconv>

namespace paint_order {

namespace {

// A tile index (below 100 000: pictures are at most 256 x 256) two digits a
// step; anything else through to_chars.
char* WriteEntry(char* p, int value) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    if (value < 0 || value >= 100000) return std::to_chars(p, p + 11, value).ptr;
    auto u = static_cast<unsigned>(value);
    const int digits = u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : u < 10000 ? 4 : 5;
    char* end = p + digits;
    char* q = end;
    // Digits go in backwards from the end: 12345 writes 45, then 23, and leaves 1 for the
    // single-digit branch below.
    while (u >= 100) {
        const unsigned pair = (u % 100) * 2;
        u /= 100;
        *--q = kPairs[pair + 1];
        *--q = kPairs[pair];
    }
    if (u >= 10) {
        *--q = kPairs[u * 2 + 1];
        *--q = kPairs[u * 2];
    } else {
        *--q = static_cast<char>('0' + u);
    }
    return end;
}

}  // namespace

void Format(const std::vector<int>& order, std::string& out) {
    // Written in place at the widest an entry can be, then cut to length:
    // no capacity check or copy per entry.
    constexpr size_t kWidest = 12;  // a comma, a sign and ten digits
    out.resize(order.size() * kWidest);
    char* const first = out.data();
    char* p = first;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i) *p++ = ',';
        p = WriteEntry(p, order[i]);
    }
    out.resize(static_cast<size_t>(p - first));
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
    // A kept entry needs a digit and, except for the last, a comma, so "7,8" reserves 3 / 2 + 1 =
    // 2.
    order.reserve(std::min(tileCount, stored.size() / 2 + 1));
    size_t pos = 0;
    // A trailing comma leaves pos equal to the size, which yields one empty piece that is dropped;
    // the step after the last piece passes the size and ends the loop.
    while (pos <= stored.size()) {
        size_t comma = stored.find(',', pos);
        if (comma == std::string_view::npos) comma = stored.size();
        const std::string_view piece = stored.substr(pos, comma - pos);
        long long value = -1;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The whole piece must be a number: "12x" stops early and an overflowing value sets ec, so
        // both are dropped.
        const bool whole = ec == std::errc() && end == piece.data() + piece.size() && !piece.empty();
        if (whole && value >= 0 && static_cast<unsigned long long>(value) < tileCount) {
            const auto index = static_cast<size_t>(value);
            // An index past the end of painted counts as unpainted.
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
