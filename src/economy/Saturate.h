// Gold and booster stocks stop at the int limits instead of wrapping round.
#pragma once
#include <climits>

namespace economy {

constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

constexpr int SaturatingSub(int a, int b) {
    int diff = 0;
    if (__builtin_sub_overflow(a, b, &diff)) return b < 0 ? INT_MAX : INT_MIN;
    return diff;
}

}  // namespace economy
