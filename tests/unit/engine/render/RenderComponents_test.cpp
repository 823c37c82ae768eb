// The drawing unit's components without a context: registration, the main camera, the screen
// material's factor and the renderer list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/EngineComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
using engine::Camera;
using engine::MeshRenderer;
using engine::SceneManager;

// Camera::main() and MeshRenderer::activeRenderers() are static and outlive a single test, so the
// engine state is reset both before and after each one. Registration comes between the reset and
// the scene, so the component names are known by the time a test loads a document.
class RenderComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::resetEngineState();
        engine::registerEngineComponents(engine::ComponentRegistry::get());
        engine::registerRenderComponents(engine::ComponentRegistry::get());
        SceneManager::get().createActiveScene("components");
    }
    void TearDown() override { engine::Application::resetEngineState(); }
};

TEST_F(RenderComponentsTest, RegistersCameraAndScreenMaterialByName) {
    auto& reg = engine::ComponentRegistry::get();
    ASSERT_TRUE(reg.has("Camera"));
    ASSERT_TRUE(reg.has("ScreenMaterial"));
    // create hands back an owned component that belongs to no game object; nameOf goes the other
    // way, from the instance to its registered name.
    auto cam = reg.create("Camera");
    EXPECT_NE(dynamic_cast<Camera*>(cam.get()), nullptr);
    EXPECT_EQ(reg.nameOf(*cam), "Camera");
    engine::registerRenderComponents(reg);  // twice is fine
}

TEST_F(RenderComponentsTest, SceneFieldsReachTheCamera) {
    engine::Json doc = {
        {"name", "cams"},
        {"objects",
         {{{"id", 1},
           {"name", "Main Camera"},
           {"components",
            {{{"type", "Camera"}, {"fields", {{"fieldOfView", 40}, {"clearColor", {0.1, 0.2, 0.3, 1}}}}},
             {{"type", "ScreenMaterial"}, {"fields", {{"_ColorMul", 0.5}}}}}}}}}};
    // loadSceneNow returns its error as text, so an empty string means the scene loaded.
    ASSERT_EQ(SceneManager::get().loadSceneNow("cams", doc), "");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->clearColor.b, 0.3f);
    // The document's key _ColorMul fills the member colorMul, so the two names must stay linked in
    // the registration.
    EXPECT_FLOAT_EQ(cam->gameObject().getComponent<engine::ScreenMaterial>()->colorMul, 0.5f);
}

TEST_F(RenderComponentsTest, MainIsTheFirstActiveEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* a = SceneManager::get().createObject("A")->addComponent<Camera>();
    auto* b = SceneManager::get().createObject("B")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), a);
    a->setEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    a->setEnabled(true);  // back, but now after b
    // The order is that of enabling, not of creation: switching a off and on again puts it behind
    // b.
    EXPECT_EQ(Camera::main(), b);
    b->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), a);
    // destroy only takes full effect with flushDestroyed. b's object is still inactive here, so
    // once a is gone no camera is left to be main.
    engine::GameObject::destroy(&a->gameObject());
    SceneManager::get().flushDestroyed();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderComponentsTest, FieldOfViewIsClamped) {
    auto* c = SceneManager::get().createObject("C")->addComponent<Camera>();
    c->setFieldOfView(0);
    EXPECT_FLOAT_EQ(c->fieldOfView, 1);
    c->setFieldOfView(500);
    EXPECT_FLOAT_EQ(c->fieldOfView, 179);
    c->setFieldOfView(45);
    EXPECT_FLOAT_EQ(c->fieldOfView, 45);
}

