// Level 1's introduction: the camera starts on the parent at the door, turns to the player
// after a second while the parent fades away; other levels leave both alone.
#include <gtest/gtest.h>

#include <vector>

#include "characters/ChildControl.h"
#include "characters/ParentControl.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "match/LevelScenes.h"
#include "match/RunContext.h"
#include "presentation/FllowObject.h"
#include "support/RoomFixture.h"
#include "ui/LvRule.h"

using engine::Vec3;

namespace {
class LevelRuleTest : public RoomFixture {};
}  // namespace

// Level 2 runs the same room as a control: the camera must not move and the parent must stay fully
// visible.
TEST_F(LevelRuleTest, LevelOneShowsTheParentAtTheDoorThenTurnsToThePlayerAsTheParentFades) {
    for (int level : {1, 2}) {
        SetUp();
        Run().level().SetValue(level);
        LoadRoom({{"Characters/Child", "Kid", {0, 0, 2}, 0}, {"Characters/ParentAtDoor", "Mum", {6, 0, -4}, 180}});
        auto* kid = Get<ChildControl>("Kid");
        kid->IsLocalPlayer.SetValue(true);
        auto& scenes = engine::SceneManager::get();
        auto* camObj = scenes.createObject("Main Camera");
        camObj->addComponent<engine::Camera>();
        auto* cam = camObj->addComponent<FllowObject>();
        cam->target = &kid->gameObject();
        cam->FllowNow();
        // The kid's follow position is recorded before LvRule exists, since on level 1 that
        // component moves the camera away. Level 2 is compared with it.
        const Vec3 followed = cam->transform().position();
        scenes.createObject("LvRule")->addComponent<LvRule>();
        // The group and its renderers are fetched while the parent still shows and are held to the
        // end, when on level 1 the group's object is inactive.
        auto* group = Get<ParentControl>("Mum")->gameObject().getComponentInChildren<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        std::vector<engine::MeshRenderer*> parts;
        group->gameObject().getComponentsInChildren(parts);
        ASSERT_FALSE(parts.empty());
        RunFrames(2);
        if (level == 1) {
            // With the parent at (6, 0, -4), this puts the camera 4, 5 and 3 units from it along
            // the axes.
            EXPECT_EQ(cam->transform().position(), (Vec3{10, 5, -1}));
            EXPECT_EQ(cam->target.get(), nullptr) << "the camera holds on the door";
        } else {
            EXPECT_EQ(cam->transform().position(), followed);
        }
        // Just past the one-second hold, so the target must be the kid again; on level 2 it simply
        // still is.
        RunSeconds(1.1f);
        EXPECT_EQ(cam->target.get(), &kid->gameObject()) << level;
        // About 2.2 seconds in all, by which time the fade must have ended.
        RunSeconds(1.1f);
        if (level == 1) {
            EXPECT_FALSE(group->gameObject().activeSelf());
            EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
            // The meshes are drawn with their own material colour, so the group's alpha alone
            // would not prove that the parent faded.
            EXPECT_FLOAT_EQ(parts[0]->material().getColor("_DiffuseColor").a, 0.0f);
        } else {
            EXPECT_TRUE(group->gameObject().activeSelf());
            EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
        }
        TearDown();
    }
    // Leaves a live fixture for the TearDown that gtest runs after the body.
    SetUp();
}
