#include "app/WindowRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <thread>

#include "engine/input/Joystick.h"
#include "engine/input/SdlInput.h"
#include "engine/kits/Kits.h"
#include "engine/log/Log.h"
#include "engine/render/GraphicsWindow.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"

RunSummary RunWindowed(const CommandLine& cl, const std::string& programDir, std::ostream& out, std::ostream& err) {
    RunSummary failed;
    const auto opened = std::chrono::steady_clock::now();
    engine::GraphicsWindow window;
    std::string why;
    // A portrait phone's shape, small enough for a laptop screen.
    if (!window.open("Snake Hide", 540, 960, true, why)) {
        err << "snakehide: no display to open a window on (" << why
            << "); play headless instead: snakehide --headless --until-result --autoplay\n";
        failed.exitCode = kExitNoDisplay;
        return failed;
    }
    auto& renderer = engine::Renderer::get();
    if (!renderer.init(why)) {
        err << "snakehide: cannot draw in the window (" << why << "); play headless instead: snakehide --headless\n";
        failed.exitCode = kExitNoDisplay;
        return failed;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    std::string shownScene;
    bool quit = false, paused = false, shot = false, warming = true;
    engine::InputHandlers input;
    input.quit = [&] { quit = true; };
    input.focus = [&](bool active) { paused = !active; };
    auto& ui = engine::UiRenderer::get();
    input.pointerDown = [&](engine::Vec2 p) { ui.pointerDown(p); };
    input.pointerMove = [&](engine::Vec2 p) { ui.pointerMove(p); };
    input.pointerUp = [&](engine::Vec2 p) { ui.pointerUp(p); };
    input.key = [&](std::string_view key, bool down) {
        // A tester typing into a value box: the keys are the box's, not the joystick's.
        if (down && ui.typeKey(key)) return;
        if (engine::KeyboardStick::get().onKey(key, down)) return;
        if (down) engine::Keyboard::get().press(key);
    };

    RunHooks hooks;
    hooks.endless = true;
    hooks.beforeFrame = [&] {
        engine::SdlInput::pump(input);
        if (quit) return RunHooks::Step::Quit;
        if (paused) {
            // Nothing moves while the window is in the background; the clock restarts on return.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();
            return RunHooks::Step::Skip;
        }
        return RunHooks::Step::Run;
    };
    hooks.screenSize = [&] {
        return engine::Vec2{static_cast<float>(window.width()), static_cast<float>(window.height())};
    };
    hooks.frameSeconds = [&] {
        if (cl.fixedStep) return 1.0 / 60.0;
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stall (a breakpoint, a slow load) must not become one giant step.
        return std::clamp(dt, 0.0, 0.1);
    };
    hooks.render = [&] {
        renderer.beginFrame(window.width(), window.height());
        renderer.drawScene();
        ui.draw(renderer.ui(), window.width(), window.height());
        renderer.endFrame();
        if (cl.screenshot && !shot && static_cast<int64_t>(engine::Time::frameCount()) >= cl.atFrame.value_or(1)) {
            if (!renderer.screenshot(*cl.screenshot))
                engine::log::error("cannot write the screenshot " + *cl.screenshot);
            shot = true;
        }
        window.swap();
        // For testers timing the launch and the loads: when each scene is first on screen.
        if (const std::string& scene = engine::SceneManager::get().activeScene().name(); scene != shownScene) {
            shownScene = scene;
            char line[160];
            std::snprintf(line, sizeof line, "window: scene %s first drawn %.3f s after the window opened",
                          scene.c_str(), std::chrono::duration<double>(Clock::now() - opened).count());
            engine::log::info(line);
        }
        // The shaders of what comes after a level's first frame (glows, x-ray, see-through
        // parts, ...) are built one a frame from there, while the start screen waits for a tap,
        // instead of in the frame that first shows one. Those of the first frame are not built
        // on the launch screen: it is on screen a single frame, so that would only move the
        // wait (and build some the level does not draw).
        if (warming && shownScene != "Launch") warming = renderer.warmUpStep();
    };
    hooks.afterFrame = [&](uint64_t) {
        // A screenshot run ends with its picture unless it was asked to run longer.
        return !(shot && !cl.frames && !cl.untilResult && !cl.levels);
    };
    engine::Kits::WindowedScope adsInTheWindow;  // full-screen ads as an overlay, closed by the player
    RunSummary s = RunGame(cl, programDir, out, err, hooks);
    renderer.shutdown();
    window.close();
    return s;
}
