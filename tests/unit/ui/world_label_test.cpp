// A label over a point of the level: kept whole inside the screen and below the HUD's top rows,
// out of sight when its point is far off the screen, and gone while a blink darkens the picture.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "presentation/PostProcessing.h"
#include "support/GameFixture.h"
#include "ui/WorldLabel.h"

namespace {
using engine::Vec2;
using engine::Vec3;

class WorldLabelTest : public GameFixture {};

TEST_F(WorldLabelTest, ALabelStaysWholeInsideTheScreenAndBelowTheTopRows) {
    WorldLabel label;
    const Vec2 size{0.2f, 0.05f};
    const float right = 1 - label.margin - size.x / 2, top = 1 - label.topBand - size.y;
    struct Case {
        const char* what;
        Vec2 at;
        bool shown;
        Vec2 anchor;
    } cases[] = {
        {"mid-screen: on its point", {0.5f, 0.4f}, true, {0.5f, 0.4f}},
        {"half off the right edge: at the edge", {0.98f, 0.4f}, true, {right, 0.4f}},
        {"just off the left edge: at the edge", {-0.1f, 0.3f}, true, {label.margin + size.x / 2, 0.3f}},
        {"under the countdown: below the top rows", {0.5f, 0.95f}, true, {0.5f, top}},
        {"at the bottom edge: just above it", {0.5f, -0.02f}, true, {0.5f, label.margin}},
        {"far to the right: out of sight", {1.5f, 0.4f}, false, {}},
        {"far below: out of sight", {0.5f, -0.3f}, false, {}},
    };
    for (const Case& c : cases) {
        Vec2 anchor{-1, -1};
        ASSERT_EQ(label.Keep(c.at, size, anchor), c.shown) << c.what;
        if (!c.shown) continue;
        EXPECT_NEAR(anchor.x, c.anchor.x, 1e-5f) << c.what;
        EXPECT_NEAR(anchor.y, c.anchor.y, 1e-5f) << c.what;
    }
}

TEST_F(WorldLabelTest, ABlinkTakesTheLabelWithThePictureAndGivesItBack) {
    auto& scenes = engine::SceneManager::get();
    engine::UiRenderer::get().setScreenSize(1080, 1920);
    engine::GameObject* cam = scenes.createObject("Main Camera");
    cam->addComponent<engine::Camera>();
    auto* picture = cam->addComponent<engine::ScreenMaterial>();
    auto* fx = cam->addComponent<PostProcessing>();
    engine::GameObject* labelObj = scenes.createObject("Tag");
    labelObj->addComponent<engine::Canvas>();
    labelObj->transform().setPosition(cam->transform().forward() * 10.0f);
    engine::GameObject* widget = scenes.createObject("Widget");
    widget->transform().setParent(&labelObj->transform());
    auto* rect = widget->addComponent<engine::RectTransform>();
    rect->setSizeDelta({200, 60});
    auto* label = labelObj->addComponent<WorldLabel>();
    RunFrames(1);
    auto onScreen = [&] {
        label->Place();
        const Vec2 a = rect->anchorMin();
        return a.x >= 0 && a.x <= 1 && a.y >= 0 && a.y <= 1;
    };
    ASSERT_TRUE(onScreen()) << "a point straight ahead";
    EXPECT_NEAR(rect->anchorMin().x, 0.5f, 1e-3f);

    struct Step {
        float colorMul;
        bool shown;
    } steps[] = {{0.8f, true}, {0.4f, false}, {-1.0f, false}, {0.3f, false}, {1.0f, true}};
    for (const Step& s : steps) {
        picture->colorMul = s.colorMul;
        EXPECT_EQ(onScreen(), s.shown) << "at a multiplier of " << s.colorMul;
    }
    // And through a real blink: gone at its middle, back after it.
    fx->Blink(1.0f);
    RunSeconds(0.5f);
    EXPECT_FALSE(onScreen());
    RunSeconds(0.6f);
    EXPECT_TRUE(onScreen());
}

}  // namespace
