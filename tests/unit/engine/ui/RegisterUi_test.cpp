/*
 * Checks that the UI components can be created by name and filled from JSON templates. The
 * template tests register the widgets, instantiate a document through SceneManager and then read
 * the values back from the live components. The event log serves as the channel for problems: a
 * good document must leave no records, and a bad one must leave a warning for each field that
 * doesn't fit. The log has to be kept in memory and emptied before a test for those checks to
 * hold.
 */
#include "engine/ui/RegisterUi.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

TEST(RegisterUi, EveryWidgetIsKnownByItsPlainNameAndRegisteringTwiceIsHarmless) {
    auto& registry = engine::ComponentRegistry::get();
    engine::registerUiComponents(registry);
    engine::registerUiComponents(registry);
    for (const char* name :
         {"RectTransform", "Canvas", "Image", "Text", "Button", "Toggle", "Slider", "InputField", "CanvasGroup",
          "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup", "ScrollRect", "ComponentAutoBindTool"}) {
        auto c = registry.create(name);
        ASSERT_NE(c, nullptr) << name;
        // The name a widget is created by must equal the one it reports.
        EXPECT_EQ(c->typeName(), name);
    }
}

// Records are cleared before each test, so that entries from earlier ones aren't taken for
// problems of this template. The log is a singleton, so memory keeping is switched off again
// afterwards.
class RegisterUiTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerUiComponents(engine::ComponentRegistry::get());
        events.keepInMemory(true);
        events.clearRecords();
    }
    void TearDown() override {
        engine::Application::resetEngineState();
        events.keepInMemory(false);
        events.clearRecords();
    }
    engine::EventLog& events = engine::EventLog::get();
};

TEST_F(RegisterUiTemplate, TemplateFieldsReachTheWidgets) {
    // Object 1 refers to id 2 before that object appears, so references have to work forwards.
    // Padding comes in two shapes, named sides or a list of four, and a colour may leave out its
    // alpha.
    auto doc = engine::Json::parse(R"({
      "objects": [
        {"id": 1, "name": "Panel", "components": [
          {"type": "Canvas", "fields": {"referenceResolution": [720, 1280], "sortingOrder": 3}},
          {"type": "ScrollRect", "fields": {"content": {"ref": 2}, "horizontal": false}}]},
        {"id": 2, "name": "Content", "parent": 1, "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0.25], "anchorMax": [1, 0.75],
            "pivot": [0, 1], "anchoredPosition": [4, -6], "sizeDelta": [-8, 12]}},
          {"type": "GridLayoutGroup", "fields": {"cellSize": [64, 32], "spacing": [2, 3],
            "padding": {"left": 1, "top": 2}, "childAlignment": 4, "constraintCount": 2}}]},
        {"id": 3, "name": "Row", "parent": 1, "components": [
          {"type": "HorizontalLayoutGroup", "fields": {"padding": [1, 2, 3, 4], "spacing": 6,
            "childControlWidth": false}},
          {"type": "Text", "fields": {"text": "Hi", "alignment": 8, "color": [1, 0, 0]}}]}
      ]})");
    auto* root = engine::SceneManager::get().instantiate(doc, nullptr, "test");
    ASSERT_NE(root, nullptr);
    // Any record at all fails the test, and its text is printed to show which field was refused.
    // ADD_FAILURE doesn't stop the test, so the values below are still compared.
    for (const auto& r : events.records()) ADD_FAILURE() << r.dump();

    auto* canvas = root->getComponent<engine::Canvas>();
    EXPECT_EQ(canvas->referenceResolution(), (engine::Vec2{720, 1280}));
    EXPECT_EQ(canvas->sortingOrder(), 3);
    auto& content = root->transform().find("Content")->gameObject();
    auto* rt = content.getComponent<engine::RectTransform>();
    EXPECT_EQ(rt->anchorMin(), (engine::Vec2{0, 0.25f}));
    EXPECT_EQ(rt->anchorMax(), (engine::Vec2{1, 0.75f}));
    EXPECT_EQ(rt->pivot(), (engine::Vec2{0, 1}));
    EXPECT_EQ(rt->anchoredPosition(), (engine::Vec2{4, -6}));
    EXPECT_EQ(rt->sizeDelta(), (engine::Vec2{-8, 12}));
    auto* scroll = root->getComponent<engine::ScrollRect>();
    // The template names an object by id, but the field holds a component. The reference must end
    // up at that object's RectTransform.
    EXPECT_EQ(scroll->content(), rt);
    EXPECT_FALSE(scroll->horizontal());
    // Not mentioned in the template, so it keeps its default of true. The same goes for
    // childControlHeight below.
    EXPECT_TRUE(scroll->vertical());
    auto* grid = content.getComponent<engine::GridLayoutGroup>();
    EXPECT_EQ(grid->cellSize(), (engine::Vec2{64, 32}));
    EXPECT_EQ(grid->spacing(), (engine::Vec2{2, 3}));
    // The sides run left, right, top, bottom. The template names left and top, and the two it
    // leaves out are 0.
    EXPECT_EQ(grid->padding(), (engine::Padding{1, 0, 2, 0}));
    // Enums are written as numbers in the template: 4 is MiddleCenter here, and 8 is LowerRight
    // for the text further down.
    EXPECT_EQ(grid->childAlignment(), engine::Alignment::MiddleCenter);
    EXPECT_EQ(grid->constraintCount(), 2);
    auto& row = root->transform().find("Row")->gameObject();
    auto* h = row.getComponent<engine::HorizontalLayoutGroup>();
    EXPECT_EQ(h->padding(), (engine::Padding{1, 2, 3, 4}));
    EXPECT_EQ(h->spacing(), 6.0f);
    EXPECT_FALSE(h->childControlWidth());
    EXPECT_TRUE(h->childControlHeight());
    auto* text = row.getComponent<engine::Text>();
    EXPECT_EQ(text->text(), "Hi");
    EXPECT_EQ(text->alignment(), engine::Alignment::LowerRight);
    // The three-part colour [1, 0, 0] gets an alpha of 1.
    EXPECT_EQ(text->color(), (engine::Color{1, 0, 0, 1}));

    // Scrolling moves the content on the allowed axis only.
    scroll->scrollBy({100, 10});
    EXPECT_EQ(rt->anchoredPosition(), (engine::Vec2{4, 4}));
}

