#pragma once
// The frame clock. The frame loop advances it once per frame; everyone reads it.
// Scaled time stops while the time scale is 0 (the settings panel pauses the game that way).
#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled seconds of this frame.
    static float deltaTime() { return s_delta; }
    static float unscaledDeltaTime() { return s_unscaledDelta; }
    /// Scaled seconds since the run started.
    static double time() { return s_time; }
    static double unscaledTime() { return s_unscaledTime; }
    static float timeScale() { return s_scale; }
    /// [Limit: >= 0]
    static void setTimeScale(float scale) { s_scale = scale < 0 ? 0 : scale; }
    static uint64_t frameCount() { return s_frame; }

    /// Called by the frame loop at the top of each frame with the real (or fixed) frame length.
    /// Sums are kept in double from the double frame length, so that 60 frames make 1 s.
    static void beginFrame(double unscaledSeconds) {
        ++s_frame;
        s_unscaledDelta = static_cast<float>(unscaledSeconds);
        s_delta = static_cast<float>(unscaledSeconds * s_scale);
        s_time += unscaledSeconds * s_scale;
        s_unscaledTime += unscaledSeconds;
    }
    static void reset() {
        s_delta = s_unscaledDelta = 0;
        s_scale = 1;
        s_time = s_unscaledTime = 0;
        s_frame = 0;
    }

private:
    static inline float s_delta = 0, s_unscaledDelta = 0, s_scale = 1;
    static inline double s_time = 0, s_unscaledTime = 0;
    static inline uint64_t s_frame = 0;
};

}  // namespace engine
