#include "engine/ui/UiQuery.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace {

class UiQueryTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Application::resetEngineState(); }
    engine::GameObject* make(const char* name, engine::GameObject* parent) {
        return sm.createObject(name, parent ? &parent->transform() : nullptr);
    }
    engine::SceneManager& sm = engine::SceneManager::get();
};

TEST_F(UiQueryTest, FindButtonByNameAtAnyDepthOrByPath) {
    //  GamePanel
    //    Top        (inactive)
    //      Row
    //        m_Btn_Play   Button
    //        Label        (no Button)
    //    Bottom
    //      Row
    //        m_Btn_Skin   Button
    auto* panel = make("GamePanel", nullptr);
    auto* top = make("Top", panel);
    auto* row1 = make("Row", top);
    auto* play = make("m_Btn_Play", row1)->addComponent<engine::Button>();
    make("Label", row1);
    auto* bottom = make("Bottom", panel);
    auto* row2 = make("Row", bottom);
    auto* skin = make("m_Btn_Skin", row2)->addComponent<engine::Button>();
    top->setActive(false);

    struct Case {
        const char* path;
        engine::Button* expected;
    };
    const Case cases[] = {
        {"m_Btn_Play", play},          // deep, and under an inactive object
        {"Top/Row/m_Btn_Play", play},  // a full path
        {"Row/m_Btn_Skin", skin},      // the first "Row" has no such child; the second does
        {"Top/m_Btn_Play", nullptr},   // the rest of a path is direct children only
        {"Label", nullptr},            // found, but no Button
        {"GamePanel", nullptr},        // the root is not its own descendant
        {"Missing", nullptr},         {"", nullptr}, {"/m_Btn_Play", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::findButton(*panel, c.path), c.expected) << c.path;
}

TEST_F(UiQueryTest, IsShownNeedsActiveAndEveryEnabledGroupAboveWithAlpha) {
    struct Case {
        const char* what;
        bool parentActive;
        float groupAlpha;  // on the grandparent; < 0: no group
        bool groupEnabled;
        bool shown;
    };
    const Case cases[] = {
        {"plain", true, -1, true, true},
        {"parent inactive", false, -1, true, false},
        {"group faded out", true, 0.0f, true, false},
        {"group nearly faded out", true, 0.01f, true, true},
        {"faded group disabled", true, 0.0f, false, true},
    };
    for (const auto& c : cases) {
        engine::Application::resetEngineState();
        auto* top = make("Top", nullptr);
        auto* parent = make("Parent", top);
        auto* self = make("Self", parent);
        if (c.groupAlpha >= 0) {
            auto* g = top->addComponent<engine::CanvasGroup>();
            g->setAlpha(c.groupAlpha);
            g->setEnabled(c.groupEnabled);
        }
        parent->setActive(c.parentActive);
        EXPECT_EQ(engine::isShown(*self), c.shown) << c.what;
    }
}

}  // namespace
