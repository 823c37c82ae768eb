#include "app/WindowRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <thread>

#include "engine/input/Joystick.h"
#include "engine/input/SdlInput.h"
#include "engine/kits/Kits.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GraphicsWindow.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"

namespace {
using Clock = std::chrono::steady_clock;
}

struct WindowedGame::State {
    State(const CommandLine& c, std::string dir, std::ostream& o, std::ostream& e)
        : cl(c), programDir(std::move(dir)), out(o), err(e) {}

    const CommandLine& cl;
    std::string programDir;
    std::ostream& out;
    std::ostream& err;
    RunSummary failed;
    Clock::time_point opened = Clock::now();
    Clock::time_point last = Clock::now();
    engine::GraphicsWindow window;
    engine::InputHandlers input;
    engine::SdlInput sdlInput;
    std::string shownScene;
    bool quit = false, unfocused = false, background = false, shot = false, warming = true;
    std::optional<engine::Kits::WindowedScope> adsInTheWindow;  // full-screen ads as an overlay
    std::unique_ptr<GameSession> session;

    RunHooks hooks();
    void render();
};

RunHooks WindowedGame::State::hooks() {
    auto& ui = engine::UiRenderer::get();
    input.quit = [this] { quit = true; };
    input.focus = [this](bool active) { unfocused = !active; };
    input.pointerDown = [&ui](engine::Vec2 p) { ui.pointerDown(p); };
    input.pointerMove = [&ui](engine::Vec2 p) { ui.pointerMove(p); };
    input.pointerUp = [&ui](engine::Vec2 p) { ui.pointerUp(p); };
    input.key = [&ui](std::string_view key, bool down) {
        // A tester typing into a value box: the keys are the box's, not the joystick's.
        if (down && ui.typeKey(key)) return;
        if (engine::KeyboardStick::get().onKey(key, down)) return;
        if (down) engine::Keyboard::get().press(key);
    };

    RunHooks hooks;
    hooks.endless = true;
    hooks.beforeFrame = [this] {
        sdlInput.pump(input);
        if (quit) return RunHooks::Step::Quit;
        if (unfocused || background) {
            // Nothing moves while the window is in the background; the clock restarts on return.
#ifndef __EMSCRIPTEN__
            // (A browser calls no frame of a hidden page; there is nothing to wait for.)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
            last = Clock::now();
            return RunHooks::Step::Skip;
        }
        return RunHooks::Step::Run;
    };
    hooks.screenSize = [this] {
        return engine::Vec2{static_cast<float>(window.width()), static_cast<float>(window.height())};
    };
    hooks.frameSeconds = [this] {
        if (cl.fixedStep) return 1.0 / 60.0;
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stall (a breakpoint, a slow load) must not become one giant step.
        return std::clamp(dt, 0.0, 0.1);
    };
    hooks.render = [this] { render(); };
    hooks.afterFrame = [this](uint64_t) {
        // A screenshot run ends with its picture unless it was asked to run longer.
        return !(shot && !cl.frames && !cl.untilResult && !cl.levels);
    };
    return hooks;
}

void WindowedGame::State::render() {
    auto& renderer = engine::Renderer::get();
    auto& ui = engine::UiRenderer::get();
    renderer.beginFrame(window.width(), window.height());
    renderer.drawScene();
    ui.draw(renderer.ui(), window.width(), window.height());
    renderer.endFrame();
    if (cl.screenshot && !shot && static_cast<int64_t>(engine::Time::frameCount()) >= cl.atFrame.value_or(1)) {
        if (!renderer.screenshot(*cl.screenshot)) engine::log::error("cannot write the screenshot " + *cl.screenshot);
        shot = true;
    }
    window.swap();
    // For testers timing the launch and the loads: when each scene is first on screen.
    if (const std::string& scene = engine::SceneManager::get().activeScene().name(); scene != shownScene) {
        shownScene = scene;
        char line[160];
        std::snprintf(line, sizeof line, "window: scene %s first drawn %.3f s after the window opened", scene.c_str(),
                      std::chrono::duration<double>(Clock::now() - opened).count());
        engine::log::info(line);
    }
    // The shaders of what comes after a level's first frame (glows, x-ray, see-through
    // parts, ...) are built one a frame from there, while the start screen waits for a tap,
    // instead of in the frame that first shows one. Those of the first frame are not built
    // on the launch screen: it is on screen a single frame, so that would only move the
    // wait (and build some the level does not draw).
    if (warming && shownScene != "Launch") warming = renderer.warmUpStep();
}

WindowedGame::WindowedGame(const CommandLine& cl, std::string programDir, std::ostream& out, std::ostream& err)
    : m(std::make_unique<State>(cl, std::move(programDir), out, err)) {}

WindowedGame::~WindowedGame() {
    if (m->session) finish();
}

bool WindowedGame::start(int width, int height, const RunHooks& platform) {
    State& s = *m;
    s.opened = Clock::now();
    std::string why;
    if (!s.window.open("Snake Hide", width, height, true, why)) {
        s.err << "snakehide: no display to open a window on (" << why
              << "); play headless instead: snakehide --headless --until-result --autoplay\n";
        s.failed.exitCode = kExitNoDisplay;
        return false;
    }
    // The programs linked before are taken from the data folder, where the first launch keeps them.
    engine::ProgramCache::get().setFolder(s.cl.dataDir.value_or(engine::DefaultDataDir(kDataFolderName)) + "/shaders");
    if (!engine::Renderer::get().init(why)) {
        s.err << "snakehide: cannot draw in the window (" << why << "); play headless instead: snakehide --headless\n";
        s.failed.exitCode = kExitNoDisplay;
        s.window.close();
        return false;
    }
    s.last = Clock::now();
    s.adsInTheWindow.emplace();
    RunHooks hooks = s.hooks();
    hooks.afterSave = platform.afterSave;
    hooks.backQuits = platform.backQuits;
    s.session = std::make_unique<GameSession>(s.cl, s.programDir, s.out, s.err, std::move(hooks));
    return s.session->start();
}

bool WindowedGame::frame() { return m->session && m->session->frame(); }

RunSummary WindowedGame::finish() {
    State& s = *m;
    if (!s.session) return s.failed;
    RunSummary summary = s.session->finish();
    s.session.reset();
    s.adsInTheWindow.reset();
    engine::Renderer::get().shutdown();
    s.window.close();
    return summary;
}

engine::GraphicsWindow& WindowedGame::window() { return m->window; }

void WindowedGame::setBackground(bool background) { m->background = background; }

RunSummary RunWindowed(const CommandLine& cl, const std::string& programDir, std::ostream& out, std::ostream& err) {
    WindowedGame game(cl, programDir, out, err);
    // A portrait phone's shape, small enough for a laptop screen, unless another is asked for.
    const auto [width, height] = cl.windowSize.value_or(std::pair{540, 960});
    if (game.start(width, height))
        while (game.frame()) {}
    return game.finish();
}
