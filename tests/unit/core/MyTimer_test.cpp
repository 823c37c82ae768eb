/*
 * Feeds a countdown fixed steps and checks its elapsed value, finished flag and ratios. Elapsed
 * time grows with each step until it reaches the duration; there it is clamped and the flag
 * latches, and later updates change nothing until a restart. The elapsed value and the duration
 * are public fields, so the last test also writes to them between updates, as an owner would.
 */
#include "core/MyTimer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MyTimer, UpdatesClampAtTheLengthAndThenStandStill) {
    struct Case {
        const char* what;
        float duration;
        std::vector<float> steps;
        float timer;
        bool finished;
    };
    const Case cases[] = {
        {"3 + 3 of 5 clamps", 5, {3, 3}, 5, true},
        {"finished stays put", 5, {3, 3, 1, 2}, 5, true},
        {"exactly the length", 2, {1, 1}, 2, true},
        {"short of the length", 5, {2, 2.5f}, 4.5f, false},
        {"zero length finishes on a zero step", 0, {0}, 0, true},
        {"a negative step is taken as it is", 5, {1, -3}, -2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MyTimer t(c.duration);
        for (float d : c.steps) t.OnUpdate(d);
        EXPECT_FLOAT_EQ(t.timer, c.timer);
        EXPECT_EQ(t.IsFinish(), c.finished);
    }
}

TEST(MyTimer, ReStartAndSetFinish) {
    MyTimer t(5);
    t.OnUpdate(3);
    // Finishing by hand sets the flag but leaves the elapsed value at 3; it does not jump to 5.
    t.SetFinish();
    EXPECT_TRUE(t.IsFinish());
    EXPECT_FLOAT_EQ(t.timer, 3);
    t.OnUpdate(1);
    EXPECT_FLOAT_EQ(t.timer, 3);

    t.ReStart();
    EXPECT_FALSE(t.IsFinish());
    EXPECT_FLOAT_EQ(t.timer, 0);
    EXPECT_FLOAT_EQ(t.DurationTime, 5);
    t.OnUpdate(1);
    // One second of five: 1 / 5 = 0.2 done and 0.8 left.
    EXPECT_FLOAT_EQ(t.GetRatioComplete(), 0.2f);
    EXPECT_FLOAT_EQ(t.GetRatioRemaining(), 0.8f);
}

TEST(MyTimer, OwnerMayLengthenOrJumpOnlyWhileRunning) {
    // The extra-time reward: a running countdown grows.
    MyTimer running(5);
    running.OnUpdate(3);
    running.DurationTime += 30;
    running.OnUpdate(3);
    EXPECT_FALSE(running.IsFinish());
    EXPECT_FLOAT_EQ(running.timer, 6);

    // Too late: a finished countdown does not start again.
    MyTimer finished(5);
    finished.OnUpdate(6);
    finished.DurationTime += 30;
    finished.OnUpdate(3);
    EXPECT_TRUE(finished.IsFinish());
    EXPECT_FLOAT_EQ(finished.timer, 5);

    // The tutorial's jump to 3 s before the end.
    MyTimer jumped(20);
    jumped.timer = jumped.DurationTime - 3;
    // 17 + 2 = 19 is still short of 20; the next step would give 21 and is clamped.
    jumped.OnUpdate(2);
    EXPECT_FALSE(jumped.IsFinish());
    jumped.OnUpdate(2);
    EXPECT_TRUE(jumped.IsFinish());
    EXPECT_FLOAT_EQ(jumped.timer, 20);
}
