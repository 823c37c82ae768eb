/*
 * Steps a timer that bounces between zero and its length, checking that its direction flips on the
 * very update that reaches an end.
 */
#include "core/PingPongTimer.h"

#include <gtest/gtest.h>

TEST(PingPongTimer, RisesThenFallsAndTurnsAtEachEnd) {
    struct Reading {
        float timer;
        bool toEnd;
    };
    const Reading readings[] = {
        {0.5f, true},  {1.0f, true},  {1.5f, true}, {2.0f, false}, {1.5f, false},
        {1.0f, false}, {0.5f, false}, {0.0f, true}, {0.5f, true},
    };
    PingPongTimer t(2.0f);
    for (const auto& r : readings) {
        t.OnUpdate(0.5f);
        EXPECT_FLOAT_EQ(t.timer(), r.timer);
        EXPECT_EQ(t.IsMoveToEnd(), r.toEnd);
    }
}

TEST(PingPongTimer, OvershootIsDroppedAndWritesGoToTheInnerTimer) {
    PingPongTimer t(2.0f);
    t.OnUpdate(3.0f);
    EXPECT_FLOAT_EQ(t.timer(), 2.0f);
    t.OnUpdate(0.5f);
    EXPECT_FLOAT_EQ(t.timer(), 1.5f);

    t.SetTimer(0.25f);  // counted in the current, falling direction
    // While falling, the reading is length minus inner time: 2 - 0.25 = 1.75, then 4 - 0.25 =
    // 3.75.
    EXPECT_FLOAT_EQ(t.timer(), 1.75f);
    t.SetDurationTime(4.0f);
    EXPECT_FLOAT_EQ(t.timer(), 3.75f);
}
