// snakehide: the game. Without --headless it opens a window and a person plays; headless it
// plays by the command line and prints what happened.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/PrefsCommand.h"
#include "app/WindowRun.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "prefs") {
        // The command reports store problems itself, once; the log would say them again.
        engine::log::setQuiet(true);
        // Which levels the game plays is the rules table's to say (without it, only 1 and up).
        engine::Resources::setRoot(ProgramDir() + "/Resources");
        std::string why;
        const LevelRules rules = LoadLevelRules(why).value_or(LevelRules{});
        return RunPrefsCommand(rules, {args.begin() + 1, args.end()}, std::cout, std::cerr);
    }

    std::string error;
    auto cl = CommandLine::parse(args, error);
    if (!cl) {
        std::cerr << "snakehide: " << error << "\n" << CommandLine::usage();
        return 2;
    }
    if (cl->help) {
        std::cout << CommandLine::help_text() << CommandLine::usage();
        return 0;
    }
    for (const std::string& w : cl->warnings) std::cerr << "snakehide: warning: " << w << "\n";
    // Before a window opens: an output that would overwrite an input ends the run here.
    if (std::string clash = OutputClash(*cl, ProgramDir()); !clash.empty()) {
        std::cerr << clash << "\n";
        return 2;
    }
    // One run a process: its end does not wait for the sound device to wind down.
    engine::Audio::get().leaveDeviceToExit();
    if (!cl->headless) {
        RunSummary w = RunWindowed(*cl, ProgramDir(), std::cout, std::cerr);
        // Scenes go while every registry their objects leave is still there.
        ResetGameState();
        return w.exitCode;
    }
    RunSummary s = RunGame(*cl, ProgramDir(), std::cout, std::cerr);
    // The summary goes where the event log does not.
    WriteSummary(cl->events && *cl->events == "-" ? std::cerr : std::cout, *cl, s);
    ResetGameState();
    return s.exitCode;
}
