/*
 * Checks that joystick and keyboard input reaches its listeners and game steps at the right
 * moment. Both devices are shared singletons, so the joystick tests reset the engine around each
 * case and the keyboard tests reset for themselves. Listeners belong to scene objects, which ties
 * their life to the owner's.
 */
#include "engine/input/Joystick.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
struct JoystickTest : ::testing::Test {
    void SetUp() override { engine::Application::resetEngineState(); }
    void TearDown() override { engine::Application::resetEngineState(); }
};
}  // namespace

TEST_F(JoystickTest, ReportsChangesOnlyAndLetsAHeldDirectionGo) {
    auto* owner = engine::SceneManager::get().createObject("listener");
    std::vector<engine::Vec2> heard;
    auto& j = engine::Joystick::get();
    j.addListener(owner, [&](engine::Vec2 v) { heard.push_back(v); });
    j.tick(0.0);
    j.hold({0, 1}, 0.5);
    j.setValue({0, 1});  // same value: not reported again (and the hold is now open-ended)
    // The new direction replaces the first hold, so one release to {0, 0} follows the two reports,
    // and not one release for each hold.
    j.hold({1, 0}, 0.5);
    j.tick(0.25);
    j.tick(0.5);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], (engine::Vec2{0, 1}));
    EXPECT_EQ(heard[1], (engine::Vec2{1, 0}));
    EXPECT_EQ(heard[2], (engine::Vec2{0, 0}));
}

TEST_F(JoystickTest, ListenersOfDestroyedOwnersAreNotCalled) {
    auto* owner = engine::SceneManager::get().createObject("gone");
    int calls = 0;
    engine::Joystick::get().addListener(owner, [&](engine::Vec2) { ++calls; });
    engine::GameObject::destroy(owner);
    // destroy only marks the object; the flush removes it, so the value must be set after this
    // line.
    engine::SceneManager::get().flushDestroyed();
    engine::Joystick::get().setValue({1, 1});
    EXPECT_EQ(calls, 0);
}

TEST(Keyboard, KeysHoldForTheFrameTheyWentDownInAnyCase) {
    auto& k = engine::Keyboard::get();
    k.reset();
    k.press("L");
    EXPECT_TRUE(k.getKeyDown("l"));
    EXPECT_FALSE(k.getKeyDown("k"));
    k.endFrame();
    EXPECT_FALSE(k.getKeyDown("l"));
}

// A window reads its events before the frame: a key read then (Escape closing a panel) counts
// in that frame's input phase, and only in that frame.
TEST(Keyboard, AKeyReadBeforeTheFrameCountsInItsInputPhase) {
    engine::Application::resetEngineState();
    engine::Application app;
    int seen = 0;
    // The bool adds 0 or 1 per frame, so two frames with one press in front must total 1.
    app.addPhaseStep(engine::Application::Phase::Input, [&] { seen += engine::Keyboard::get().getKeyDown("escape"); });
    engine::Keyboard::get().press("escape");
    app.runFrame(1.0 / 60.0);
    app.runFrame(1.0 / 60.0);
    EXPECT_EQ(seen, 1);
    engine::Application::resetEngineState();
}