// A point framed for a 9:16 layout lands where that layout's box (fitted to the screen, as the
// canvases are: by height, or by width on a taller screen, centred) puts it at every shape when
// the camera keeps the width of 9:16; without the fit a taller screen pushes it outwards.
TEST_F(RenderComponentsTest, AFittedCameraKeepsWhatA916LayoutFramesInItsBoxAtEveryShape) {
    auto* cam = SceneManager::get().createObject("Cam")->addComponent<Camera>();
    cam->fieldOfView = 40;
    cam->transform().setPosition({0, 1.5f, -4.8f});
    // The points lie 4.8, 5.3 and 3.8 in front of the camera, so the fit is checked at several
    // depths.
    const engine::Vec3 points[] = {{0.6f, 2.1f, 0}, {-0.4f, 0.2f, 0.5f}, {0, 1.0f, -1.0f}};
    struct Shape {
        float width, height;
        bool taller;  // than 9:16
    };
    // The first shape must be exactly 9:16, since it supplies the reference positions for the
    // others.
    const Shape shapes[] = {{720, 1280, false}, {1170, 2532, true}, {1080, 2400, true}, {1280, 720, false}};
    // Where a point lands in the 9:16 box, in shares of the box (0..1 each way).
    auto inBox = [&](const engine::Vec3& p, const Shape& s, engine::Vec2& at) {
        engine::Vec2 px;
        if (!cam->worldToScreen(p, s.width, s.height, px)) return false;
        // The smaller scale makes the box fit both ways. At 1170x2532 it is min(158.25, 130) =
        // 130, so the box is 1170x2080 with 226 pixels free above and below; at 1280x720 it is 45,
        // giving 405x720 with 437.5 free on each side.
        const float scale = std::min(s.height / 16.0f, s.width / 9.0f), w = 9 * scale, h = 16 * scale;
        at = {(px.x - (s.width - w) / 2) / w, (px.y - (s.height - h) / 2) / h};
        return true;
    };
    for (const engine::Vec3& p : points) {
        cam->fitAspect = 9.0f / 16.0f;
        engine::Vec2 reference;
        ASSERT_TRUE(inBox(p, shapes[0], reference));
        for (const Shape& s : shapes) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
            engine::Vec2 fitted, unfitted;
            cam->fitAspect = 9.0f / 16.0f;
            ASSERT_TRUE(inBox(p, s, fitted));
            EXPECT_NEAR(fitted.x, reference.x, 1e-4f);
            EXPECT_NEAR(fitted.y, reference.y, 1e-4f);
            // Only a picture narrower than 9:16 widens the vertical field: 1170x2532 needs about
            // 47.8 degrees to keep the width that 40 gives at 9:16.
            EXPECT_EQ(cam->drawnFieldOfView(s.width / s.height) > 40.0f, s.taller);
            // Zero turns the fit off.
            cam->fitAspect = 0;
            ASSERT_TRUE(inBox(p, s, unfitted));
            EXPECT_FLOAT_EQ(cam->drawnFieldOfView(s.width / s.height), 40.0f) << "the vertical field holds";
            // Unfitted, the 40 degrees span all 2532 pixels instead of the box's 2080, so a
            // point's distance from the centre grows by about 1.22 in box shares. On the other
            // shapes the box is as high as the screen and nothing moves vertically.
            if (s.taller) {
                EXPECT_GT(std::fabs(unfitted.y - 0.5f), std::fabs(reference.y - 0.5f) + 0.01f);
            }
        }
    }
    // The width's field stays within the clamp however narrow the picture.
    cam->fitAspect = 9.0f / 16.0f;
    // Unclamped, this aspect would ask for about 179.4 degrees, so the limit really takes effect
    // here.
    EXPECT_LE(cam->drawnFieldOfView(0.001f), 179.0f);
    EXPECT_FLOAT_EQ(Camera::sameWidth(40, 0.5f, 0.5f), 40.0f);
}

TEST_F(RenderComponentsTest, ScreenMaterialFactorDarkensTowardsMinusOne) {
    engine::ScreenMaterial m;
    EXPECT_FLOAT_EQ(m.factor(), 1);
    m.colorMul = 0.25f;
    EXPECT_FLOAT_EQ(m.factor(), 0.25f);
    m.colorMul = -1;
    // The factor bottoms out at 0 and, below, tops out at 2; 0.25 and the default pass through
    // unchanged.
    EXPECT_FLOAT_EQ(m.factor(), 0);
    m.colorMul = 5;
    EXPECT_FLOAT_EQ(m.factor(), 2);
}

TEST_F(RenderComponentsTest, ActiveRenderersFollowTheLifecycle) {
    // Counts are compared with this starting size, so the test doesn't depend on the list being
    // empty.
    const size_t before = MeshRenderer::activeRenderers().size();
    auto* o = SceneManager::get().createObject("R");
    auto* r = o->addComponent<MeshRenderer>();
    EXPECT_EQ(MeshRenderer::activeRenderers().size(), before + 1);
    r->setEnabled(false);
    EXPECT_EQ(MeshRenderer::activeRenderers().size(), before);
    r->setEnabled(true);
    // The renderer itself stays enabled; an inactive object alone takes it off the list, and
    // reactivating the object brings it back.
    o->setActive(false);
    EXPECT_EQ(MeshRenderer::activeRenderers().size(), before);
    o->setActive(true);
    EXPECT_EQ(MeshRenderer::activeRenderers().size(), before + 1);
    // The reset takes the scene's renderer off the list too, so o and r must not be used after it.
    // TearDown then resets a second time.
    engine::Application::resetEngineState();
    EXPECT_EQ(MeshRenderer::activeRenderers().size(), before);
}

}  // namespace
