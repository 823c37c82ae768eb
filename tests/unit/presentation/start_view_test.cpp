// The start screen's opening view on a screen taller than the panels' 9:16: as wide as at 9:16
// (the Play button and the side choice framed as there), with no jump as it opens or closes.
#include <gtest/gtest.h>

#include "characters/ChildControl.h"
#include "engine/render/Camera.h"
#include "presentation/FllowObject.h"
#include "support/RoomFixture.h"

namespace {

class StartViewTest : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0}});
        auto* child = Get<ChildControl>("Child");
        child->IsLocalPlayer.SetValue(true);
        child->SetAgentEnabled(false);
        auto* o = engine::SceneManager::get().createObject("Main Camera");
        m_cam = o->addComponent<engine::Camera>();
        m_follow = o->addComponent<FllowObject>();
        m_follow->target = &child->gameObject();
        m_follow->startFieldOfView = 72;
        m_follow->FllowNow();
    }
    engine::Camera* m_cam = nullptr;
    FllowObject* m_follow = nullptr;
};

struct ShapeCase {
    float aspect;  // width / height of the screen drawn into
    bool taller;   // than the panels' 9:16
};
class StartViewShapeTest : public StartViewTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(StartViewShapeTest, OpensAsWideAsAtTheLayoutsShapeAndPlayNarrowsFromWhatWasDrawn) {
    const ShapeCase c = GetParam();
    m_cam->aspect = c.aspect;  // as the renderer sets it each frame
    RunFrames(2);
    const float before = m_cam->drawnFieldOfView();
    EXPECT_FLOAT_EQ(before, 60.0f) << "play's view holds its vertical field";

    FllowObject::StartView();
    EXPECT_NEAR(m_cam->drawnFieldOfView(), before, 1e-3f) << "no jump as the start view opens";
    RunSeconds(1.1f);
    const float wide = engine::Camera::sameWidth(72, FllowObject::kLayoutAspect, c.aspect);
    EXPECT_NEAR(m_cam->drawnFieldOfView(), c.taller ? wide : 72.0f, 1e-3f);
    if (c.taller) {
        EXPECT_GT(m_cam->drawnFieldOfView(), 72.0f + 5.0f);
    }

    const float open = m_cam->drawnFieldOfView();
    FllowObject::MoveToTarget();
    EXPECT_FLOAT_EQ(m_cam->fitAspect, 0.0f);
    EXPECT_NEAR(m_cam->drawnFieldOfView(), open, 1e-3f) << "no jump as Play narrows it";
    RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(m_cam->drawnFieldOfView(), 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, StartViewShapeTest,
                         ::testing::Values(ShapeCase{9.0f / 16.0f, false}, ShapeCase{1170.0f / 2532.0f, true},
                                           ShapeCase{1080.0f / 2400.0f, true}, ShapeCase{16.0f / 9.0f, false}));

}  // namespace