TEST_F(RegisterUiTemplate, MisshapenValuesAreReportedAndLeaveTheDefaults) {
    // Quiet keeps the expected warnings out of the test output, but they must still reach the
    // event log, where they are counted.
    engine::log::setQuiet(true);
    auto doc = engine::Json::parse(R"({
      "objects": [
        {"id": 1, "name": "Panel", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [1], "pivot": [0, "x"], "sizeDelta": [5, 6]}},
          {"type": "HorizontalLayoutGroup", "fields": {"padding": {"middle": 3}}}]}
      ]})");
    auto* root = engine::SceneManager::get().instantiate(doc, nullptr, "test");
    // Switched back before the assertion, because a failing ASSERT leaves the test at once and
    // later tests would stay quiet.
    engine::log::setQuiet(false);
    ASSERT_NE(root, nullptr);
    int warnings = 0;
    for (const auto& r : events.records())
        if (r["type"] == "log" && r["level"] == "warning") ++warnings;
    // One each for the one-element anchorMin, the pivot with a string in it and the padding with
    // an unknown side.
    EXPECT_EQ(warnings, 3);
    auto* rt = root->getComponent<engine::RectTransform>();
    EXPECT_EQ(rt->anchorMin(), (engine::Vec2{0.5f, 0.5f}));
    // The first element, 0, was valid by itself, but a bad field is refused as a whole. A
    // half-applied one would read (0, 0.5).
    EXPECT_EQ(rt->pivot(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rt->sizeDelta(), (engine::Vec2{5, 6}));  // the field that fits is applied
    EXPECT_EQ(root->getComponent<engine::HorizontalLayoutGroup>()->padding(), engine::Padding{});
}

}  // namespace
