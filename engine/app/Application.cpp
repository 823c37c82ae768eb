#include "engine/app/Application.h"

#include <exception>
#include <iterator>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/input/Joystick.h"
#include "engine/kits/Kits.h"
#include "engine/log/EventLog.h"
#include "engine/log/LogHistory.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/CallbackError.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {

const char* const kPhaseNames[] = {"input", "tweens", "animation", "physics", "navigation", "rendering"};
static_assert(std::size(kPhaseNames) == static_cast<size_t>(Application::Phase::Count));

// The frame's last guard, and the phase steps' own. Components, timers, routines and tweens
// catch their callbacks themselves; whatever still gets out of a unit is logged here, naming the
// unit, and the frame goes on with the next one, so that the end of the frame (removing
// destroyed objects, a queued scene load) is never skipped. Going on is sound: the units share
// nothing within a frame, and a timer, routine or tween tick cut short is taken up by the next
// (what its callbacks started waits in a side list until then).
template <class F>
void guarded(std::string_view unit, F&& run, std::string_view kind = "frame") noexcept {
    try {
        run();
    } catch (...) {
        logCallbackError(kind, std::current_exception(), {}, unit);
    }
}

}  // namespace

void Application::addPhaseStep(Phase phase, std::function<void()> step) {
    m_steps[static_cast<size_t>(phase)].push_back(std::move(step));
}

void Application::runPhase(Phase phase) {
    std::string_view name = kPhaseNames[static_cast<size_t>(phase)];
    for (auto& step : m_steps[static_cast<size_t>(phase)]) guarded(name, step, "frame step");
}

void Application::runFrame(double seconds) {
    Time::beginFrame(seconds);
    EventLog::get().setClock(Time::frameCount(), Time::time());
    auto& scenes = SceneManager::get();

    // 1. input
    guarded("input", [] { Joystick::get().tick(Time::unscaledTime()); });
    runPhase(Phase::Input);
    // 2. first-frame calls
    guarded("first-frame calls", [&] { scenes.runStarts(); });
    // 3. per-frame calls
    guarded("per-frame calls", [&] { scenes.runUpdates(); });
    // 4. delayed calls and timed routines; the outside kits' clocks (unscaled: an ad plays on
    //    while the game is paused)
    guarded("delayed calls", [] { DelayedCalls::get().tick(Time::deltaTime(), Time::unscaledDeltaTime()); });
    guarded("routines", [] { Routines::get().tickTimed(Time::deltaTime()); });
    guarded("kits", [] { Kits::get().tick(Time::unscaledDeltaTime()); });
    // 5.-8. tweens, animation, physics, navigation
    guarded("tweens", [] { Tweens::get().tick(Time::deltaTime()); });
    runPhase(Phase::Tweens);
    guarded("animation", [] { Animators::get().tickAll(Time::deltaTime()); });
    runPhase(Phase::Animation);
    guarded("physics", [] { Physics::get().step(Time::deltaTime()); });
    runPhase(Phase::Physics);
    guarded("navigation", [] { NavWorld::get().update(Time::deltaTime()); });
    runPhase(Phase::Navigation);
    // 9. after-frame calls
    guarded("after-frame calls", [&] { scenes.runLateUpdates(); });
    // 10. rendering
    runPhase(Phase::Render);
    // 11. end-of-frame routines
    guarded("end-of-frame routines", [] { Routines::get().tickEndOfFrame(); });
    // 12. removal of destroyed objects, then a queued scene load
    guarded("removal of destroyed objects", [&] { scenes.flushDestroyed(); });
    // The frame's key presses are spent; those a window reads before the next frame count in it.
    Keyboard::get().endFrame();
}

void Application::resetEngineState() {
    Routines::get().clear();
    DelayedCalls::get().clear();
    SceneManager::get().reset();
    ObjectPool::get().clear();
    Animators::get().reset();
    Tweens::get().clear();
    UiRenderer::get().cancelPointer();
    Physics::get().reset();
    NavWorld::get().reset();
    Joystick::get().reset();
    Keyboard::get().reset();
    LogHistory::get().clear();
    Time::reset();
}

}  // namespace engine
