// snakehide in a browser. The page (app/web/shell.html) runs main() once the saves are read and
// the tab lock is settled; main() starts the run and hands its frames to the browser, which calls
// one per screen refresh. The command line comes from the page's address (shell.html), so every
// mode of the desktop binary but the prefs command runs here too: --headless plays fixed frames,
// as many as fit in each browser frame.
#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/WindowRun.h"
#include "engine/input/Joystick.h"
#include "engine/render/GraphicsWindow.h"
#include "engine/web/WebPage.h"

namespace {

// Where the page's packed content is (the desktop build's Resources/ and ABundles/).
constexpr const char* kProgramDir = "/game";
// Headless frames in one browser frame: as many as fit in most of a 60 Hz frame's time.
constexpr auto kHeadlessSlice = std::chrono::milliseconds(12);

struct WebRun {
    explicit WebRun(CommandLine c) : cl(std::move(c)) {}
    CommandLine cl;
    std::unique_ptr<WindowedGame> windowed;
    std::unique_ptr<GameSession> headless;
};
std::unique_ptr<WebRun> g_run;  // the one run of the page, alive from main() to its end

// The game's portrait layout fills a phone's screen; a screen wider than 9:16 gets bars at the
// sides (the page centres the canvas).
void FitToPage(engine::GraphicsWindow& window) {
    int w = 0, h = 0;
    engine::web::viewportSize(w, h);
    if (w <= 0 || h <= 0) return;
    if (static_cast<int64_t>(w) * 16 > static_cast<int64_t>(h) * 9) w = h * 9 / 16;
    window.resize(w, h);
}

void Finish(WebRun& run) {
    engine::web::stopFrames();
    RunSummary s = run.windowed ? run.windowed->finish() : run.headless->finish();
    std::ostringstream line;
    WriteSummary(line, run.cl, s);
    // Standard output: on the page's console a summary is no error (the event log's records
    // there are the lines that are JSON).
    std::cout << line.str() << std::flush;
    // A second tab of the game plays nothing (its saves are the first one's) and says why.
    engine::web::reportExit(
        s.exitCode, line.str(),
        s.exitCode == kExitFolderInUse
            ? "Snake Hide is already open in another tab. Play on there, or close it and reload this page."
            : "");
    run.windowed.reset();
    run.headless.reset();
    ResetGameState();
}

void Frame(void* arg) {
    WebRun& run = *static_cast<WebRun*>(arg);
    if (run.windowed) {
        FitToPage(run.windowed->window());
        // The back gesture is the phone's back key.
        for (int n = engine::web::takeBackPresses(); n > 0; --n) engine::Keyboard::get().press("escape");
        if (!run.windowed->frame()) Finish(run);
        return;
    }
    const auto until = std::chrono::steady_clock::now() + kHeadlessSlice;
    do {
        if (!run.headless->frame()) {
            Finish(run);
            return;
        }
    } while (std::chrono::steady_clock::now() < until);
}

// What the page does for the run: it keeps the saves after each commit, and the back key on the
// start screen leaves the page (back in the browser's history) instead of ending the run under
// a page that would stay on screen.
RunHooks PageHooks() {
    RunHooks hooks;
    hooks.afterSave = [] { engine::web::syncSaves(); };
    hooks.backQuits = [] {
        engine::web::leavePage();
        return false;
    };
    return hooks;
}

int Refuse(int code, const std::string& why) {
    std::cerr << "snakehide: " << why << "\n";
    engine::web::reportExit(code, "", why);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::parse(args, error);
    if (!cl) return Refuse(2, error);
    if (cl->help) {
        std::cout << CommandLine::help_text() << CommandLine::usage();
        engine::web::reportExit(0, "", "");
        return 0;
    }
    for (const std::string& w : cl->warnings) std::cerr << "snakehide: warning: " << w << "\n";
    // The saves live in the folder the page keeps in the browser's storage.
    if (!cl->dataDir) cl->dataDir = engine::web::kSavesDir;

    g_run = std::make_unique<WebRun>(std::move(*cl));
    WebRun& run = *g_run;
    if (run.cl.headless) {
        run.headless = std::make_unique<GameSession>(run.cl, kProgramDir, std::cout, std::cerr, PageHooks());
        if (!run.headless->start()) {
            Finish(run);
            return 0;
        }
    } else {
        run.windowed = std::make_unique<WindowedGame>(run.cl, kProgramDir, std::cout, std::cerr);
        int w = 0, h = 0;
        engine::web::viewportSize(w, h);
        if (!run.windowed->start(w > 0 ? w : 390, h > 0 ? h : 844, PageHooks())) {
            Finish(run);
            return 0;
        }
        FitToPage(run.windowed->window());
    }
    engine::web::runEveryFrame(&Frame, &run);
    return 0;
}
