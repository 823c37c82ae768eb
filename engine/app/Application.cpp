#include "engine/app/Application.h"

#include <exception>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Joystick.h"
#include "engine/kits/Kits.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

void Application::addPhaseStep(Phase phase, std::function<void()> step) {
    m_steps[static_cast<size_t>(phase)].push_back(std::move(step));
}

void Application::runPhase(Phase phase) {
    for (auto& step : m_steps[static_cast<size_t>(phase)]) {
        try {
            step();
        } catch (const std::exception& e) {
            log::error(std::string("frame step threw: ") + e.what());
        }
    }
}

void Application::runFrame(double seconds) {
    Time::beginFrame(seconds);
    EventLog::get().setClock(Time::frameCount(), Time::time());
    auto& scenes = SceneManager::get();

    // 1. input
    Keyboard::get().beginFrame();
    Joystick::get().tick(Time::unscaledTime());
    runPhase(Phase::Input);
    // 2. first-frame calls
    scenes.runStarts();
    // 3. per-frame calls
    scenes.runUpdates();
    // 4. delayed calls and timed routines; the outside kits' clocks (unscaled: an ad plays on
    //    while the game is paused)
    DelayedCalls::get().tick(Time::deltaTime(), Time::unscaledDeltaTime());
    Routines::get().tickTimed(Time::deltaTime());
    Kits::get().tick(Time::unscaledDeltaTime());
    // 5.-8. tweens, animation, physics, navigation
    Tweens::get().tick(Time::deltaTime());
    runPhase(Phase::Tweens);
    Animators::get().tickAll(Time::deltaTime());
    runPhase(Phase::Animation);
    Physics::get().step(Time::deltaTime());
    runPhase(Phase::Physics);
    NavWorld::get().update(Time::deltaTime());
    runPhase(Phase::Navigation);
    // 9. after-frame calls
    scenes.runLateUpdates();
    // 10. rendering
    runPhase(Phase::Render);
    // 11. end-of-frame routines
    Routines::get().tickEndOfFrame();
    // 12. removal of destroyed objects, then a queued scene load
    scenes.flushDestroyed();
}

void Application::resetEngineState() {
    Routines::get().clear();
    DelayedCalls::get().clear();
    SceneManager::get().reset();
    Animators::get().reset();
    Tweens::get().clear();
    UiRenderer::get().cancelPointer();
    Physics::get().reset();
    NavWorld::get().reset();
    Joystick::get().reset();
    Keyboard::get().reset();
    Time::reset();
}

}  // namespace engine
