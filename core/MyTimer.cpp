/*
 * Counts elapsed time up to a length: at 0.9 of 1.0, a step of 0.3 stores 1.0.
 */
#include "core/MyTimer.h"

MyTimer::MyTimer(float value) : DurationTime(value) {}

void MyTimer::OnUpdate(float deltalTime) {
    if (isFinish) return;
    timer += deltalTime;
    if (timer >= DurationTime) {
        timer = DurationTime;
        isFinish = true;
    }
}

void MyTimer::ReStart() {
    timer = 0.0f;
    isFinish = false;
}

// Leaves `timer` where it is, so GetRatioComplete() can stay below 1 on a finished timer.
void MyTimer::SetFinish() { isFinish = true; }
