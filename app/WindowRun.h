#pragma once
// The windowed driver: the same game as RunGame, with frame time from the clock, input from
// the window and every frame drawn. Without a display it says so and points to the headless
// mode.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/GameRun.h"

namespace engine {
class GraphicsWindow;
}

/// Exit code of a windowed run that could not open a window.
constexpr int kExitNoDisplay = 5;

/// A windowed run a frame at a time, for a platform that calls the game once a frame (the
/// browser): RunWindowed is start(), frame() until it says no more, then finish().
class WindowedGame {
public:
    WindowedGame(const CommandLine& cl, std::string programDir, std::ostream& out, std::ostream& err);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    /// Opens a window of `width` x `height` screen units and starts the run; false when either
    /// failed (finish() gives the exit code). `platform` gives the RunHooks of the platform's
    /// own (afterSave, backQuits); the window's are this driver's.
    bool start(int width, int height, const RunHooks& platform = {});
    bool frame();
    RunSummary finish();
    /// The window, open between start() and finish().
    engine::GraphicsWindow& window();
    /// Holds the game (nothing moves, nothing is drawn) until resumed: the window or the page
    /// went to the background.
    void setBackground(bool background);

private:
    struct State;
    std::unique_ptr<State> m;
};

RunSummary RunWindowed(const CommandLine& cl, const std::string& programDir, std::ostream& out, std::ostream& err);
