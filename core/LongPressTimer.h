#pragma once
// A hold of a given length: met once the input has been held that long without a break.
#include "core/ITimerBase.h"

class LongPressTimer : public ITimerBase {
public:
    /// `durationTime`: the hold length, seconds.
    explicit LongPressTimer(float durationTime);

    /// `state`: the input is held. Letting go starts the hold again from 0.
    void OnUpdate(float deltaTime, bool state) override;
    void SetFinish() override;
};
