#pragma once
// The frame loop. Both drivers (headless and, later, windowed) call runFrame() once per frame;
// they differ only in where the frame time and the input come from and whether anything draws.
//
// One frame, on the main thread, in this order:
//   1. input (driver events, the input script)
//   2. first-frame calls of components enabled since the last frame
//   3. per-frame calls, in creation order
//   4. delayed calls that are due, routines waiting for seconds or an operation, the kits'
//      clocks (Kits::tick, unscaled)
//   5. tweens   6. animation   7. physics   8. navigation   (units hook in as they exist)
//   9. after-frame calls
//  10. rendering (no hook headless)
//  11. routines waiting for the end of the frame
//  12. objects destroyed during the frame are removed; a queued scene load happens
//
// A callback that throws is logged by its unit, which goes on with its next callback; whatever
// still gets out of a unit is logged by the frame, which goes on with its next unit.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Application {
public:
    enum class Phase { Input, Tweens, Animation, Physics, Navigation, Render, Count };

    /// Adds a step to a phase; steps run in the order added.
    void addPhaseStep(Phase phase, std::function<void()> step);
    /// Runs one frame of `seconds` (unscaled).
    void runFrame(double seconds);

    void requestQuit(int exitCode = 0) {
        m_quit = true;
        m_exitCode = exitCode;
    }
    bool quitRequested() const { return m_quit; }
    int exitCode() const { return m_exitCode; }

    /// Resets the engine's per-run state (scene, timers, routines, clock): tests.
    static void resetEngineState();

private:
    void runPhase(Phase phase);

    std::array<std::vector<std::function<void()>>, static_cast<size_t>(Phase::Count)> m_steps;
    bool m_quit = false;
    int m_exitCode = 0;
};

}  // namespace engine
