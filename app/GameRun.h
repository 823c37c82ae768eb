#pragma once
// Runs the game the way the binary does: sets up paths, the preference store, the kits and the
// event log from the command line, opens the launch scene and drives frames until the run's
// length is reached. In-process, so tests and benchmarks use it directly.
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/app/CommandLine.h"

struct RunSummary {
    int exitCode = 0;
    uint64_t frames = 0;
    int results = 0;
    std::string lastOutcome;  ///< "win", "fail" or ""
    int level = 0;            ///< the saved level at the end of the run
};

struct RunHooks {
    /// Called after every frame; return false to stop the run.
    std::function<bool(uint64_t frame)> afterFrame;
};

/// `programDir` is where the binary lives (Resources/ and, by default, ABundles/ are there).
RunSummary RunGame(const engine::CommandLine& cl, const std::string& programDir, std::ostream& out, std::ostream& err,
                   const RunHooks& hooks = {});

/// Puts every static of the engine and the game back to a fresh process's state.
void ResetGameState();

/// The folder of the running binary.
std::string ProgramDir();
