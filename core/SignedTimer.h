#pragma once
// Edge detector for a boolean signal fed once per update: each flag holds for the one update
// after its edge.

class SignedTimer {
public:
    void OnUpdate(bool state);

    /// The signal turned on in the last update.
    bool IsPressDown() const { return isPressDown; }
    /// The signal turned off in the last update.
    bool IsPressUp() const { return isPressUp; }

private:
    bool isPressDown = false;
    bool isPressUp = false;
    bool lastSate = false;
};
