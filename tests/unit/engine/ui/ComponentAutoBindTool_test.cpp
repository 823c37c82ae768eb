/*
 * Checks the list through which a panel reaches its widgets by index and type. Entries come either
 * from code, through add and addNode, or from the "m_BindComs" field of a template loaded by
 * SceneManager::instantiate. A lookup gives the bound pointer, or null together with an error in
 * the log. The tests read those errors and the loader's warnings back from the in-memory event
 * log, so a failure has to be reported as well as returned.
 */
#include "engine/ui/ComponentAutoBindTool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Text.h"

namespace {

class BindToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates name components by type, so the UI types must be registered before one is
        // instantiated. This runs before every test and must therefore bear being repeated.
        engine::registerUiComponents(engine::ComponentRegistry::get());
        // Quiet mode doesn't keep messages out of the event log, which logLines depends on.
        engine::log::setQuiet(true);
        events.keepInMemory(true);
        events.clearRecords();
    }
    void TearDown() override {
        engine::Application::resetEngineState();
        events.keepInMemory(false);
        events.clearRecords();
        engine::log::setQuiet(false);
    }
    // The text of each "log" record at the given level, in order.
    std::vector<std::string> logLines(const char* level) const {
        // Log messages arrive as records of type "log", and only while the event log keeps records
        // in memory.
        std::vector<std::string> out;
        for (const auto& r : events.records())
            if (r["type"] == "log" && r["level"] == level) out.push_back(r["text"].get<std::string>());
        return out;
    }

    engine::SceneManager& sm = engine::SceneManager::get();
    engine::EventLog& events = engine::EventLog::get();
};

TEST_F(BindToolTest, GetReturnsTheWidgetOfTheAskedKindOrLogsWhyNot) {
    auto* panel = sm.createObject("Panel");
    auto* bind = panel->addComponent<engine::ComponentAutoBindTool>();
    auto* btnObj = sm.createObject("m_Btn_Play", &panel->transform());
    auto* btnImage = btnObj->addComponent<engine::Image>();
    auto* button = btnObj->addComponent<engine::Button>();
    auto* label = sm.createObject("m_Txt_Coin", &panel->transform())->addComponent<engine::Text>();
    auto* node = sm.createObject("m_Trans_Root", &panel->transform());
    // The order of these calls fixes the indices used below: 0 button, 1 image, 2 text, 3 node, 4
    // empty.
    bind->add(button);
    bind->add(btnImage);
    bind->add(label);
    bind->addNode(node);
    // A null widget still takes up a place, so the indices of later entries would not shift.
    bind->add(nullptr);
    ASSERT_EQ(bind->size(), 5u);

    // The texts mean "type invalid" and "index invalid". They are compared exactly with what the
    // tool logs.
    const std::string badType = "类型无效", badIndex = "索引无效";
    struct Case {
        const char* what;
        // Returning const void* lets lookups of different types share one table. The conversion
        // keeps the address as it is, so the row that fetches the button as a Component needs both
        // pointers to have the same address.
        std::function<const void*()> fetch;
        const void* expected;
        std::string error;  // "" = none
    };
    const Case cases[] = {
        {"button as Button", [&] { return bind->get<engine::Button>(0); }, button, ""},
        {"button as any component", [&] { return bind->get<engine::Component>(0); }, button, ""},
        {"button as Image: the kind is the entry's, not the object's", [&] { return bind->get<engine::Image>(0); },
         nullptr, badType},
        {"image as Image", [&] { return bind->get<engine::Image>(1); }, btnImage, ""},
        {"text as Button", [&] { return bind->get<engine::Button>(2); }, nullptr, badType},
        {"node as Transform", [&] { return bind->get<engine::Transform>(3); }, &node->transform(), ""},
        {"node as GameObject", [&] { return bind->get<engine::GameObject>(3); }, node, ""},
        {"node as a widget", [&] { return bind->get<engine::Component>(3); }, nullptr, badType},
        {"widget as Transform", [&] { return bind->get<engine::Transform>(0); }, nullptr, badType},
        {"empty entry", [&] { return bind->get<engine::Component>(4); }, nullptr, badType},
        {"just past the end", [&] { return bind->get<engine::Button>(5); }, nullptr, badIndex},
        {"far past the end", [&] { return bind->get<engine::Component>(1000); }, nullptr, badIndex},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the errors found afterwards come from this one lookup.
        events.clearRecords();
        EXPECT_EQ(c.fetch(), c.expected) << c.what;
        auto errors = logLines("error");
        if (c.error.empty())
            EXPECT_TRUE(errors.empty()) << c.what;
        else
            EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.what;
    }
}

