// Props that react: breakable furniture and its broken version, the one push of AddForce, and
// the swing tied to a table.
#include <gtest/gtest.h>

#include <string>

#include "characters/BreakObjects.h"
#include "characters/CanBreakObject.h"
#include "characters/ChildControl.h"
#include "characters/FurnitureTag.h"
#include "characters/QiuQianListener.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/log/EventLog.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Json.h"
#include "match/GameManager.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {

// The tests break, charge or push a prop and follow what happens over time. The broken version is
// a new object in the scene, so it is found by its BreakObjects component and not by name, and the
// "prop" log records show how often something happened.
class PropsTest : public RoomFixture {
protected:
    static engine::GameObject* Broken() {
        // Objects already marked for destruction are passed over, as they may still be in the
        // scene's list. The result is null when no broken version is left.
        for (const auto& o : engine::SceneManager::get().activeScene().objects())
            if (o->getComponent<BreakObjects>() && !o->isDestroying()) return o.get();
        return nullptr;
    }
    static int Props(const std::string& op) {
        int n = 0;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "prop" && r["op"] == op) ++n;
        return n;
    }
    /// A child facing the table in front of it, close enough to work on it.
    ChildControl* ChildAtTable(const char* table, bool weapon) {
        // The child is loaded a little farther off, then moved to 0.75 m with its agent off, and
        // turned by 180 degrees to look along -z at the table. The weapon is raised last, once
        // play runs and the child is in place.
        LoadRoom({{table, "Table", {0, 0, 0}, 0}, {"Characters/Child", "Kid", {0, 0, 1.0f}, 180}});
        auto* kid = Get<ChildControl>("Kid");
        kid->SetAgentEnabled(false);
        kid->transform().setPosition({0, 0, 0.75f});
        kid->transform().setEulerAngles({0, 180, 0});
        GameManager::Instance()->SetGameSpeed(1.0f);
        if (weapon) kid->IsHammer().SetValue(true);
        return kid;
    }
};

TEST_F(PropsTest, AWeaponBreaksABreakableTableAtOnceAndItsPiecesAreGoneFourAndAHalfSecondsLater) {
    ChildControl* kid = ChildAtTable("Furniture/TableBreakable", true);
    // The number of hiding volumes is taken before the blow, so that the later check can ask for
    // exactly one fewer.
    const size_t hiding = FurnitureTag::collList().size();
    RunFrames(1);
    EXPECT_EQ(kid->GetAnimState(), "HammerAttack");
    EXPECT_FALSE(kid->IsCharge.Value()) << "no charging: the blow is enough";
    EXPECT_NE(Obj("Table"), nullptr);
    // The blow lands 0.4 s after the swing, so this wait ends about 0.05 s after the break. The
    // later waits count on from there.
    RunSeconds(0.45f);
    EXPECT_EQ(Obj("Table"), nullptr) << "broken 0.4 s after the swing";
    EXPECT_EQ(FurnitureTag::collList().size(), hiding - 1) << "its hiding volume went with it";
    engine::GameObject* broken = Broken();
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getComponent<BreakObjects>()->PieceCount(), 8u);
    EXPECT_EQ(Props("break"), 1);
    // The checks close in on both deadlines: about 1.95 s and 2.15 s after the break for the 2 s
    // the pieces lie, then about 4.45 s and 4.65 s for the 4.5 s until they are gone.
    RunSeconds(1.9f);
    EXPECT_FALSE(broken->getComponent<BreakObjects>()->isSetTrigger) << "the pieces lie for 2 s";
    RunSeconds(0.2f);
    EXPECT_TRUE(broken->getComponent<BreakObjects>()->isSetTrigger);
    RunSeconds(2.3f);
    EXPECT_NE(Broken(), nullptr);
    RunSeconds(0.2f);
    EXPECT_EQ(Broken(), nullptr) << "gone 4.5 s after the break";
    EXPECT_EQ(Props("gone"), 1);
}

TEST_F(PropsTest, WithoutAWeaponABreakableTableIsChargedAndFlippedLikeAnyOther) {
    ChildControl* kid = ChildAtTable("Furniture/TableBreakable", false);
    RunFrames(1);
    EXPECT_TRUE(kid->IsCharge.Value());
    // This is a little more than the 1.2 s a table has to be charged. The disabled tag is the sign
    // that it was flipped, and no broken version may appear.
    RunSeconds(1.3f);
    EXPECT_EQ(Broken(), nullptr);
    EXPECT_FALSE(Obj("Table")->transform().find("Tag")->gameObject().getComponent<FurnitureTag>()->enabled());
}

