#include "core/LongPressTimer.h"

#include <gtest/gtest.h>

namespace {

// The state after one update, as "F" finished or "-", with "D"/"U" for an edge.
std::string Step(LongPressTimer& t, float d, bool held) {
    t.OnUpdate(d, held);
    std::string s(1, t.IsFinish() ? 'F' : '-');
    if (t.IsPressDown()) s += 'D';
    if (t.IsPressUp()) s += 'U';
    return s;
}

}  // namespace

TEST(LongPressTimer, ABrokenHoldStartsAgainFromZero) {
    LongPressTimer t(1.0f);
    EXPECT_EQ(Step(t, 0.6f, true), "-");
    EXPECT_EQ(Step(t, 0.1f, false), "-");
    EXPECT_EQ(Step(t, 0.6f, true), "-");
    EXPECT_EQ(Step(t, 0.3f, true), "-");  // 0.9 s of the new hold; the first 0.6 s count for nothing
    EXPECT_EQ(Step(t, 0.2f, true), "FD");
    EXPECT_EQ(Step(t, 0.5f, true), "F");
    EXPECT_EQ(Step(t, 0.1f, false), "-U");
    EXPECT_EQ(Step(t, 0.1f, false), "-");
}

TEST(LongPressTimer, SetFinishHoldsWhileHeldAndReportsItsEdgeOnTheNextUpdate) {
    LongPressTimer t(1.0f);
    t.SetFinish();
    EXPECT_TRUE(t.IsFinish());
    EXPECT_FALSE(t.IsPressDown());
    EXPECT_EQ(Step(t, 0.0f, true), "FD");
    EXPECT_EQ(Step(t, 0.0f, false), "-U");
}
