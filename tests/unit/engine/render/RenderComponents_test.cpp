// The drawing unit's components without a context: registration, the main camera, the screen
// material's factor and the renderer list.
#include <gtest/gtest.h>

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

// Gives each test a reset engine, both sets of components registered and an active scene without a
// camera. The reset comes first so that it cannot undo the steps after it, and the one in TearDown
// keeps a test's objects from reaching the next.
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
    auto cam = reg.create("Camera");
    EXPECT_NE(dynamic_cast<Camera*>(cam.get()), nullptr);
    EXPECT_EQ(reg.nameOf(*cam), "Camera");
    engine::registerRenderComponents(reg);  // twice is fine
}

TEST_F(RenderComponentsTest, SceneFieldsReachTheCamera) {
    // One object with two components. The fields are matched by their names in the document, so
    // "_ColorMul" must land in the member colorMul.
    engine::Json doc = {
        {"name", "cams"},
        {"objects",
         {{{"id", 1},
           {"name", "Main Camera"},
           {"components",
            {{{"type", "Camera"}, {"fields", {{"fieldOfView", 40}, {"clearColor", {0.1, 0.2, 0.3, 1}}}}},
             {{"type", "ScreenMaterial"}, {"fields", {{"_ColorMul", 0.5}}}}}}}}}};
    // An empty string means the scene loaded; anything else is shown when the assertion fails.
    ASSERT_EQ(SceneManager::get().loadSceneNow("cams", doc), "");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->clearColor.b, 0.3f);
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
    // Order follows enabling, not creation: the cameras go from a, b to b alone and then to b, a.
    EXPECT_EQ(Camera::main(), b);
    b->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), a);
    engine::GameObject::destroy(&a->gameObject());
    // Carries out the pending destroy. With a gone and b still inactive, main() must give null and
    // not a stale pointer.
    SceneManager::get().flushDestroyed();
    EXPECT_EQ(Camera::main(), nullptr);
}

// The limits are 1 and 179 degrees. At 0 or 180 the tangent of the half angle is zero or
// unbounded, and no usable perspective can be built from it.
TEST_F(RenderComponentsTest, FieldOfViewIsClamped) {
    auto* c = SceneManager::get().createObject("C")->addComponent<Camera>();
    c->setFieldOfView(0);
    EXPECT_FLOAT_EQ(c->fieldOfView, 1);
    c->setFieldOfView(500);
    EXPECT_FLOAT_EQ(c->fieldOfView, 179);
    c->setFieldOfView(45);
    EXPECT_FLOAT_EQ(c->fieldOfView, 45);
}

// The factor follows colorMul but is held between 0 and 2: 0.25 stays 0.25, -1 gives 0 (black) and
// 5 gives 2. The default of 1 leaves the picture as it is.
TEST_F(RenderComponentsTest, ScreenMaterialFactorDarkensTowardsMinusOne) {
    engine::ScreenMaterial m;
    EXPECT_FLOAT_EQ(m.factor(), 1);
    m.colorMul = 0.25f;
    EXPECT_FLOAT_EQ(m.factor(), 0.25f);
    m.colorMul = -1;
    EXPECT_FLOAT_EQ(m.factor(), 0);
    m.colorMul = 5;
    EXPECT_FLOAT_EQ(m.factor(), 2);
}

TEST_F(RenderComponentsTest, ActiveRenderersFollowTheLifecycle) {
    // Counts are compared with this one, so the test does not depend on the list starting empty.
    const size_t before = MeshRenderer::activeRenderers().size();
    auto* o = SceneManager::get().createObject("R");
    auto* r = o->addComponent<MeshRenderer>();
    EXPECT_EQ(MeshRenderer::activeRenderers().size(), before + 1);
    r->setEnabled(false);
    EXPECT_EQ(MeshRenderer::activeRenderers().size(), before);
    r->setEnabled(true);
    // The renderer itself is still enabled here; its object being inactive is enough to take it
    // off the list.
    o->setActive(false);
    EXPECT_EQ(MeshRenderer::activeRenderers().size(), before);
    o->setActive(true);
    EXPECT_EQ(MeshRenderer::activeRenderers().size(), before + 1);
    // The reset takes the scene's objects with it, so o and r must not be used after this.
    engine::Application::resetEngineState();
    EXPECT_EQ(MeshRenderer::activeRenderers().size(), before);
}

}  // namespace
