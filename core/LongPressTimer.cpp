/*
 * Feeds held time to the base's timer, restarts it on release, then passes the result to the edge
 * detector.
 */
#include "core/LongPressTimer.h"

LongPressTimer::LongPressTimer(float durationTime) : ITimerBase(durationTime) {}

void LongPressTimer::OnUpdate(float deltaTime, bool state) {
    if (state)
        mytimer.OnUpdate(deltaTime);
    else
        ReStart();
    isFinish = mytimer.IsFinish();
    signedTimer.OnUpdate(isFinish);
}

void LongPressTimer::SetFinish() {
    isFinish = true;
    // OnUpdate() copies isFinish from the timer, so the timer must be finished too.
    mytimer.SetFinish();
}
