// The follow camera's trailing and the see-through wall in front of the child.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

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
    // The target is left for the caller to set before FllowNow or CloseUpNow is called.
    FllowObject* MakeCamera() {
        auto* o = engine::SceneManager::get().createObject("Main Camera");
        o->addComponent<engine::Camera>();
        return o->addComponent<FllowObject>();
    }
};
}  // namespace

// At 60 frames a second the camera covers speed / 60 of the remaining way per frame. From 4 metres
// off, speed 15 leaves 3 and speed 20 leaves about 2.67.
TEST_F(PresentationTest, CameraCoversAQuarterOfTheWayEachFrameAtSpeedFifteenAndAThirdAtTwenty) {
    LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0}});
    auto* child = Get<ChildControl>("Child");
    child->IsLocalPlayer.SetValue(true);
    // Without its agent the child stays at the origin, so the camera's goal does not move during
    // the measured frame.
    child->SetAgentEnabled(false);
    FllowObject* cam = MakeCamera();
    cam->target = &child->gameObject();
    cam->FllowNow();
    EXPECT_EQ(cam->transform().position(), (Vec3{0, 5.5f, 3.4f}));
    for (float speed : {15.0f, 20.0f}) {
        cam->speed = speed;
        // Puts the camera back 4 metres behind its goal for each speed, so the second measurement
        // does not start from where the first ended.
        cam->transform().setPosition({0, 5.5f, 3.4f + 4.0f});
        RunFrames(1);
        float left = cam->transform().position().z - 3.4f;
        EXPECT_NEAR(left, 4.0f * (1.0f - speed / 60.0f), 1e-3f) << speed;
    }
}

TEST_F(PresentationTest, SnakePlayerWithoutCameraSettingUsesTheChildOffset) {
    LoadRoom({{"Characters/Snake", "S", {1, 0, 1}, 0}});
    auto* s = Get<SnackControl>("S");
    s->IsLocalPlayer.SetValue(true);
    FllowObject* cam = MakeCamera();
    cam->target = &s->gameObject();
    cam->FllowNow();
    // The child's offset of 5.5 up and 3.4 back is added to the snake's place: from (1, 0, 1) this
    // gives (1, 5.5, 4.4).
    EXPECT_EQ(cam->transform().position(), (Vec3{1, 5.5f, 4.4f}));
}

TEST_F(PresentationTest, WallInFrontFadesWithinItsProbeAndSnapsBackWhenLeft) {
    // A wall on the "Wall" layer 1.2 in front (world +z) of the child fades; at 1.3 it does not.
    for (float gap : {1.2f, 1.3f}) {
        SetUp();
        LoadRoom({{"Characters/Child", "Child", {0, 0, 0}, 0}});
        using engine::Json;
        // The wall is 0.2 thick and centred at gap + 0.1, so the face towards the child lies
        // exactly at the gap being tested.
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
        // One frame more than the ten of fading that the expected alpha is worked out for.
        RunFrames(11);
        float alpha = w->getComponent<engine::MeshRenderer>()->material().getColor("_MainColor").a;
        // The bound halfway between the two gaps tells the cases apart without comparing floats
        // for equality.
        if (gap < 1.25f) {
            EXPECT_NEAR(alpha, 0.58f, 0.02f) << "about 0.58 after ten frames of fading";
            // The wall is 4 wide and ends at x = 2, so at x = 3 it is no longer in front of the
            // child. Its alpha must be back at 1 after a single frame, not by fading in.
            Get<ChildControl>("Child")->transform().setPosition({3, 0, 0});
            RunFrames(1);
            EXPECT_FLOAT_EQ(w->getComponent<engine::MeshRenderer>()->material().getColor("_MainColor").a, 1.0f);
        } else {
            EXPECT_FLOAT_EQ(alpha, 1.0f);
        }
        EXPECT_TRUE(fader != nullptr);
        TearDown();
    }
    // The loop ends with its own TearDown and gtest calls another after the test body, so the
    // fixture is set up once more for that call.
    SetUp();
}