TEST_F(PropsTest, ABreakHappensOnceAndNeverWithoutABrokenVersion) {
    LoadRoom(
        {{"Furniture/TableBreakable", "Table", {0, 0, 0}, 30}, {"Furniture/TableBreakable", "Plain", {3, 0, 0}, 0}});
    auto* table = Get<CanBreakObject>("Table");
    auto* plain = Get<CanBreakObject>("Plain");
    // With no broken version to put in its place, the request is dropped and the table can still
    // break later.
    plain->breakObjects = {};
    plain->Break(0);
    EXPECT_TRUE(plain->canBreak());
    table->transform().setLocalScale({1.5f, 1.5f, 1.5f});
    table->Break(0.3f);
    // The table refuses further breaks as soon as the first is asked for, not only when it happens
    // 0.3 s later.
    EXPECT_FALSE(table->canBreak());
    RunSeconds(0.1f);
    table->Break(0.0f);  // a second request while the first waits
    // By now 0.6 s have passed since the first request, so both requests would have had time to
    // act; one record shows that the second did nothing.
    RunSeconds(0.5f);
    EXPECT_EQ(Props("break"), 1);
    engine::GameObject* broken = Broken();
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->transform().localScale(), (Vec3{1.5f, 1.5f, 1.5f})) << "the source's scale";
    EXPECT_NEAR(broken->transform().eulerAngles().y, 0, 1e-3f) << "the template's own rotation";
    EXPECT_NE(Obj("Plain"), nullptr);
}

TEST_F(PropsTest, TheBrokenVersionCanTakeTheSourcesRotation) {
    LoadRoom({{"Furniture/TableBreakable", "Table", {0, 0, 0}, 30}});
    auto* table = Get<CanBreakObject>("Table");
    // The reference is taken before the break, so that afterwards a destroyed table can be told
    // from one that is merely inactive.
    engine::Ref<engine::GameObject> object(&table->gameObject());
    // By default the broken version keeps its own rotation of 0, as the test before shows; with
    // this flag it takes the 30 degrees of the table.
    table->UseThisRotation = true;
    table->isDestroy = false;
    table->Break(0);
    RunFrames(2);
    ASSERT_NE(Broken(), nullptr);
    EXPECT_NEAR(Broken()->transform().eulerAngles().y, 30, 1e-3f);
    ASSERT_NE(object.get(), nullptr) << "switched off, not destroyed";
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(PropsTest, AddForcePushesItsBodyOnceOnItsFirstFrame) {
    LoadRoom({});
    auto* box = engine::SceneManager::get().createObject("Box");
    box->transform().setPosition({0, 2, 0});
    auto* body = box->addComponent<engine::Rigidbody>();
    box->addComponent<AddForce>()->force = {600, 0, 0};
    RunFrames(2);
    // Only the sideways speed is looked at, so a fall of the box has no part in it. A second push
    // would add about as much again, far more than the 0.5 allowed below.
    EXPECT_GT(body->velocity().x, 5.0f);
    const float after = body->velocity().x;
    RunFrames(2);
    EXPECT_NEAR(body->velocity().x, after, 0.5f) << "one push only";
}

TEST_F(PropsTest, ASwingWaitsForItsOwnTableAndSwingsOffWhenItGoesOver) {
    LoadRoom({{"Furniture/SwingTable", "SwingTable", {0, 0, -1}, 0}, {"Furniture/Table", "Other", {0, 0, 3}, 0}});
    auto* swing = Get<QiuQianListener>("SwingTable");
    ASSERT_NE(swing, nullptr);
    ASSERT_EQ(swing->rigis.size(), 3u);
    // The last of the three bodies is the seat. It is kinematic while the swing hangs, so physics
    // doesn't move it and its position can be compared exactly.
    engine::Rigidbody* seat = swing->rigis.back().get();
    EXPECT_TRUE(seat->isKinematic);
    const Vec3 start = seat->transform().position();
    // Another piece goes over: the swing hangs on.
    Messenger::Broadcast<engine::GameObject*>(ConstDefine::Listener::ChargeObject,
                                              &Obj("Other")->transform().find("Tag")->gameObject());
    // The message carries the object of the fallen table's tag, not the table itself. The swing
    // compares it with its own table and ignores the others.
    RunFrames(10);
    EXPECT_FALSE(swing->Released());
    EXPECT_EQ(seat->transform().position(), start);
    // Its own table goes over.
    Messenger::Broadcast<engine::GameObject*>(ConstDefine::Listener::ChargeObject,
                                              &Obj("Table")->transform().find("Tag")->gameObject());
    // The release happens during the broadcast, before a frame runs. The ten frames after it let
    // the freed bodies move.
    EXPECT_TRUE(swing->Released());
    for (auto& r : swing->rigis) EXPECT_FALSE(r->isKinematic);
    RunFrames(10);
    EXPECT_GT(Vec3::distance(seat->transform().position(), start), 0.5f);
    // Two pieces went over but one record is logged: the other table's fall left no trace.
    EXPECT_EQ(Props("swing"), 1);
}

}  // namespace
