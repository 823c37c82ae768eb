// A value box edited by a tester in a window: a tap starts editing, keys type, Enter or a tap
// elsewhere ends it and tells the end-edit listeners once.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace {

using engine::Vec2;

// Builds one canvas with an editable box on the left and a plain image at the lower right, then
// drives them through the shared UiRenderer. The scene owns the objects, so field is good only
// until the engine state is reset.
class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::resetEngineState();
        ui.setScreenSize(1080, 1920);
        auto& sm = engine::SceneManager::get();
        engine::GameObject* root = sm.createObject("Canvas");
        root->addComponent<engine::Canvas>();
        engine::GameObject* box = sm.createObject("Box", &root->transform());
        auto* rt = box->addComponent<engine::RectTransform>();
        // With the anchors at 0 to 0.5 across and 0.5 to 0.6 up, the box covers pixels x 0 to 540
        // and y 768 to 960 once y is flipped, which is where kBox lands.
        rt->setAnchorMin({0.0f, 0.5f});
        rt->setAnchorMax({0.5f, 0.6f});
        box->addComponent<engine::Image>();
        field = box->addComponent<engine::InputField>();
        // Each call appends its text, so ended shows how often the listener ran as well as what it
        // was told.
        field->onEndEdit().addListener([this](const std::string& t) { ended.push_back(t); });
        engine::GameObject* blank = sm.createObject("Blank", &root->transform());
        auto* brt = blank->addComponent<engine::RectTransform>();
        // Covers pixels x 540 to 1080 and y 1536 to 1920, clear of the box, so a tap at kBlank
        // hits another image and not empty space.
        brt->setAnchorMin({0.5f, 0.0f});
        brt->setAnchorMax({1.0f, 0.2f});
        blank->addComponent<engine::Image>();
    }
    void TearDown() override {
        // The renderer is a singleton that outlives the test, so a press left open by a failed
        // assertion is dropped before its scene goes away.
        ui.cancelPointer();
        engine::Application::resetEngineState();
    }
    void Tap(Vec2 px) {
        ui.pointerDown(px);
        ui.pointerUp(px);
    }
    static constexpr Vec2 kBox{200, 850};     // inside the box (screen pixels, y down)
    static constexpr Vec2 kBlank{800, 1800};  // on another image

    engine::UiRenderer& ui = engine::UiRenderer::get();
    engine::InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, KeysTypeOnlyWhileEditingAndEnterEndsIt) {
    EXPECT_FALSE(ui.typeKey("1"));
    Tap(kBox);
    ASSERT_TRUE(field->isEditing());
    // The text grows 1, 12, 12x, falls back to 12, then becomes 12- and 12-3. The x has to be
    // really inserted: were it ignored, backspace would eat the 2 and leave 1-3.
    for (const char* k : {"1", "keypad 2", "x", "backspace", "-", "3"}) EXPECT_TRUE(ui.typeKey(k)) << k;
    // A key with no meaning for the box is refused even during editing, so the caller can still
    // use it.
    EXPECT_FALSE(ui.typeKey("f5"));
    EXPECT_EQ(field->text(), "12-3");
    EXPECT_TRUE(ui.typeKey("return"));
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(ended, (std::vector<std::string>{"12-3"}));
    // Not editing any more: the key is the game's again.
    EXPECT_FALSE(ui.typeKey("4"));
}

TEST_F(InputFieldTest, ATapElsewhereEndsEditingOnceAndASwitchedOffBoxTakesNoTap) {
    Tap(kBox);
    ui.typeKey("7");
    Tap(kBlank);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(ended, (std::vector<std::string>{"7"}));
    // The edit is already over, so this second tap must not tell the listeners again.
    Tap(kBlank);
    EXPECT_EQ(ended.size(), 1u);
    field->setInteractable(false);
    Tap(kBox);
    EXPECT_FALSE(field->isEditing());
}

TEST_F(InputFieldTest, HidingTheBoxWhileEditingEndsTheEdit) {
    Tap(kBox);
    ui.typeKey("9");
    // Deactivating the object must end the edit during the call itself, as nothing runs a frame
    // before the checks. The text typed so far is still delivered.
    field->gameObject().setActive(false);
    EXPECT_EQ(ended, (std::vector<std::string>{"9"}));
    EXPECT_FALSE(ui.typeKey("1"));
}

}  // namespace
