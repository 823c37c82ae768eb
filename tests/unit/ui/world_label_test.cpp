// A label over a point of the level: kept whole inside the screen and below the HUD's top rows,
// out of sight when its point is far off the screen, clear of the other labels, and gone while a
// blink darkens the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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

class WorldLabelTest : public GameFixture {
protected:
    /// The main camera, at the origin looking along its forward axis.
    engine::GameObject* Camera() {
        engine::UiRenderer::get().setScreenSize(1080, 1920);
        engine::GameObject* cam = engine::SceneManager::get().createObject("Main Camera");
        cam->addComponent<engine::Camera>();
        return cam;
    }
    /// A label of `size` canvas units over `at`; its widget is returned.
    engine::RectTransform* Label(const char* name, Vec3 at, Vec2 size = {200, 60}) {
        auto& scenes = engine::SceneManager::get();
        engine::GameObject* labelObj = scenes.createObject(name);
        labelObj->addComponent<engine::Canvas>();
        labelObj->transform().setPosition(at);
        engine::GameObject* widget = scenes.createObject(std::string(name) + "Widget");
        widget->transform().setParent(&labelObj->transform());
        auto* rect = widget->addComponent<engine::RectTransform>();
        rect->setSizeDelta(size);
        labelObj->addComponent<WorldLabel>();
        return rect;
    }
};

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
    engine::GameObject* cam = Camera();
    auto* picture = cam->addComponent<engine::ScreenMaterial>();
    auto* fx = cam->addComponent<PostProcessing>();
    engine::RectTransform* rect = Label("Tag", cam->transform().forward() * 10.0f);
    auto* label = rect->transform().parent()->gameObject().getComponent<WorldLabel>();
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

TEST_F(WorldLabelTest, TwoLabelsOverOnePointStandOneAboveTheOther) {
    engine::GameObject* cam = Camera();
    const Vec3 ahead = cam->transform().forward() * 10.0f, up = cam->transform().up();
    // Mid-screen there is room above; just under the top rows only below.
    for (float lift : {0.0f, 4.5f}) {
        SCOPED_TRACE(lift);
        engine::RectTransform* a = Label("A", ahead + up * lift);
        engine::RectTransform* b = Label("B", ahead + up * lift + cam->transform().right() * 0.2f);
        RunFrames(2);
        const float h = 60.0f / 1920.0f;
        const Vec2 pa = a->anchorMin(), pb = b->anchorMin();
        ASSERT_TRUE(pa.y > 0 && pa.y < 1 && pb.y > 0 && pb.y < 1);
        EXPECT_GE(std::fabs(pa.y - pb.y), h) << "one clear of the other";
        EXPECT_LT(std::fabs(pa.y - pb.y), h * 1.5f) << "and right beside it";
        EXPECT_LE(std::max(pa.y, pb.y) + h, 1 - WorldLabel{}.topBand + 1e-4f) << "below the top rows";
        // Where they stand holds from frame to frame.
        RunFrames(3);
        EXPECT_EQ(a->anchorMin().y, pa.y);
        EXPECT_EQ(b->anchorMin().y, pb.y);
        engine::GameObject::destroy(&a->transform().parent()->gameObject());
        engine::GameObject::destroy(&b->transform().parent()->gameObject());
        RunFrames(1);
    }
}

}  // namespace
