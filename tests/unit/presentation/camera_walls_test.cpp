// The follow camera's trailing and the see-through wall in front of the child.
#include <gtest/gtest.h>

#include "characters/ChildControl.h"
#include "characters/SnackControl.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Json.h"
#include "match/GameManager.h"
#include "presentation/FllowObject.h"
#include "presentation/WallTransparent.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {
class PresentationTest : public RoomFixture {
protected:
    // The caller still has to set the target, and then call FllowNow or run frames to move the
    // camera.
    FllowObject* MakeCamera() {
        auto* o = engine::SceneManager::get().createObject("Main Camera");
        o->addComponent<engine::Camera>();
        return o->addComponent<FllowObject>();
    }
};
}  // namespace

// A frame is 1/60 s and the camera covers speed / 60 of the distance in it: from 4 away, speed 15
// leaves 3 and speed 20 about 2.67.
TEST_F(PresentationTest, CameraCoversAQuarterOfTheWayEachFrameAtSpeedFifteenAndAThirdAtTwenty) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0}});
    auto* child = Get<ChildControl>("Child");
    child->IsLocalPlayer.SetValue(true);
    // Keeps the child from walking off, so the point the camera heads for stays at z = 3.4.
    child->SetAgentEnabled(false);
    FllowObject* cam = MakeCamera();
    cam->target = &child->gameObject();
    cam->FllowNow();
    EXPECT_EQ(cam->transform().position(), (Vec3{0, 5.5f, 3.4f}));
    for (float speed : {15.0f, 20.0f}) {
        cam->speed = speed;
        cam->transform().setPosition({0, 5.5f, 3.4f + 4.0f});
        RunFrames(1);
        float left = cam->transform().position().z - 3.4f;
        EXPECT_NEAR(left, 4.0f * (1.0f - speed / 60.0f), 1e-3f) << speed;
    }
}

// The snake at (1, 0, 1) plus the child's offset (0, 5.5, 3.4) gives (1, 5.5, 4.4).
TEST_F(PresentationTest, SnakePlayerWithoutCameraSettingUsesTheChildOffset) {
    LoadRoom({{"Characters/Snake", "S", {1, 0, 1}, 0}});
    auto* s = Get<SnackControl>("S");
    s->IsLocalPlayer.SetValue(true);
    FllowObject* cam = MakeCamera();
    cam->target = &s->gameObject();
    cam->FllowNow();
    EXPECT_EQ(cam->transform().position(), (Vec3{1, 5.5f, 4.4f}));
}

TEST_F(PresentationTest, WallInFrontFadesWithinItsProbeAndSnapsBackWhenLeft) {
    // A wall on the "Wall" layer 1.2 in front (world +z) of the child fades; at 1.3 it does not.
    for (float gap : {1.2f, 1.3f}) {
        // Each pass gets a fresh room, so the wall and fade of the first gap cannot affect the
        // second.
        SetUp();
        LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0}});
        using engine::Json;
        // The wall is 0.2 thick and centred at gap + 0.1, so its near face is exactly gap away
        // from the child's position.
        Json wall = {{"name", "Wall"},
                     {"objects", Json::array({{{"id", 1},
                                               {"name", "Wall"},
                                               {"layer", "Wall"},
                                               {"position", {0, 1, gap + 0.1}},
                                               {"components",
                                                {{{"type", "BoxCollider"}, {"fields", {{"size", {4, 2, 0.2}}}}},
                                                 {{"type", "MeshFilter"}, {"fields", {{"size", {4, 2, 0.2}}}}},
                                                 {{"type", "MeshRenderer"}}}}}})}};
        auto* w = engine::SceneManager::get().instantiate(wall, nullptr, "wall");
        auto* fader = engine::SceneManager::get().createObject("Fader")->addComponent<WallTransparent>();
        Get<ChildControl>("Child")->SetAgentEnabled(false);
        RunFrames(11);
        float alpha = w->getComponent<engine::MeshRenderer>()->material().getColor("_MainColor").a;
        if (gap < 1.25f) {
            EXPECT_NEAR(alpha, 0.58f, 0.02f) << "about 0.58 after ten frames of fading";
            // The wall spans x from -2 to 2, so at x = 3 the child no longer has it in front. One
            // frame is enough for full alpha: there is no fade on the way back.
            Get<ChildControl>("Child")->transform().setPosition({3, 0, 0});
            RunFrames(1);
            EXPECT_FLOAT_EQ(w->getComponent<engine::MeshRenderer>()->material().getColor("_MainColor").a, 1.0f);
        } else {
            EXPECT_FLOAT_EQ(alpha, 1.0f);
        }
        EXPECT_TRUE(fader != nullptr);
        TearDown();
    }
    // The last pass ended with TearDown and the framework calls it once more after the test, so
    // the fixture has to be set up again.
    SetUp();
}
