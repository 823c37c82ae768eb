/*
 * Supplies the agent settings and floor that navigation tests build from, and resets the engine
 * and the shared navigation world around each test.
 */
#include "support/NavFixture.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"

namespace navtest {

engine::NavSettings SmallAgents() {
    engine::NavSettings s;
    s.agent = {0.25f, 0.5f, 0.2f};
    s.replanDistance = 0.15f;
    return s;
}

engine::NavBuildInput Floor(float half) {
    engine::NavBuildInput in;
    in.meshes.push_back(Box({-half, -0.2f, -half}, {half, 0, half}));
    return in;
}

}  // namespace navtest

void NavFixture::SetUp() {
    engine::Application::resetEngineState();
    nav().reset();
    nav().configure(navtest::SmallAgents());
    nav().setSynchronous(true);
}

void NavFixture::TearDown() {
    engine::log::setQuiet(false);
    engine::Application::resetEngineState();
    nav().reset();
    // The navigation world outlives the test, so the small agents and synchronous rebuilds would
    // otherwise carry over into later tests.
    nav().configure({});
    nav().setSynchronous(false);
}
