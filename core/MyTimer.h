#pragma once
// A count-up timer that its owner advances with the elapsed time. The owner scales that time
// itself (the match countdown by the game and move speeds), so a paused match stops it.

class MyTimer {
public:
    explicit MyTimer(float value);

    /// Time counted so far, seconds. Writable: a tutorial jumps the countdown forward.
    float timer = 0.0f;
    /// Length, seconds. Writable: a reward lengthens the running countdown.
    float DurationTime;

    bool IsFinish() const { return isFinish; }

    /// Adds `deltalTime` (not guarded against a negative step) and clamps at the length. Once
    /// finished the timer stands still until ReStart(), whatever is written to its fields.
    void OnUpdate(float deltalTime);
    void ReStart();
    void SetFinish();

    /// No guard against a zero length.
    float GetRatioComplete() const { return timer / DurationTime; }
    float GetRatioRemaining() const { return 1.0f - timer / DurationTime; }

private:
    bool isFinish = false;
};