TEST_F(PresentationTest, TheWinCloseUpFramesTheWinnerWhereTheWinPanelLeavesRoomAndOverTheNearWall) {
    // The band the win panel keeps free for the close-up (its CloseUp), in view units.
    engine::Json panel = engine::Json::parse(std::ifstream(SH_SOURCE_DIR "/content/resources/UIPanel/WinPanel.json"));
    float low = 0, high = 0;
    for (const auto& o : panel["objects"])
        if (o["name"] == "CloseUp") {
            // Anchors run from 0 to 1 and view units from -1 to 1, hence times 2 minus 1: an
            // anchor of 0.25 becomes -0.5. Index 1 is the vertical part.
            low = o["components"][0]["fields"]["anchorMin"][1].get<float>() * 2 - 1;
            high = o["components"][0]["fields"]["anchorMax"][1].get<float>() * 2 - 1;
        }
    // Also stops the test if the panel has no CloseUp object, since both bounds would then still
    // be 0.
    ASSERT_LT(low, high);
    struct Case {
        const char* what;
        const char* templ;
        Vec3 at;
        bool steeper;  ///< the near wall stands in the way of 45 degrees
    } cases[] = {
        {"a child in the room", "Characters/Child", {1, 0, 0}, false},
        {"a child a metre from the near wall", "Characters/Child", {1, 0, 3.9f}, true},
        {"a snake in the room", "Characters/Snake", {-1, 0, -1}, false},
    };
    // A room 10 m square whose walls, 2.5 m high, have their outer faces at +-5.2.
    const Vec3 roomMin{-5.2f, 0, -5.2f}, roomMax{5.2f, 2.5f, 5.2f};
    for (const Case& c : cases) {
        SetUp();
        LoadRoom({{c.templ, "Winner", c.at, 0}});
        auto* who = Get<BaseControl>("Winner");
        who->SetAgentEnabled(false);
        FllowObject* cam = MakeCamera();
        // The room's limits and the target have to be in place before CloseUpNow, which works out
        // the whole view in one call.
        cam->confineMin = roomMin;
        cam->confineMax = roomMax;
        cam->target = &who->gameObject();
        cam->CloseUpNow();
        const Vec3 from = cam->transform().position();
        const float pitch = cam->transform().eulerAngles().x;
        if (c.steeper)
            EXPECT_GT(pitch, FllowObject::kCloseUpPitch + 1) << c.what;
        else
            EXPECT_NEAR(pitch, FllowObject::kCloseUpPitch, 0.01f) << c.what;
        // The winner from its feet to its top (a snake's height is its body's) in the band,
        // in the middle sideways.
        const float top = who->IsSnack() ? 0.3f : FllowObject::kTargetHeight;
        // Feet and top are the two ends of the upright figure, so with both inside the band
        // everything between them is inside too.
        for (float h : {0.0f, top}) {
            engine::Vec2 ndc;
            ASSERT_TRUE(cam->OnView(from, c.at + Vec3{0, h, 0}, ndc)) << c.what;
            EXPECT_GT(ndc.y, low) << c.what << " at height " << h;
            EXPECT_LT(ndc.y, high) << c.what << " at height " << h;
            EXPECT_LT(std::fabs(ndc.x), 0.2f) << c.what;
        }
        // The sight line to the feet passes over the near wall's inner top edge.
        const float wallZ = roomMax.z - FllowObject::kWallDepth;
        // A camera that stands before the wall has nothing to look over, so the check is left out
        // for it.
        if (from.z > wallZ) {
            // k is the share of the way from the feet to the camera at which the line meets the
            // wall. For instance, with feet at z 1, a wall at z 5 and a camera at z 9, k is 0.5,
            // so a camera 5 metres up would just clear the 2.5 metre wall.
            const float k = (wallZ - c.at.z) / (from.z - c.at.z);
            EXPECT_GE(c.at.y + (from.y - c.at.y) * k, roomMax.y) << c.what;
        }
        TearDown();
    }
    SetUp();
}
