/*
 * Drives the engine in fixed frames of 1/60 second and checks in which frame delayed calls and
 * coroutine routines go on. Work is queued on the shared DelayedCalls and Routines objects, then
 * Frames advances the application, and a counter or log shows what ran. An owner passed along with
 * the work ties it to a game object's life, while nullptr leaves it without one.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace {
using engine::DelayedCalls;

// Time, scene objects and queued work are global, so they are reset on both sides of each test.
// m_app is a member and therefore exists before SetUp and until after TearDown.
class EngineTimeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::resetEngineState(); }
    void TearDown() override { engine::Application::resetEngineState(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_app.runFrame(1.0f / 60.0f);
    }
    engine::Application m_app;
};

TEST_F(EngineTimeTest, DelayedCallRunsOnceAfterScaledTime) {
    int runs = 0;
    DelayedCalls::get().add(nullptr, 0.5f, [&] { ++runs; });
    // 29 frames make about 0.483 s, just short of the delay, and the 30th brings it to 0.5 s.
    Frames(29);
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(60);
    EXPECT_EQ(runs, 1);
}

TEST_F(EngineTimeTest, TimeScaleZeroHoldsDelayedCalls) {
    int runs = 0;
    DelayedCalls::get().add(nullptr, 0.1f, [&] { ++runs; });
    // Set after the call was queued, so the scale must apply to waits already under way. Had the
    // 60 held frames counted, their full second would have passed the 0.1 s delay.
    engine::Time::setTimeScale(0);
    Frames(60);
    EXPECT_EQ(runs, 0);
    engine::Time::setTimeScale(1);
    Frames(6);
    EXPECT_EQ(runs, 1);
}

TEST_F(EngineTimeTest, OwnerDestroyedDropsTheCallButDisabledDoesNot) {
    auto& sm = engine::SceneManager::get();
    engine::GameObject* gone = sm.createObject("gone");
    engine::GameObject* off = sm.createObject("off");
    int goneRuns = 0, offRuns = 0;
    DelayedCalls::get().add(gone, 0.1f, [&] { ++goneRuns; });
    DelayedCalls::get().add(off, 0.1f, [&] { ++offRuns; });
    engine::GameObject::destroy(gone);
    off->setActive(false);
    Frames(10);
    EXPECT_EQ(goneRuns, 0);
    EXPECT_EQ(offRuns, 1);
}

// The log is held by reference and must outlive the routine. The operation is copied into the
// coroutine, yet failing the caller's copy ends the wait, so copies share one state.
engine::Routine Steps(std::vector<std::string>& log, engine::AsyncOp op) {
    log.push_back("begin@" + std::to_string(engine::Time::frameCount()));
    co_await engine::WaitForEndOfFrame{};
    log.push_back("eof@" + std::to_string(engine::Time::frameCount()));
    co_await engine::WaitForSeconds{0.5f};
    log.push_back("secs@" + std::to_string(engine::Time::frameCount()));
    co_await engine::WaitFor{op};
    log.push_back(std::string("op ") + (op.ok() ? "ok" : "failed"));
}

TEST_F(EngineTimeTest, RoutineWaits) {
    std::vector<std::string> log;
    engine::AsyncOp op;
    Frames(1);
    engine::Routines::get().start(nullptr, Steps(log, op));
    Frames(1);  // frame 2: end of frame
    // The 0.5 s wait starts at the end of frame 2 and takes 30 frames, hence "secs@32". The
    // routine then stays at the operation, which is still pending.
    Frames(30);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "begin@1");
    EXPECT_EQ(log[1], "eof@2");
    EXPECT_EQ(log[2], "secs@32");
    op.fail("nope");
    Frames(1);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[3], "op failed");
    EXPECT_EQ(engine::Routines::get().running(), 0u);
}

TEST_F(EngineTimeTest, RoutineOfDestroyedOwnerIsDropped) {
    std::vector<std::string> log;
    engine::GameObject* owner = engine::SceneManager::get().createObject("owner");
    // This operation never completes. 40 frames would be enough to get past the half-second wait,
    // so a log of two entries shows that the routine was dropped and not merely slow.
    engine::Routines::get().start(owner, Steps(log, engine::AsyncOp{}));
    engine::GameObject::destroy(owner);
    Frames(40);
    // The first wait ended at that frame's end, before the owner went; nothing after.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(engine::Routines::get().running(), 0u);
}

}  // namespace
