#pragma once
// A number of presses within a time window: each press restarts the window, and a window that
// runs out without a press clears the count. Once met the condition holds until that happens.
#include "core/ITimerBase.h"

class ManyClickTimer : public ITimerBase {
public:
    /// `presses` presses (Count), each within `window` seconds (DurationTime) of the one before.
    ManyClickTimer(int presses, float window);

    /// `state`: a press in this update.
    void OnUpdate(float deltalTime, bool state) override;
    void ReStart() override;
    void SetFinish() override;

    int Count() const { return count; }
    float DurationTime() const { return mytimer.DurationTime; }
    void SetDurationTime(float value) { mytimer.DurationTime = value; }

private:
    /// Presses in the current window, never above `count`.
    int counter = 0;
    int count;
};
