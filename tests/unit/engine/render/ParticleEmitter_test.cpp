/*
 * Runs a particle emitter for two simulated seconds and checks that its particles are child
 * objects made once, which rise, fade and start again. Application::runFrame advances 120 frames
 * of 1/60 s, and after each one the children's heights and alphas are read, with the extremes kept
 * for the checks after the loop. Engine state is reset before and after the test.
 */
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
struct ParticleEmitterTest : ::testing::Test {
    void SetUp() override { engine::Application::resetEngineState(); }
    void TearDown() override { engine::Application::resetEngineState(); }
};
}  // namespace

TEST_F(ParticleEmitterTest, OnePoolMadeOnceRisesFadesAndStartsAgain) {
    auto* o = engine::SceneManager::get().createObject("Fire");
    auto* e = o->addComponent<engine::ParticleEmitter>();
    ASSERT_EQ(o->transform().childCount(), static_cast<size_t>(e->count));
    engine::Application app;
    float highest = 0, lowestAlpha = 1;
    for (int f = 0; f < 120; ++f) {
        app.runFrame(1.0 / 60.0);
        for (engine::Transform* c : o->transform().children()) {
            highest = std::max(highest, c->localPosition().y);
            float a = c->gameObject().getComponent<engine::MeshRenderer>()->material().getColor("_DiffuseColor").a;
            lowestAlpha = std::min(lowestAlpha, a);
            // The highest climb within one lifetime at 1.3 times the set speed; 1e-3 absorbs
            // rounding.
            EXPECT_LE(c->localPosition().y, e->speed * 1.3f * e->lifetime + 1e-3f)
                << "a particle past its life starts again";
        }
    }
    EXPECT_EQ(o->transform().childCount(), static_cast<size_t>(e->count)) << "nothing is made per frame";
    EXPECT_GT(highest, 0.3f);
    EXPECT_LT(lowestAlpha, 0.2f);
}
