/*
 * Restarts the inner timer at each end and flips the direction, so the position turns there
 * without a jump.
 */
#include "core/PingPongTimer.h"

PingPongTimer::PingPongTimer(float durationTime) : myTimer(durationTime) {}

void PingPongTimer::OnUpdate(float deltalTime) {
    myTimer.OnUpdate(deltalTime);
    if (myTimer.IsFinish()) {
        myTimer.ReStart();
        isMoveToEnd = !isMoveToEnd;
    }
}