TEST_F(BindToolTest, AWidgetDestroyedSinceBindingReadsAsTheWrongKind) {
    auto* panel = sm.createObject("Panel");
    auto* bind = panel->addComponent<engine::ComponentAutoBindTool>();
    auto* label = sm.createObject("m_Txt_Coin", &panel->transform())->addComponent<engine::Text>();
    bind->add(label);
    engine::GameObject::destroy(&label->gameObject());
    // Carries out the pending destruction now, without running a frame. From here on label points
    // to a destroyed component and must not be used.
    sm.flushDestroyed();
    // The entry keeps its place, so the error is about the type and not the index. The tool must
    // notice that the widget is gone without reading through the old pointer.
    EXPECT_EQ(bind->get<engine::Text>(0), nullptr);
    EXPECT_EQ(logLines("error"), std::vector<std::string>{"类型无效"});
}

// A panel template in the shape the content uses; object 3 carries two widgets so that the
// entry's type, not the object, decides what is bound.
engine::Json panelTemplate(const engine::Json& bindList) {
    // The raw string is closed and reopened around the dumped list, which lands inside object 1.
    // Its entries refer to objects further down the file, so they can be resolved only once those
    // have been created. Object 3 is inactive, which must not stop it from being bound, and object
    // 4 has no components, so it serves as a plain node.
    return engine::Json::parse(R"({
      "name": "TestPanel",
      "objects": [
        {"id": 1, "name": "TestPanel", "components": [
          {"type": "Canvas"},
          {"type": "ComponentAutoBindTool", "fields": {"m_BindComs": )" +
                               bindList.dump() + R"(}}]},
        {"id": 2, "name": "m_Img_Bar", "parent": 1, "components": [
          {"type": "RectTransform"}, {"type": "Image", "fields": {"fillAmount": 0.5}}]},
        {"id": 3, "name": "m_Btn_Play", "parent": 1, "active": false, "components": [
          {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"id": 4, "name": "m_Trans_Group", "parent": 1}
      ]})");
}

TEST_F(BindToolTest, LoadsTheListFromATemplateResolvingEachEntryByTypeName) {
    // Entries 0 and 3 name the same object with different types and must give different widgets.
    // Entry 2 has no type and binds the node itself.
    auto list = engine::Json::parse(R"([
        {"ref": 3, "type": "Button"}, {"ref": 2, "type": "Image"}, {"ref": 4}, {"ref": 3, "type": "Image"}])");
    auto* root = sm.instantiate(panelTemplate(list), nullptr, "test");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(logLines("warning").empty());
    auto* bind = root->getComponent<engine::ComponentAutoBindTool>();
    ASSERT_NE(bind, nullptr);
    ASSERT_EQ(bind->size(), 4u);

    auto* play = root->transform().find("m_Btn_Play");
    auto* bar = root->transform().find("m_Img_Bar");
    ASSERT_TRUE(play && bar);
    EXPECT_EQ(bind->get<engine::Button>(0), play->gameObject().getComponent<engine::Button>());
    auto* barImage = bind->get<engine::Image>(1);
    EXPECT_EQ(barImage, bar->gameObject().getComponent<engine::Image>());
    // The comparison above would also hold if both sides were null, so this has to be checked
    // before the pointer is used.
    ASSERT_NE(barImage, nullptr);
    // The value set in the template shows that the bound image is the one that was loaded, with
    // its fields applied.
    EXPECT_FLOAT_EQ(barImage->fillAmount(), 0.5f);
    EXPECT_EQ(bind->get<engine::Transform>(2), root->transform().find("m_Trans_Group"));
    EXPECT_EQ(bind->get<engine::Image>(3), play->gameObject().getComponent<engine::Image>());
    // A failed lookup logs an error, so an empty list also rules out that the comparisons above
    // matched null with null.
    EXPECT_TRUE(logLines("error").empty());
}

// A bad entry costs the panel its whole list but not its creation: instantiate still returns the
// root, and one warning tells what went wrong.
TEST_F(BindToolTest, AnEntryThatDoesNotResolveIsReportedWithTheFileAndLeavesTheListEmpty) {
    struct Case {
        const char* what;
        const char* list;
        const char* mentions;
    };
    // The first list starts with a valid entry, so its final size of 0 shows that nothing is kept
    // from a list that fails partway.
    const Case cases[] = {
        {"component missing on the object", R"([{"ref": 2, "type": "Image"}, {"ref": 2, "type": "Button"}])",
         "no component Button"},
        {"type that is not text", R"([{"ref": 2, "type": 7}])", "'type'"},
        {"entry without a ref", R"([{"type": "Image"}])", "ref"},
    };
    for (const auto& c : cases) {
        // Removes the previous panel. The component types registered in SetUp have to survive this
        // reset, since the next panel is built from them.
        engine::Application::resetEngineState();
        events.clearRecords();
        auto* root = sm.instantiate(panelTemplate(engine::Json::parse(c.list)), nullptr, "test");
        ASSERT_NE(root, nullptr) << c.what;
        auto warnings = logLines("warning");
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // warning begins with the source name given to instantiate.
        EXPECT_EQ(warnings[0].rfind("test: ", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find("m_BindComs"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.mentions), std::string::npos) << warnings[0];
        EXPECT_EQ(root->getComponent<engine::ComponentAutoBindTool>()->size(), 0u) << c.what;
    }
}

}  // namespace
