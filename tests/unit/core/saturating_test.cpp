// Saved counters (coins, the level) stop at the ends of int instead of turning into their opposite.
#include "core/Saturating.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Saturating, AddsAndStopsAtTheEnds) {
    struct Case {
        int a, b, sum;
    };
    const Case cases[] = {
        {1, 2, 3},
        {INT_MAX, 50, INT_MAX},
        {INT_MAX - 10, 50, INT_MAX},
        {INT_MAX, -50, INT_MAX - 50},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN + 5, -50, INT_MIN},
        {-5, 5, 0},
        {INT_MAX, INT_MIN, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
