#pragma once
// Taps the screens through for a headless run: Play on the start screen, after a short look.
// The player's character gets its computer brain once brains exist.
#include <cstdint>

class Autoplay {
public:
    /// Called once per frame, in the input step.
    void step();

private:
    int m_playSeenFrames = 0;
};
