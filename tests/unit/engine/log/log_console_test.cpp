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

#include <string>
#include <vector>

namespace {

// The log and its history are shared by the whole process, so each test starts and ends with a
// reset. Quiet mode is switched back off at the end, or it would leak into later tests; lines
// still reach the history while it is on.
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
    // 300 bytes in all. A kept length that divides by three shows that no character was split.
    for (int i = 0; i < 100; ++i) wide += "蛇";
    engine::log::warning(wide);
    const std::string& kept = h.at(h.size() - 1).text;
    EXPECT_LE(kept.size(), engine::LogHistory::kLineBytes);
    EXPECT_EQ(kept.size() % 3, 0u);
    EXPECT_EQ(h.at(h.size() - 1).level, engine::LogLevel::Warning);
    // The reset must empty the history too, or the next run would show this one's lines. The
    // reference `kept` is not used after it.
    engine::Application::resetEngineState();
    EXPECT_EQ(h.size(), 0u);
}

/// The console's rows under its label, top first: their texts joined by line breaks.
std::string Rows(const engine::Text& label, std::vector<engine::Color>* colours = nullptr) {
    std::string out;
    for (const engine::Transform* t : label.transform().children()) {
        const auto* row = t->gameObject().getComponent<engine::Text>();
        // Children without a Text, and rows with nothing in them, are skipped, so the text and the
        // colours list stay in step: entry i of one belongs to line i of the other.
        if (!row || row->text().empty()) continue;
        if (!out.empty()) out += '\n';
        out += row->text();
        if (colours) colours->push_back(row->color());
    }
    return out;
}

/// A scene holding a console of maxLines rows over a label; the label, or null if the scene failed.
engine::Text* LoadConsole(int maxLines) {
    auto& registry = engine::ComponentRegistry::get();
    engine::registerUiComponents(registry);
    engine::registerEngineComponents(registry);
    engine::Json objects = engine::Json::array();
    // The console's "lines" field refers to id 2, which is listed after it and is also its child,
    // so the reference can be resolved only once both objects are known.
    objects.push_back(
        {{"id", 1},
         {"name", "Console"},
         {"components", {{{"type", "LogConsole"}, {"fields", {{"lines", {{"ref", 2}}}, {"maxLines", maxLines}}}}}}});
    objects.push_back({{"id", 2}, {"name", "Lines"}, {"parent", 1}, {"components", {{{"type", "Text"}}}}});
    const std::string error =
        engine::SceneManager::get().loadSceneNow("c", engine::Json{{"name", "c"}, {"objects", objects}});
    // ASSERT macros need a function returning void, so the failure is recorded here and null goes
    // back; the callers stop on it with ASSERT_NE.
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return engine::SceneManager::get().findByName("Lines")->getComponent<engine::Text>();
}

TEST_F(LogConsoleTest, TheConsoleShowsTheLastLinesMarkedByLevelAndFollowsNewOnes) {
    engine::Text* text = LoadConsole(2);
    ASSERT_NE(text, nullptr);
    // Three lines for a console of two rows: "one" has to drop out when the frame fills them.
    engine::log::info("one");
    engine::log::warning("two");
    engine::log::error("three");
    engine::Application app;
    app.runFrame(1.0 / 60.0);
    EXPECT_EQ(Rows(*text), "[W] two\n[E] three");
    // A frame without new lines comes between, so the console must notice "four" after having been
    // idle.
    app.runFrame(1.0 / 60.0);
    engine::log::info("four");
    app.runFrame(1.0 / 60.0);
    EXPECT_EQ(Rows(*text), "[E] three\n[I] four");
    // A scene load leaves it where it was: it is persistent.
    EXPECT_EQ(engine::SceneManager::get().findByName("Console")->scene(),
              &engine::SceneManager::get().persistentScene());
}

TEST_F(LogConsoleTest, ALinesColourMarkupColoursItAndIsNotShown) {
    // `named` is the expected return value: true when a known colour was found. The first colour
    // counts, so the line with #ff8000 and red expects 1, 128/255, 0. Unknown names and malformed
    // codes stay in the text as written.
    struct Case {
        const char* line;
        const char* shown;
        bool named;
        engine::Color colour;
    } cases[] = {
        {"<color=green>Kit Init</color>", "Kit Init", true, {0.45f, 0.9f, 0.45f, 1}},
        {"ready <color=#ff8000>now</color> and <color=red>then</color>",
         "ready now and then",
         true,
         {1, 128 / 255.0f, 0, 1}},
        {"<color='yellow'>quoted</color>", "quoted", true, {1, 0.92f, 0.35f, 1}},
        {"plain", "plain", false, {}},
        {"a <b>tag</b> that is no colour, <color=nosuch>an unknown one",
         "a <b>tag</b> that is no colour, <color=nosuch>an unknown one",
         false,
         {}},
        {"<color=#12>short</color>", "<color=#12>short", false, {}},
    };
    for (const Case& c : cases) {
        std::string text;
        // No case expects 9 in a channel, so a colour still at 9 proves that StripColour did not
        // write to it.
        engine::Color colour{9, 9, 9, 9};
        EXPECT_EQ(engine::LogConsole::StripColour(c.line, text, colour), c.named) << c.line;
        EXPECT_EQ(text, c.shown) << c.line;
        if (c.named) {
            EXPECT_NEAR(colour.r, c.colour.r, 1e-3f) << c.line;
            EXPECT_NEAR(colour.g, c.colour.g, 1e-3f) << c.line;
            EXPECT_NEAR(colour.b, c.colour.b, 1e-3f) << c.line;
        } else {
            EXPECT_EQ(colour.r, 9) << c.line << ": left as it was";
        }
    }
    // On screen: the markup's colour, else a warning's amber and an error's red.
    engine::Text* label = LoadConsole(3);
    ASSERT_NE(label, nullptr);
    engine::log::info("<color=green>Kit Init</color>");
    engine::log::warning("careful");
    engine::log::error("broken");
    engine::Application app;
    app.runFrame(1.0 / 60.0);
    std::vector<engine::Color> colours;
    EXPECT_EQ(Rows(*label, &colours), "[I] Kit Init\n[W] careful\n[E] broken");
    ASSERT_EQ(colours.size(), 3u);
    // The margins test the hue and not exact values, so a shade may be tuned without breaking
    // this. For green, 0.9 against 0.45 clears the 0.3 asked for.
    EXPECT_GT(colours[0].g, colours[0].r + 0.3f) << "green";
    EXPECT_GT(colours[1].r, colours[1].b + 0.4f) << "amber";
    EXPECT_GT(colours[1].g, 0.6f) << "amber";
    EXPECT_GT(colours[2].r, colours[2].g + 0.4f) << "red";
}

}  // namespace
