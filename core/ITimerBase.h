#pragma once
// Base of the input timers (a hold of some length, a number of presses within a window). The
// condition's edges are read through IsPressDown / IsPressUp.
#include "core/MyTimer.h"
#include "core/SignedTimer.h"

class ITimerBase {
public:
    virtual ~ITimerBase() = default;

    /// `state`: the input in this update (held, or pressed). The base does nothing.
    virtual void OnUpdate(float deltaTime, bool state);
    virtual void ReStart();
    /// The base does nothing.
    virtual void SetFinish();

    /// The input condition is met.
    bool IsFinish() const { return isFinish; }
    /// The update in which the condition became met.
    bool IsPressDown() const { return signedTimer.IsPressDown(); }
    /// The update in which it stopped being met.
    bool IsPressUp() const { return signedTimer.IsPressUp(); }

protected:
    explicit ITimerBase(float durationTime);

    bool isFinish = false;
    /// Measures the hold or the window.
    MyTimer mytimer;
    /// Fed with the condition after every update.
    SignedTimer signedTimer;
};
