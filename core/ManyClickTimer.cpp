#include "core/ManyClickTimer.h"

#include <algorithm>

ManyClickTimer::ManyClickTimer(int presses, float window) : ITimerBase(window), count(presses) {}

void ManyClickTimer::OnUpdate(float deltalTime, bool state) {
    if (state) {
        counter = std::min(counter + 1, count);
        mytimer.ReStart();
        if (counter >= count) isFinish = true;
    } else {
        // Idle with nothing counted: the edge detector is deliberately left unfed, so its
        // flags keep what the last fed update left there.
        if (counter < 1) return;
        mytimer.OnUpdate(deltalTime);
        if (mytimer.IsFinish()) ReStart();
    }
    signedTimer.OnUpdate(isFinish);
}

void ManyClickTimer::ReStart() {
    counter = 0;
    isFinish = false;
    mytimer.ReStart();
}

void ManyClickTimer::SetFinish() {
    isFinish = true;
    counter = count;
    mytimer.ReStart();
}
