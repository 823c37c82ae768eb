#pragma once
// Runs the game the way the binary does: sets up paths, the preference store, the kits and the
// event log from the command line, opens the launch scene and drives frames until the run's
// length is reached. In-process, so tests and benchmarks use it directly.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "core/GameReset.h"
#include "core/LevelRules.h"
#include "engine/math/Vec.h"

struct RunSummary {
    int exitCode = 0;
    uint64_t frames = 0;
    int results = 0;
    std::string lastOutcome;  ///< "win", "fail" or ""
    int level = 0;            ///< the level at the end of the run
    /// What the summary may claim: the store was opened for this run, and whether every write
    /// of the run reached it.
    bool storeOpened = false;
    bool saved = false;
    int advances = 0;  ///< how often the level number moved on during the run
};

struct RunHooks {
    /// Called after every frame; return false to stop the run.
    std::function<bool(uint64_t frame)> afterFrame;
    // The windowed driver's part; headless runs leave them empty.
    enum class Step { Run, Skip, Quit };
    /// Before each frame: reads input; Skip holds the game (paused), Quit ends the run.
    std::function<Step()> beforeFrame;
    /// The frame's length in seconds (default: a fixed 1/60 s).
    std::function<double()> frameSeconds;
    /// Draws the frame (the render step of the frame).
    std::function<void()> render;
    /// Plays on after results and past the headless frame cap (a person is playing).
    bool endless = false;
    /// The screen in pixels, for scripted drags (headless: a portrait phone's 1080 x 1920).
    std::function<engine::Vec2()> screenSize;
    /// After each commit of the saved progress (the browser copies its saves to storage then).
    std::function<void()> afterSave;
    /// The back key on the start screen: true (or no hook) ends the run, as quitting an app
    /// does; a browser page leaves instead and returns false, since it stays on screen.
    std::function<bool()> backQuits;
};

/// One run driven a frame at a time, for a platform that calls the game once a frame (the
/// browser's per-frame callback) rather than letting it loop: RunGame is start(), frame() until
/// it says no more, then finish(). `cl` must outlive the session.
class GameSession {
public:
    GameSession(const CommandLine& cl, std::string programDir, std::ostream& out, std::ostream& err,
                RunHooks hooks = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Sets the run up and opens the launch scene; false when the run ended before its first
    /// frame (finish() then gives the exit code).
    bool start();
    /// One frame (or none, while a hook holds the game); false once the run is over.
    bool frame();
    /// The verdict, and what is kept: saves the store, closes the event log. Once.
    RunSummary finish();

private:
    struct State;
    std::unique_ptr<State> m;
};

/// `programDir` is where the binary lives (Resources/ and, by default, ABundles/ are there).
RunSummary RunGame(const CommandLine& cl, const std::string& programDir, std::ostream& out, std::ostream& err,
                   const RunHooks& hooks = {});

/// Why the run may not start: one of its outputs (the event log, the screenshot) would land on
/// what it reads (the saved progress, the input script, the kit settings, the content); empty
/// when none would.
std::string OutputClash(const CommandLine& cl, const std::string& programDir);

/// Reads the table of every level's rules from the built-in resources; nothing, with the reason,
/// when it cannot be read.
std::optional<LevelRules> LoadLevelRules(std::string& why);

/// The run's one-line summary ("snakehide: N frames (...), R result(s), ...").
void WriteSummary(std::ostream& out, const CommandLine& cl, const RunSummary& s);

/// The folder of the running binary.
std::string ProgramDir();
