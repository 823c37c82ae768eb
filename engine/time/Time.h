#pragma once
// The frame clock. The frame loop advances it once per frame; everyone reads it.
// Scaled time stops while the time scale is 0 (the settings panel pauses the game that way).
#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled seconds of this frame.
    static float deltaTime() { return s.delta; }
    static float unscaledDeltaTime() { return s.unscaledDelta; }
    /// Scaled seconds since the run started.
    static double time() { return s.time; }
    static double unscaledTime() { return s.unscaledTime; }
    static float timeScale() { return s.scale; }
    /// [Limit: >= 0]
    static void setTimeScale(float scale) { s.scale = scale < 0 ? 0 : scale; }
    static uint64_t frameCount() { return s.frame; }

    /// Called by the frame loop at the top of each frame with the real (or fixed) frame length.
    static void beginFrame(float unscaledSeconds) {
        ++s.frame;
        s.unscaledDelta = unscaledSeconds;
        s.delta = unscaledSeconds * s.scale;
        s.time += s.delta;
        s.unscaledTime += unscaledSeconds;
    }
    static void reset() { s = State{}; }

private:
    struct State {
        float delta = 0, unscaledDelta = 0, scale = 1;
        double time = 0, unscaledTime = 0;
        uint64_t frame = 0;
    };
    static inline State s{};
};

}  // namespace engine
