#include "core/ManyClickTimer.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 0.1f;

// Presses once, then idles `idleFrames` updates of 0.1 s.
void PressThenIdle(ManyClickTimer& t, int idleFrames) {
    t.OnUpdate(kFrame, true);
    for (int i = 0; i < idleFrames; ++i) t.OnUpdate(kFrame, false);
}

}  // namespace

TEST(ManyClickTimer, PressesMustFallWithinTheWindow) {
    struct Case {
        int idleFrames;  // idle time between presses, in 0.1 s updates
        bool met;
    };
    // Count 3 within 0.5 s: 0.4 s gaps do it; 0.6 s gaps let the window run out each time.
    const Case cases[] = {{0, true}, {4, true}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idleFrames);
        ManyClickTimer t(3, 0.5f);
        bool everMet = false;
        for (int press = 0; press < 3; ++press) {
            PressThenIdle(t, press < 2 ? c.idleFrames : 0);
            everMet = everMet || t.IsFinish();
        }
        EXPECT_EQ(t.IsFinish(), c.met);
        EXPECT_EQ(everMet, c.met);
        EXPECT_EQ(t.IsPressDown(), c.met);
    }
}

TEST(ManyClickTimer, MetUntilAWholeWindowPassesWithoutAPress) {
    ManyClickTimer t(2, 0.5f);
    PressThenIdle(t, 0);
    PressThenIdle(t, 0);
    EXPECT_TRUE(t.IsFinish());
    EXPECT_TRUE(t.IsPressDown());

    // More presses keep it met without a second edge; the count is capped at Count, so one
    // window still clears it.
    for (int i = 0; i < 5; ++i) PressThenIdle(t, 4);
    EXPECT_TRUE(t.IsFinish());
    EXPECT_FALSE(t.IsPressDown());

    t.OnUpdate(0.2f, false);  // 0.6 s without a press
    EXPECT_FALSE(t.IsFinish());
    EXPECT_TRUE(t.IsPressUp());

    // With nothing counted the edge detector is not fed, so the up edge stays on show.
    t.OnUpdate(kFrame, false);
    EXPECT_TRUE(t.IsPressUp());
    PressThenIdle(t, 0);
    EXPECT_FALSE(t.IsPressUp());
    EXPECT_FALSE(t.IsFinish());
}

TEST(ManyClickTimer, SetFinishMeetsItAndRestartsTheWindow) {
    ManyClickTimer t(3, 0.5f);
    PressThenIdle(t, 4);  // window nearly spent
    t.SetFinish();
    EXPECT_TRUE(t.IsFinish());
    EXPECT_FALSE(t.IsPressDown());  // the edge shows at the next update
    t.OnUpdate(kFrame, false);
    EXPECT_TRUE(t.IsPressDown());
    for (int i = 0; i < 3; ++i) t.OnUpdate(kFrame, false);
    EXPECT_TRUE(t.IsFinish());  // 0.4 s into a fresh window
    t.OnUpdate(0.2f, false);
    EXPECT_FALSE(t.IsFinish());

    t.SetFinish();
    t.ReStart();
    EXPECT_FALSE(t.IsFinish());
    PressThenIdle(t, 0);
    PressThenIdle(t, 0);
    EXPECT_FALSE(t.IsFinish());  // ReStart cleared the count
}

TEST(ManyClickTimer, DurationTimeIsTheWindow) {
    ManyClickTimer t(2, 0.5f);
    t.SetDurationTime(1.0f);
    EXPECT_FLOAT_EQ(t.DurationTime(), 1.0f);
    EXPECT_EQ(t.Count(), 2);
    PressThenIdle(t, 8);
    PressThenIdle(t, 0);
    EXPECT_TRUE(t.IsFinish());
}
