#pragma once
// The windowed driver: the same game as RunGame, with frame time from the clock, input from
// the window and every frame drawn. Without a display it says so and points to the headless
// mode.
#include <iosfwd>
#include <string>

#include "app/GameRun.h"

/// Exit code of a windowed run that could not open a window.
constexpr int kExitNoDisplay = 5;

RunSummary RunWindowed(const CommandLine& cl, const std::string& programDir, std::ostream& out, std::ostream& err);
