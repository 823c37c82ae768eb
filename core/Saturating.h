#pragma once
// Counters that stop at the ends of their type instead of wrapping: a saved total or level
// pushed to the edge by a damaged store must not turn into its opposite.
#include <limits>

inline int SaturatingAdd(int a, int b) {
    int out = 0;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return out;
}

inline int SaturatingMul(int a, int b) {
    int out = 0;
    if (__builtin_mul_overflow(a, b, &out))
        return (a < 0) != (b < 0) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return out;
}
