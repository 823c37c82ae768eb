// The run's log lines and the console that shows the last of them.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/EngineComponents.h"
#include "engine/log/Log.h"
#include "engine/log/LogConsole.h"
#include "engine/log/LogHistory.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Text.h"

namespace {

// Feeds lines through the engine's own log functions and reads them back twice: from the history
// that keeps them, and from a Text component that a console component fills when the application
// runs a frame. History, scene manager and component registry are reached through get() and
// outlive a test, so the engine state is reset before and after each one. The quiet flag is global
// too and is cleared again at the end.
class LogConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::resetEngineState();
        engine::log::setQuiet(true);
    }
    void TearDown() override {
        engine::Application::resetEngineState();
        engine::log::setQuiet(false);
    }
};

TEST_F(LogConsoleTest, TheHistoryKeepsTheNewestLinesOfTheRunAndCutsLongOnesWhole) {
    auto& h = engine::LogHistory::get();
    EXPECT_EQ(h.size(), 0u);
    for (size_t i = 0; i < engine::LogHistory::kCapacity + 5; ++i) engine::log::info("line " + std::to_string(i));
    ASSERT_EQ(h.size(), engine::LogHistory::kCapacity);
    EXPECT_EQ(h.at(0).text, "line 5");
    EXPECT_EQ(h.at(h.size() - 1).text, "line " + std::to_string(engine::LogHistory::kCapacity + 4));
    // A cut lands between characters, never inside one (each of these is three bytes).
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "蛇";
    engine::log::warning(wide);
    const std::string& kept = h.at(h.size() - 1).text;
    EXPECT_LE(kept.size(), engine::LogHistory::kLineBytes);
    // A size that is still a multiple of three bytes means that no character was split.
    EXPECT_EQ(kept.size() % 3, 0u);
    EXPECT_EQ(h.at(h.size() - 1).level, engine::LogLevel::Warning);
    engine::Application::resetEngineState();
    EXPECT_EQ(h.size(), 0u);
}

TEST_F(LogConsoleTest, TheConsoleShowsTheLastLinesMarkedByLevelAndFollowsNewOnes) {
    auto& registry = engine::ComponentRegistry::get();
    engine::registerUiComponents(registry);
    engine::registerEngineComponents(registry);
    engine::Json objects = engine::Json::array();
    // The console refers to object 2 before that object appears in the array, so references have
    // to resolve across the whole scene and not in reading order.
    objects.push_back(
        {{"id", 1},
         {"name", "Console"},
         {"components", {{{"type", "LogConsole"}, {"fields", {{"lines", {{"ref", 2}}}, {"maxLines", 2}}}}}}});
    objects.push_back({{"id", 2}, {"name", "Lines"}, {"parent", 1}, {"components", {{{"type", "Text"}}}}});
    ASSERT_EQ(engine::SceneManager::get().loadSceneNow("c", engine::Json{{"name", "c"}, {"objects", objects}}), "");
    auto* text = engine::SceneManager::get().findByName("Lines")->getComponent<engine::Text>();
    engine::log::info("one");
    engine::log::warning("two");
    engine::log::error("three");
    engine::Application app;
    app.runFrame(1.0 / 60.0);
    EXPECT_EQ(text->text(), "[W] two\n[E] three");
    // A frame without new lines comes between, then one more line has to move the two-line window
    // on by one.
    app.runFrame(1.0 / 60.0);
    engine::log::info("four");
    app.runFrame(1.0 / 60.0);
    EXPECT_EQ(text->text(), "[E] three\n[I] four");
    // A scene load leaves it where it was: it is persistent.
    EXPECT_EQ(engine::SceneManager::get().findByName("Console")->scene(),
              &engine::SceneManager::get().persistentScene());
}

}  // namespace
