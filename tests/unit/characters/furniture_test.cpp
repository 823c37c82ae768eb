// Hiding volumes, the hiding-spot searches, charging and the flip.
#include <gtest/gtest.h>

#include "characters/FurnitureTag.h"
#include "characters/SnackControl.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {
// The tests ask the static searches of FurnitureTag about points in a loaded room, or drive one
// table's tag directly. The tag and the hiding volume sit on the table's first child, not on its
// root, so that child is where they are fetched.
class FurnitureTest : public RoomFixture {};
}  // namespace

TEST_F(FurnitureTest, HideTestIsInclusiveOnTheBoxEdgeAndIgnoresHeightAndRotation) {
    // A table 1.4 x 0.9 at (0, 0, 0) turned 90 degrees: the hide box stays unrotated.
    LoadRoom({{"Furniture/Table", "Table", {0, 0, 0}, 90}});
    // The half sizes are 0.7 in x and 0.45 in z. Had the box turned with the table they would
    // swap, and (0.7, 0, 0) would fall outside while (0, 0, 0.46) would fall inside.
    struct Case {
        Vec3 p;
        bool inside;
    } cases[] = {
        {{0, 0, 0}, true},      {{0.7f, 0, 0}, true},   {{0.7f, 5, 0.45f}, true},  // edge, any height
        {{0.71f, 0, 0}, false}, {{0, 0, 0.46f}, false}, {{-0.7f, 0, -0.45f}, true},
    };
    for (auto& c : cases)
        EXPECT_EQ(FurnitureTag::IsInVolumeRange(c.p) != nullptr, c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST_F(FurnitureTest, SearchesPickTheNearestEarlierOnATieAndSkipAreaOne) {
    LoadRoom({{"Furniture/Table", "A", {-2, 0, 0}, 0},
              {"Furniture/Table", "B", {2, 0, 0}, 0},
              {"Furniture/Table", "C", {0, 0, 3}, 0}});
    auto near = FurnitureTag::FindNearCollPosition({0, 0, 0});
    ASSERT_TRUE(near);
    EXPECT_FLOAT_EQ(near->x, -2);  // A and B tie: A was registered first
    // A and B are 2 m away and C is 3 m. A minimum of 2.1 leaves only C, and 3.5 leaves nothing,
    // which comes back as an empty result.
    auto farther = FurnitureTag::FindGreaterCollPosition({0, 0, 0}, 2.1f);
    ASSERT_TRUE(farther);
    EXPECT_FLOAT_EQ(farther->z, 3);
    EXPECT_FALSE(FurnitureTag::FindGreaterCollPosition({0, 0, 0}, 3.5f));
    // A volume of area 1 neither hides nor is a spot.
    Obj("C")->transform().child(0)->gameObject().getComponent<engine::NavMeshModifierVolume>()->area = 1;
    // The point is C's own centre, so its distance can't be the reason for the miss.
    EXPECT_EQ(FurnitureTag::IsInVolumeRange({0, 0, 3}), nullptr);
}

TEST_F(FurnitureTest, NoHidingVolumesMeansNoSpots) {
    // With no furniture even a minimum distance of 0 finds nothing, and both searches answer with
    // an empty result.
    LoadRoom({});
    EXPECT_FALSE(FurnitureTag::FindNearCollPosition({0, 0, 0}));
    EXPECT_FALSE(FurnitureTag::FindGreaterCollPosition({0, 0, 0}, 0));
}

TEST_F(FurnitureTest, ChargeTimeIsKeptBetweenChargersAndADisabledTagGathersNothing) {
    LoadRoom({{"Furniture/Table", "Table", {0, 0, 0}, 0}});
    auto* tag = Obj("Table")->transform().child(0)->gameObject().getComponent<FurnitureTag>();
    // The clock is moved by hand and the tag called directly, so nothing else in the room
    // advances. 42 steps of 1/60 s make 0.7 s of the 1.2 s needed.
    for (int i = 0; i < 42; ++i) {  // 0.7 s
        engine::Time::beginFrame(1.0 / 60.0);
        tag->OnUpdateTime(nullptr);
    }
    EXPECT_FALSE(tag->IsAtTime());
    int more = 0;
    // Counting goes on from the 0.7 s already gathered, so about 30 steps are left. Had the time
    // been reset between the loops, it would take 72.
    while (!tag->IsAtTime()) {
        engine::Time::beginFrame(1.0 / 60.0);
        tag->OnUpdateTime(nullptr);
        ++more;
    }
    EXPECT_NEAR(more, 30, 1);  // 0.5 s more
    tag->setEnabled(false);
    EXPECT_EQ(tag->OnUpdateTime(nullptr), 0.0f);
}

TEST_F(FurnitureTest, FlipUncoversAtOnceThenTheColliderGoesAfterTwoAndThePieceAfterFourSeconds) {
    LoadRoom({{"Furniture/Table", "Table", {0, 0, 0}, 0}});
    auto* table = Obj("Table");
    auto* tag = table->transform().child(0)->gameObject().getComponent<FurnitureTag>();
    ASSERT_NE(FurnitureTag::IsInVolumeRange({0, 0, 0}), nullptr);
    EXPECT_EQ(table->layer(), 1);
    // A leg stands at the corner; under the top the floor is walkable.
    EXPECT_TRUE(engine::NavWorld::get().isWalkable({0, 0, 0}));
    EXPECT_FALSE(engine::NavWorld::get().isWalkable({0.64f, 0, 0.39f}));
    tag->AddForce({0, 225, 225});
    // No frame has run since the push, so the hiding place must go within AddForce itself.
    EXPECT_EQ(FurnitureTag::IsInVolumeRange({0, 0, 0}), nullptr);
    EXPECT_TRUE(FurnitureTag::collList().empty());
    // The walkable floor is checked only after a few frames, unlike the hiding volume, which is
    // gone at once.
    RunFrames(3);
    EXPECT_TRUE(engine::NavWorld::get().isWalkable({0.64f, 0, 0.39f}));  // the legs left the mesh
    auto* coll = table->getComponent<engine::Collider>();
    ASSERT_NE(coll, nullptr);
    // With the three frames before it this is 2.05 s after the flip, just past the collider's end;
    // the next wait reaches 4.05 s, just past the table's own.
    RunSeconds(2.0f);
    EXPECT_FALSE(coll->isActiveAndEnabled());
    EXPECT_TRUE(table->activeSelf());
    RunSeconds(2.0f);
    EXPECT_FALSE(table->activeSelf());
}
