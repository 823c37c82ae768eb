#pragma once
// A timer that runs from 0 up to its length and back down, over and over.
#include "core/MyTimer.h"

class PingPongTimer {
public:
    explicit PingPongTimer(float durationTime);

    /// At each end the timer turns; the part of the step beyond the end is dropped.
    void OnUpdate(float deltalTime);

    /// The position between 0 and the length, rising or falling.
    float timer() const { return isMoveToEnd ? myTimer.timer : myTimer.DurationTime - myTimer.timer; }
    /// Sets the time counted in the current direction.
    void SetTimer(float value) { myTimer.timer = value; }
    float DurationTime() const { return myTimer.DurationTime; }
    void SetDurationTime(float value) { myTimer.DurationTime = value; }
    /// Running from 0 towards the length.
    bool IsMoveToEnd() const { return isMoveToEnd; }

private:
    MyTimer myTimer;
    bool isMoveToEnd = true;
};
