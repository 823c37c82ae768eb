/*
 * Drives the physics world through its public calls and checks what comes back. Tests build
 * objects in the scene with colliders and rigid bodies, then either query the world straight away
 * or run it in sixtieth-second frames and look at transforms, velocities and trigger calls.
 * Physics, the scene and the layer table are engine-wide state, so the fixture resets the engine
 * and the physics before and after a test. Queries are expected to see transform, layer and
 * enabled changes without a step between, while motion and trigger enters come from stepping.
 * Expected values are worked out from box edges, radii and scales, with the floor's top at y = 0
 * as the usual reference.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"

namespace {
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Layers;
using engine::MeshCollider;
using engine::Physics;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SceneManager;
using engine::SphereCollider;
using engine::Vec3;

// Given to the name "Ground" only if no layer carries it yet, so tests that need the floor's bit
// ask Layers for it by name rather than use this number.
constexpr int kGroundLayer = 10;  // the game's "Ground"
constexpr int kPropLayer = 8;
constexpr int kOtherLayer = 9;
// One fixed step long, so a frame of this length runs one simulation step and frame counts in the
// tests can be read as sixtieths of a second.
constexpr float kFrame = 1.0f / 60.0f;

/// Counts the trigger calls its object receives and notes who they came from.
class TriggerCounter : public engine::Component {
public:
    // Kept apart from the call log so that a test can compare a count before and after a frame, as
    // Walk() does.
    int enters = 0;
    int exits = 0;
    // Enters and exits in one list, in the order they came, so a test can check the sequence and
    // the partner's name together.
    std::vector<std::string> calls;
    // Pointers for comparing with a collider the test still holds. They are not owned, and they do
    // not keep a collider alive after its object is destroyed.
    std::vector<Collider*> entered;
    void onTriggerEnter(Collider& other) override {
        ++enters;
        entered.push_back(&other);
        calls.push_back("enter " + other.gameObject().name());
    }
    void onTriggerExit(Collider& other) override {
        ++exits;
        calls.push_back("exit " + other.gameObject().name());
    }
};

// Common ground for the query, simulation and trigger tests: a fresh engine per test and short
// helpers to make objects, step frames and count overlaps.
class PhysicsTest : public ::testing::Test {
protected:
    // The reset comes first so that nothing an earlier test left in the scene or the world can
    // turn up in a query. A "Ground" layer that already has a name is kept at its own number.
    void SetUp() override {
        engine::Application::resetEngineState();
        Physics::get().reset();
        engine::log::setQuiet(true);
        if (Layers::nameToLayer("Ground") < 0) Layers::setName(kGroundLayer, "Ground");
    }
    // Logging is switched back on last, so whatever the resets log is still quiet.
    void TearDown() override {
        engine::Application::resetEngineState();
        Physics::get().reset();
        engine::log::setQuiet(false);
    }

    // Layer and position are set before the caller adds a collider, so a collider starts at the
    // right place and on the right layer. The scene manager creates the object; callers hold a
    // plain pointer.
    static GameObject* Object(const std::string& name, const Vec3& pos, int layer = 0) {
        GameObject* o = SceneManager::get().createObject(name);
        o->setLayer(layer);
        o->transform().setPosition(pos);
        return o;
    }
    // The size is written after the collider was added. Tests query right after this with no step
    // or refresh(), so they rely on a new collider's first query seeing fields set this way.
    static BoxCollider* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
        auto* b = Object(name, pos, layer)->addComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    // One unit thick and centred at y = -0.5, which puts the top at y = 0: a resting box then has
    // its centre at half its height. It reaches 20 units out from the origin in x and z.
    static BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, Layers::nameToLayer("Ground")); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Physics::get().step(kFrame);
    }
    // Counts at most 16 colliders, so a test that expects more needs its own buffer. When a list
    // is passed, its old contents are replaced by the n pointers found; the unused part of the
    // buffer is left out.
    static int Overlap(const Vec3& c, float r, uint32_t mask, std::vector<Collider*>* found = nullptr) {
        Collider* buf[16] = {};
        int n = Physics::get().overlapSphere(c, r, buf, 16, mask);
        if (found) found->assign(buf, buf + n);
        return n;
    }
    static bool Near(const Vec3& a, const Vec3& b, float eps) { return Vec3::distance(a, b) <= eps; }
};

// --- queries ------------------------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapSphereSelectsByLayerMaskAndRespectsCapacity) {
    // Five props at x = -1, -0.5, 0, 0.5 and 1, and below them two others at z = 0.5 and 1: seven
    // boxes well inside the radius of 3, so the mask and the capacity alone decide the counts.
    for (int i = 0; i < 5; ++i)
        Box("Prop" + std::to_string(i), {i * 0.5f - 1.0f, 0, 0}, {0.3f, 0.3f, 0.3f}, kPropLayer);
    for (int i = 0; i < 2; ++i)
        Box("Other" + std::to_string(i), {0, 0, i * 0.5f + 0.5f}, {0.3f, 0.3f, 0.3f}, kOtherLayer);
    const uint32_t props = Layers::bitOf(kPropLayer), others = Layers::bitOf(kOtherLayer);

    Collider* buf[4] = {nullptr, nullptr, nullptr, nullptr};
    // A made-up address that is compared but not dereferenced. It sits in the fourth slot while
    // the query is told the buffer holds three.
    Collider* const sentinel = reinterpret_cast<Collider*>(0x1);
    buf[3] = sentinel;
    // Five props match and three fit, so the return value is the number written, not the number
    // that matched. Which three come back is left open; the checks ask just for the right layer
    // and no duplicates.
    EXPECT_EQ(Physics::get().overlapSphere({0, 0, 0}, 3.0f, buf, 3, props), 3);
    EXPECT_EQ(buf[3], sentinel) << "nothing is written beyond the capacity";
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(buf[i], nullptr);
        EXPECT_EQ(buf[i]->gameObject().layer(), kPropLayer);
    }
    EXPECT_NE(buf[0], buf[1]);
    EXPECT_NE(buf[1], buf[2]);
    EXPECT_NE(buf[0], buf[2]);

    EXPECT_EQ(Overlap({0, 0, 0}, 3.0f, props), 5);
    EXPECT_EQ(Overlap({0, 0, 0}, 3.0f, others), 2);
    EXPECT_EQ(Overlap({0, 0, 0}, 3.0f, props | others), 7);
    EXPECT_EQ(Overlap({0, 0, 0}, 3.0f, Layers::bitOf(0)), 0);
    // An empty mask selects nothing, and a capacity of 0 returns 0 even with matches in reach.
    EXPECT_EQ(Overlap({0, 0, 0}, 3.0f, 0), 0);
    EXPECT_EQ(Physics::get().overlapSphere({0, 0, 0}, 3.0f, buf, 0, props), 0);
}

// Guards against a query that stops at the broad phase, where bounding boxes overlap although the
// shapes do not touch.
TEST_F(PhysicsTest, OverlapSphereIsAnExactTestNotABoundingBoxOne) {
    Box("Cube", {0, 0, 0}, {1, 1, 1});
    // The sphere's bounds overlap the cube's, but the nearest corner (0.5, 0.5, 0.5) is 0.69 away.
    EXPECT_EQ(Overlap({0.9f, 0.9f, 0.9f}, 0.6f, Physics::kAllLayers), 0);
    // Edges and corners are rounded by Bullet's 4 cm collision margin: this one by 3 cm.
    EXPECT_EQ(Overlap({0.9f, 0.9f, 0.9f}, 0.75f, Physics::kAllLayers), 1);
    // Face on: the surface is at x = 0.5 exactly.
    EXPECT_EQ(Overlap({1.0f, 0, 0}, 0.49f, Physics::kAllLayers), 0);
    // From x = 1 a radius of 0.49 reaches to 0.51, just short of the face, and 0.51 reaches to
    // 0.49, just inside it. Faces are not rounded the way corners are, so a centimetre either way
    // is enough here.
    EXPECT_EQ(Overlap({1.0f, 0, 0}, 0.51f, Physics::kAllLayers), 1);
}

TEST_F(PhysicsTest, OverlapReportsTheColliderOfACompoundBodyThatWasTouched) {
    GameObject* o = Object("Bench", {0, 0.5f, 0});
    auto* left = o->addComponent<BoxCollider>();
    left->center = {-1, 0, 0};
    left->size = {0.5f, 0.5f, 0.5f};
    auto* right = o->addComponent<BoxCollider>();
    right->center = {1, 0, 0};
    right->size = {0.5f, 0.5f, 0.5f};
    // Added after the two boxes, it takes both into one body. The queries must still name the box
    // that was touched rather than the body's first one. Kinematic keeps the bench from falling,
    // should a step be added.
    auto* rb = o->addComponent<Rigidbody>();
    rb->setKinematic(true);
    std::vector<Collider*> found;
    // The right box spans x from 0.75 to 1.25, so a sphere at 1.2 touches it and is far from the
    // left one at -1.25 to -0.75.
    ASSERT_EQ(Overlap({1.2f, 0.5f, 0}, 0.2f, Physics::kAllLayers, &found), 1);
    EXPECT_EQ(found[0], right);
    EXPECT_EQ(found[0]->attachedRigidbody(), rb);
    ASSERT_EQ(Overlap({-1.2f, 0.5f, 0}, 0.2f, Physics::kAllLayers, &found), 1);
    EXPECT_EQ(found[0], left);
    EXPECT_EQ(Overlap({0, 0.5f, 0}, 0.2f, Physics::kAllLayers), 0) << "nothing between the two boxes";
    RaycastHit hit;
    ASSERT_TRUE(Physics::get().raycast({1, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, &hit));
    EXPECT_EQ(hit.collider, right);
}

// The crate spans x from 2.75 to 3.25 and its top is at y = 0.5; the cases below move the capsule
// a few centimetres to either side of those faces.
TEST_F(PhysicsTest, CheckCapsuleTouchesOnlyWhatIsOnTheMask) {
    Floor();
    Box("Crate", {3, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, kPropLayer);
    const uint32_t ground = Layers::mask("Ground"), props = Layers::bitOf(kPropLayer);
    const uint32_t notGround = Physics::kAllLayers & ~ground;
    // An upright capsule standing beside the crate, its bottom sphere 0.1 above the floor.
    EXPECT_FALSE(Physics::get().checkCapsule({3.8f, 0.4f, 0}, {3.8f, 1.6f, 0}, 0.3f, notGround));
    // At x = 3.8 the capsule reaches to 3.5 and misses the crate; at 3.5 it reaches to 3.2, which
    // is 5 cm inside. The floor stays out of both because its layer is not on the mask.
    EXPECT_TRUE(Physics::get().checkCapsule({3.5f, 0.4f, 0}, {3.5f, 1.6f, 0}, 0.3f, notGround));
    EXPECT_TRUE(Physics::get().checkCapsule({3.5f, 0.4f, 0}, {3.5f, 1.6f, 0}, 0.3f, props));
    EXPECT_FALSE(Physics::get().checkCapsule({3.5f, 0.4f, 0}, {3.5f, 1.6f, 0}, 0.3f, Layers::bitOf(kOtherLayer)));
    // Lowered into the floor: only the floor's layer sees it.
    EXPECT_TRUE(Physics::get().checkCapsule({8, 0.2f, 8}, {8, 1.4f, 8}, 0.3f, ground));
    // The bottom sphere's centre is at 0.2 with radius 0.3, so it goes down to -0.1. With the
    // ground bit gone the same capsule is free, which is how a character can be tested against
    // obstacles but not the floor it stands on.
    EXPECT_FALSE(Physics::get().checkCapsule({8, 0.2f, 8}, {8, 1.4f, 8}, 0.3f, notGround));
    // Lying down: the segment passes over the crate, the radius reaches it.
    EXPECT_TRUE(Physics::get().checkCapsule({2, 0.8f, 0}, {4, 0.8f, 0}, 0.35f, props));
    // The segment runs 0.3 above the crate's top: 0.35 reaches it, 0.25 does not.
    EXPECT_FALSE(Physics::get().checkCapsule({2, 0.8f, 0}, {4, 0.8f, 0}, 0.25f, props));
    // Both centres at one point: a sphere.
    EXPECT_TRUE(Physics::get().checkCapsule({3, 0.8f, 0}, {3, 0.8f, 0}, 0.35f, props));
}

TEST_F(PhysicsTest, RaycastHitsTheGroundLayerAndMissesWhenItIsMaskedOut) {
    BoxCollider* floor = Floor();
    Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, kPropLayer);
    const uint32_t ground = Layers::mask("Ground");
    ASSERT_NE(ground, 0u);
    RaycastHit hit;
    // The direction has length 2 on purpose. The distance must still come out as 5 in world units,
    // so the direction is normalised and the 10 is a length, not a multiple of the vector.
    ASSERT_TRUE(Physics::get().raycast({0, 5, 0}, {0, -2, 0}, 10, ground, &hit)) << "through the crate to the floor";
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // With both layers on the mask the nearest hit wins: the crate's top at y = 1 is 4 below the
    // start, the floor's is 5.
    ASSERT_TRUE(Physics::get().raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    // Called without a hit to fill in, which is allowed when just the yes or no matters.
    EXPECT_FALSE(
        Physics::get().raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers & ~ground & ~Layers::bitOf(kPropLayer)));
    EXPECT_FALSE(Physics::get().raycast({0, 5, 0}, {0, -1, 0}, 4.5f, ground)) << "too short";
    EXPECT_FALSE(Physics::get().raycast({0, 5, 0}, {0, 1, 0}, 10, ground)) << "the other way";
    // Beside the crate but still over the floor, which spans far more than 5 in x and z.
    EXPECT_TRUE(Physics::get().raycast({5, 5, 5}, {0, -1, 0}, 10, ground));
}

// The three kinds of query share the rule: triggers count by default, and the last argument set to
// false leaves them out.
TEST_F(PhysicsTest, TriggersAreFoundUnlessTheQuerySaysNot) {
    Box("Zone", {0, 0, 0}, {2, 2, 2})->isTrigger = true;
    Collider* buf[2];
    EXPECT_EQ(Physics::get().overlapSphere({0, 0, 0}, 0.5f, buf, 2, Physics::kAllLayers), 1);
    EXPECT_EQ(Physics::get().overlapSphere({0, 0, 0}, 0.5f, buf, 2, Physics::kAllLayers, false), 0);
    EXPECT_TRUE(Physics::get().checkCapsule({0, 0, 0}, {0, 1, 0}, 0.2f, Physics::kAllLayers));
    EXPECT_FALSE(Physics::get().checkCapsule({0, 0, 0}, {0, 1, 0}, 0.2f, Physics::kAllLayers, false));
    EXPECT_TRUE(Physics::get().raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers));
    // The hit pointer comes before the trigger flag, so nullptr has to be passed to reach it.
    EXPECT_FALSE(Physics::get().raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, nullptr, false));
}

// --- switching on and off, layers, placement ---------------------------------------------------

TEST_F(PhysicsTest, ASwitchedOffColliderLeavesTheQueries) {
    // Goes through the ways a collider can leave the world: disabled, its object made inactive,
    // its object destroyed. No step runs in between, so each change has to reach the queries by
    // itself.
    BoxCollider* box = Box("Crate", {0, 0, 0}, {1, 1, 1}, kPropLayer);
    const uint32_t props = Layers::bitOf(kPropLayer);
    EXPECT_EQ(Overlap({0, 0, 0}, 0.5f, props), 1);
    box->setEnabled(false);
    EXPECT_FALSE(box->isInWorld());
    EXPECT_EQ(Overlap({0, 0, 0}, 0.5f, props), 0);
    EXPECT_FALSE(Physics::get().raycast({0, 5, 0}, {0, -1, 0}, 10, props));
    box->setEnabled(true);
    EXPECT_EQ(Overlap({0, 0, 0}, 0.5f, props), 1);
    box->gameObject().setActive(false);
    EXPECT_EQ(Overlap({0, 0, 0}, 0.5f, props), 0);
    box->gameObject().setActive(true);
    EXPECT_EQ(Overlap({0, 0, 0}, 0.5f, props), 1);
    GameObject::destroy(&box->gameObject());
    // Carries out the pending destroy now, so the query after it has to find the collider gone.
    SceneManager::get().flushDestroyed();
    EXPECT_EQ(Overlap({0, 0, 0}, 0.5f, props), 0);
    Frames(2);
    // Queries would not show a body that was left behind but is out of the masks, so the count of
    // objects in the world is checked as well.
    EXPECT_EQ(Physics::get().objectCount(), 0);
}

TEST_F(PhysicsTest, ALayerChangedAtRunTimeIsSeenByTheNextQuery) {
    BoxCollider* box = Box("Crate", {0, 0, 0}, {1, 1, 1}, kPropLayer);
    const uint32_t props = Layers::bitOf(kPropLayer), others = Layers::bitOf(kOtherLayer);
    EXPECT_EQ(Overlap({0, 0, 0}, 0.5f, props), 1);
    // The layer may be part of how a body is filtered in the world, so changing it has to reach a
    // collider that is already in there, before any step.
    box->gameObject().setLayer(kOtherLayer);
    EXPECT_EQ(Overlap({0, 0, 0}, 0.5f, props), 0);
    EXPECT_EQ(Overlap({0, 0, 0}, 0.5f, others), 1);
    EXPECT_TRUE(Physics::get().raycast({0, 5, 0}, {0, -1, 0}, 10, others));
    // The second change is made after a step, to cover a body the simulation has already handled
    // once.
    Frames(1);
    box->gameObject().setLayer(kPropLayer);
    EXPECT_FALSE(Physics::get().raycast({0, 5, 0}, {0, -1, 0}, 10, others));
    EXPECT_TRUE(Physics::get().raycast({0, 5, 0}, {0, -1, 0}, 10, props));
}

// None of these moves is followed by a step; a query has to bring moved colliders up to date
// before it looks.
TEST_F(PhysicsTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    BoxCollider* box = Box("Crate", {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(Overlap({0, 0, 0}, 0.2f, Physics::kAllLayers), 1);
    box->transform().setPosition({5, 0, 0});
    EXPECT_EQ(Overlap({0, 0, 0}, 0.2f, Physics::kAllLayers), 0);
    EXPECT_EQ(Overlap({5, 0, 0}, 0.2f, Physics::kAllLayers), 1);
    // Moving a parent moves the child's collider; so does scaling it.
    GameObject* parent = Object("Parent", {0, 0, 0});
    // The parent still has no offset, turn or scale here, so the box stays at x = 5 and the later
    // moves start from a known place.
    box->transform().setParent(&parent->transform());
    parent->transform().setPosition({0, 0, 10});
    EXPECT_EQ(Overlap({5, 0, 10}, 0.2f, Physics::kAllLayers), 1);
    parent->transform().setLocalScale({3, 3, 3});
    EXPECT_EQ(Overlap({15, 0, 10}, 1.4f, Physics::kAllLayers), 1) << "at 5 * 3, half size 1.5";
    // Scaled by 3 the box's top is at y = 1.5. A sphere at 1.45 is inside it; one at 1.6 with
    // radius 0.05 goes down to 1.55 and misses.
    EXPECT_EQ(Overlap({15, 1.45f, 10}, 0.01f, Physics::kAllLayers), 1);
    EXPECT_EQ(Overlap({15, 1.6f, 10}, 0.05f, Physics::kAllLayers), 0);
    // The box is 15 from the parent along local x. Turned 90 degrees about y that offset points
    // along -z, from the parent's z = 10 to -5.
    parent->transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(Overlap({0, 0, 10 - 15}, 0.2f, Physics::kAllLayers), 1) << "x turned into -z";
}

TEST_F(PhysicsTest, EveryColliderOfAMovedObjectFollowsItAndOneSwitchedOffStopsFollowing) {
    // Three static colliders on one object: each its own body, all watching one transform.
    GameObject* o = Object("Shelf", {0, 0, 0});
    // Box at y = 0, ball at 3 and pole at 6 are far enough apart that a sphere of 0.1 touches one
    // at a time, so a count of 1 shows that this very collider followed.
    auto* box = o->addComponent<BoxCollider>();
    auto* ball = o->addComponent<SphereCollider>();
    ball->center = {0, 3, 0};
    auto* pole = o->addComponent<CapsuleCollider>();
    pole->center = {0, 6, 0};
    ASSERT_EQ(Overlap({0, 3, 0}, 0.1f, Physics::kAllLayers), 1);
    o->transform().setPosition({4, 0, 0});
    EXPECT_EQ(Overlap({4, 0, 0}, 0.1f, Physics::kAllLayers), 1);
    EXPECT_EQ(Overlap({4, 3, 0}, 0.1f, Physics::kAllLayers), 1);
    EXPECT_EQ(Overlap({4, 6, 0}, 0.1f, Physics::kAllLayers), 1);
    ball->setEnabled(false);  // the middle one of the transform's watchers goes
    o->transform().setPosition({8, 0, 0});
    EXPECT_EQ(Overlap({8, 0, 0}, 0.1f, Physics::kAllLayers), 1);
    EXPECT_EQ(Overlap({8, 3, 0}, 0.1f, Physics::kAllLayers), 0);
    EXPECT_EQ(Overlap({8, 6, 0}, 0.1f, Physics::kAllLayers), 1);
    box->setEnabled(false);
    pole->setEnabled(false);
    // Back on after it missed a move. It has to take the object's current position and follow
    // again, while the two just switched off must not turn up at the new place.
    ball->setEnabled(true);
    o->transform().setPosition({12, 0, 0});
    EXPECT_EQ(Overlap({12, 3, 0}, 0.1f, Physics::kAllLayers), 1);
    EXPECT_EQ(Overlap({12, 0, 0}, 0.1f, Physics::kAllLayers), 0);
}

TEST_F(PhysicsTest, ASceneLoadedColliderIsFoundOnTheFirstFrame) {
    engine::registerPhysicsComponents(engine::ComponentRegistry::get());
    // The second call is deliberate: registering the same components twice must leave the registry
    // working.
    engine::registerPhysicsComponents(engine::ComponentRegistry::get());
    auto& reg = engine::ComponentRegistry::get();
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody"}) {
        // A name that creates a component must also be the name the component reports for itself.
        auto c = reg.create(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->typeName(), name);
    }
    auto doc = engine::Json::parse(R"({
      "objects": [
        {"id": 1, "name": "Table", "position": [4, 0, 2], "layer": 1, "components": [
          {"type": "BoxCollider", "fields": {"center": [0, 0.4, 0], "size": [1.2, 0.8, 0.8]}}]},
        {"id": 2, "name": "Ball", "position": [-4, 1, 0], "components": [
          {"type": "SphereCollider", "fields": {"radius": 0.25, "isTrigger": true}}]},
        {"id": 3, "name": "Pole", "position": [0, 0, -4], "components": [
          {"type": "CapsuleCollider", "fields": {"radius": 0.1, "height": 3, "center": [0, 1.5, 0]}},
          {"type": "Rigidbody", "fields": {"mass": 2, "isKinematic": true, "useGravity": false}}]}
      ]})");
    // No step runs in this test. The colliders have to be in the world with the fields from the
    // scene text as soon as the scene is made.
    ASSERT_NE(SceneManager::get().instantiate(doc, nullptr, "test"), nullptr);
    std::vector<Collider*> found;
    ASSERT_EQ(Overlap({4, 0.7f, 2}, 0.2f, Layers::bitOf(1), &found), 1);
    EXPECT_EQ(found[0]->gameObject().name(), "Table");
    // The box is 0.8 high with its centre 0.4 above the object, so its top is at 0.8. The sphere
    // goes down to 0.85 and misses.
    EXPECT_EQ(Overlap({4, 0.95f, 2}, 0.1f, Layers::bitOf(1)), 0) << "the top is at 0.8";
    // The ball's top is at 1 + 0.25 = 1.25. It is a trigger, and is found because queries include
    // triggers by default.
    ASSERT_EQ(Overlap({-4, 1.2f, 0}, 0.06f, Physics::kAllLayers, &found), 1);
    EXPECT_TRUE(found[0]->isTrigger);
    // The pole is 3 high with its centre at 1.5, so it ends at y = 3. A thin capsule laid across
    // it at 2.9 touches; one at 3.1 with radius 0.05 stays above.
    EXPECT_TRUE(Physics::get().checkCapsule({0, 2.9f, -3.7f}, {0, 2.9f, -4.3f}, 0.01f, Physics::kAllLayers));
    EXPECT_FALSE(Physics::get().checkCapsule({0, 3.1f, -3.7f}, {0, 3.1f, -4.3f}, 0.05f, Physics::kAllLayers));
    auto* pole = SceneManager::get().findByName("Pole")->getComponent<Rigidbody>();
    EXPECT_EQ(pole->mass, 2.0f);
    EXPECT_TRUE(pole->isKinematic);
    EXPECT_FALSE(pole->useGravity);
}

// Three ways to change a shape: the setter shows in the next query, a plain field write at the
// next fixed step, and a field write with refresh() at once.
TEST_F(PhysicsTest, CapsuleRadiusHeightAndCentreTakeEffectAtRunTime) {
    GameObject* o = Object("Snake", {0, 0, 0});
    auto* cap = o->addComponent<CapsuleCollider>();
    cap->center = {0, 1, 0};
    EXPECT_EQ(Overlap({0.7f, 1, 0}, 0.1f, Physics::kAllLayers), 0);
    // The sphere at x = 0.7 reaches in to 0.6: outside the starting radius of 0.5, inside the new
    // one of 0.7.
    cap->setRadius(0.7f);
    EXPECT_EQ(Overlap({0.7f, 1, 0}, 0.1f, Physics::kAllLayers), 1);
    EXPECT_EQ(Overlap({0, 2.3f, 0}, 0.1f, Physics::kAllLayers), 0) << "height 2 from y = 0 to 2";
    cap->height = 2.8f;  // a plain field write shows from the next fixed step
    Physics::get().step(Physics::kFixedStep);
    // Height 2.8 about y = 1 puts the top at 2.4, and the sphere reaches down to 2.2. Before the
    // change the top was at 2.
    EXPECT_EQ(Overlap({0, 2.3f, 0}, 0.1f, Physics::kAllLayers), 1);
    cap->center = {0, 5, 0};
    cap->refresh();
    EXPECT_EQ(Overlap({0, 2.3f, 0}, 0.1f, Physics::kAllLayers), 0);
    EXPECT_EQ(Overlap({0, 6.3f, 0}, 0.1f, Physics::kAllLayers), 1);
    Vec3 mn, mx;
    // Height 2.8 about y = 5 gives 3.6 to 6.4, caps included, and the radius gives 0.7 in x.
    ASSERT_TRUE(cap->worldBounds(mn, mx));
    EXPECT_NEAR(mn.y, 3.6f, 1e-3f);
    EXPECT_NEAR(mx.y, 6.4f, 1e-3f);
    EXPECT_NEAR(mx.x, 0.7f, 1e-3f);
}

// A sphere and a capsule cannot be stretched unevenly, so one scale has to be picked for a radius.
// The sphere takes the largest axis; the capsule takes the larger of x and z for its radius and y
// for its height.
TEST_F(PhysicsTest, ShapesFollowTheObjectsScale) {
    GameObject* o = Object("Big", {0, 0, 0});
    o->transform().setLocalScale({2, 4, 2});
    o->addComponent<SphereCollider>();  // radius 0.5 * 4
    // Radius 0.5 * 4 = 2, so the surface is at y = 2, between the two spheres asked for.
    EXPECT_EQ(Overlap({0, 1.95f, 0}, 0.01f, Physics::kAllLayers), 1);
    EXPECT_EQ(Overlap({0, 2.1f, 0}, 0.05f, Physics::kAllLayers), 0);
    GameObject* c = Object("Capsule", {10, 0, 0});
    c->transform().setLocalScale({2, 3, 1});
    c->addComponent<CapsuleCollider>();  // radius 0.5 * 2, height 2 * 3
    EXPECT_EQ(Overlap({10, 2.95f, 0}, 0.01f, Physics::kAllLayers), 1);
    EXPECT_EQ(Overlap({10, 3.1f, 0}, 0.05f, Physics::kAllLayers), 0);
    // The larger of x = 2 and z = 1 gives radius 1, so the side is at x = 11: 10.95 touches and
    // 11.1 with radius 0.05 does not.
    EXPECT_EQ(Overlap({10.95f, 0, 0}, 0.01f, Physics::kAllLayers), 1);
    EXPECT_EQ(Overlap({11.1f, 0, 0}, 0.05f, Physics::kAllLayers), 0);
}

TEST_F(PhysicsTest, MeshColliderWrapsTheMeshesOfItsObjectInOneHullOrOnePerMesh) {
    // A small table: a top and one leg under its -x end, as child meshes of a turned piece.
    GameObject* piece = Object("Table", {5, 0, 0}, 1);
    // The turn makes sure that the hull is built in the piece's own space and then placed with it,
    // rather than lined up with the world axes.
    piece->transform().setLocalEulerAngles({0, 90, 0});
    GameObject* top = SceneManager::get().createObject("Top", &piece->transform());
    top->transform().setLocalPosition({0, 0.75f, 0});
    top->addComponent<engine::MeshFilter>()->size = {1.2f, 0.1f, 0.8f};
    GameObject* leg = SceneManager::get().createObject("Leg", &piece->transform());
    leg->transform().setLocalPosition({-0.55f, 0.35f, 0});
    leg->addComponent<engine::MeshFilter>()->size = {0.1f, 0.7f, 0.1f};
    auto* mc = piece->addComponent<MeshCollider>();
    const uint32_t furniture = Layers::bitOf(1);
    // Turned 90 degrees about y: local +x is world -z, local +z is world +x.
    EXPECT_EQ(Overlap({5, 0.75f, -0.55f}, 0.02f, furniture), 1) << "the top";
    // The leg sits at local x = -0.55, which the turn puts at world z = +0.55.
    EXPECT_EQ(Overlap({5, 0.2f, 0.55f}, 0.02f, furniture), 1) << "the leg";
    EXPECT_EQ(Overlap({5, 0.5f, 0.3f}, 0.02f, furniture), 1) << "between leg and top, inside the hull";
    EXPECT_EQ(Overlap({5, 0.9f, 0}, 0.02f, furniture), 0) << "above the top";
    EXPECT_EQ(Overlap({5.5f, 0.75f, 0}, 0.02f, furniture), 0) << "beside it";
    // The hull's underside slants from the foot of the leg at y = 0 up to the far edge of the top
    // at 0.7. At this end it is about 0.64 high, so a point at 0.2 is below it.
    EXPECT_EQ(Overlap({5, 0.2f, -0.5f}, 0.02f, furniture), 0) << "under the free end";
    mc->convex = false;
    // Rebuilds the shape at once; without it the new setting would need a step to show, as a plain
    // field write does.
    mc->refresh();
    EXPECT_EQ(Overlap({5, 0.5f, 0.3f}, 0.02f, furniture), 0) << "one hull per mesh leaves the gap";
    EXPECT_EQ(Overlap({5, 0.75f, -0.55f}, 0.02f, furniture), 1);
    EXPECT_EQ(Overlap({5, 0.2f, 0.55f}, 0.02f, furniture), 1);
}

// --- the simulation -----------------------------------------------------------------------------

TEST_F(PhysicsTest, FixedStepsOfASixtiethAtMostFourAFrame) {
    auto& p = Physics::get();
    p.step(kFrame);
    EXPECT_EQ(p.fixedStepCount(), 1u);
    // Half a frame is saved up and runs nothing; the second half completes a step. Time is carried
    // over between calls, not rounded per call.
    p.step(kFrame / 2);
    EXPECT_EQ(p.fixedStepCount(), 1u);
    p.step(kFrame / 2);
    EXPECT_EQ(p.fixedStepCount(), 2u);
    p.step(0.5f);  // 30 steps due: 4 run, the rest is dropped
    EXPECT_EQ(p.fixedStepCount(), 6u);
    p.step(0);
    EXPECT_EQ(p.fixedStepCount(), 6u);
    // 600 more frames on a count of 6 give 606. If the 26 steps left over from the half second
    // were still owed, or rounding lost a step now and then, the number would differ.
    for (int i = 0; i < 600; ++i) p.step(static_cast<float>(1.0 / 60.0));
    EXPECT_EQ(p.fixedStepCount(), 606u) << "60 Hz frames give one step each, with no drift";
    p.reset();
    EXPECT_EQ(p.fixedStepCount(), 0u);
}

TEST_F(PhysicsTest, ADynamicBoxFallsOntoTheFloorAndItsTransformFollows) {
    Floor();
    BoxCollider* box = Box("Crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    auto* rb = box->gameObject().addComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Frames(10);
    float y = box->transform().position().y;
    EXPECT_LT(y, 2.0f);
    EXPECT_LT(rb->velocity().y, -1.0f);
    Frames(120);
    // Half its height of 0.5 above the floor, after two seconds to fall and settle.
    EXPECT_NEAR(box->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(rb->velocity().length(), 0.0f, 0.05f);
    EXPECT_EQ(Overlap({0, 0.25f, 0}, 0.1f, Physics::kAllLayers & ~Layers::mask("Ground")), 1);
    EXPECT_EQ(Overlap({0, 2, 0}, 0.3f, Physics::kAllLayers), 0);
}

// A body the step moved has its pose read back; the queries after it still see what code does
// to its transform next (scaled, then moved), and a body no one moved stays where it was.
TEST_F(PhysicsTest, QueriesAfterAStepSeeABodyScaledOrMovedByCode) {
    Floor();
    BoxCollider* box = Box("Crate", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    box->gameObject().addComponent<Rigidbody>();
    BoxCollider* still = Box("Still", {6, 2, 0}, {1, 1, 1});
    Frames(5);
    const Vec3 at = box->transform().position();
    ASSERT_LT(at.y, 3.0f);
    EXPECT_EQ(Overlap(at + Vec3{0.9f, 0, 0}, 0.05f, Physics::kAllLayers), 0);
    // The scale has to rebuild the shape of a body the simulation is moving. The sphere starts
    // 0.85 from the centre, outside the old half size of 0.25 and inside the new one of 1.
    box->transform().setLocalScale({4, 4, 4});
    EXPECT_EQ(Overlap(at + Vec3{0.9f, 0, 0}, 0.05f, Physics::kAllLayers), 1) << "half size 0.25 * 4";
    box->transform().setPosition(at + Vec3{0, 0, 3});
    EXPECT_EQ(Overlap(at + Vec3{0.9f, 0, 3}, 0.05f, Physics::kAllLayers), 1);
    EXPECT_EQ(Overlap(at + Vec3{0.9f, 0, 0}, 0.05f, Physics::kAllLayers), 0);
    EXPECT_EQ(Overlap({6, 2, 0}, 0.2f, Physics::kAllLayers), 1);
    // A collider without a Rigidbody, unmoved until now: it has to be where it was before this
    // line and gone from there after it, with no step in between.
    still->transform().setPosition({6, 2, 4});
    EXPECT_EQ(Overlap({6, 2, 0}, 0.2f, Physics::kAllLayers), 0);
}

TEST_F(PhysicsTest, AddForcePushesABoxForOneStepAndItTipsOver) {
    Floor();
    // A tall box standing on the floor; a push at its centre slides it, friction tips it.
    BoxCollider* box = Box("Wardrobe", {0, 0.8f, 0}, {0.4f, 1.6f, 0.4f});
    auto* rb = box->gameObject().addComponent<Rigidbody>();
    rb->setMass(10);
    Frames(30);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-3f);
    rb->addForce({6000, 0, 0});  // 100 N s over the next step: 10 m/s for 10 kg
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-3f) << "the force acts in the next step";
    Frames(1);
    // 0.5 is left for what friction and the step itself take away from the 10.
    EXPECT_NEAR(rb->velocity().x, 10.0f, 0.5f);
    Frames(1);
    // The force is used up by one step. Were it kept, the speed would go up by about another 10
    // instead of dropping.
    EXPECT_LT(rb->velocity().x, 10.0f) << "only once";
    Frames(180);
    Vec3 pos = box->transform().position();
    EXPECT_GT(pos.x, 1.0f);
    Vec3 up = box->transform().up();
    EXPECT_LT(std::fabs(up.y), 0.3f) << "lying on its side, up = " << up.x << " " << up.y << " " << up.z;
    // Lying down, the box's centre is half its 0.4 width above the floor; standing it would be at
    // 0.8.
    EXPECT_NEAR(pos.y, 0.2f, 0.05f);
    std::vector<Collider*> found;
    EXPECT_EQ(Overlap(pos, 0.1f, Physics::kAllLayers & ~Layers::mask("Ground"), &found), 1);
}

TEST_F(PhysicsTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Floor();
    BoxCollider* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    auto* krb = pusher->gameObject().addComponent<Rigidbody>();
    krb->setKinematic(true);
    BoxCollider* crate = Box("Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    crate->gameObject().addComponent<Rigidbody>();
    Frames(10);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-6f) << "no gravity for a kinematic body";
    // The pusher's front face is now at x = -0.5, still short of the crate's near side at -0.25,
    // so the pushing begins inside the loop.
    pusher->transform().setPosition({-1, 0.5f, 0});
    EXPECT_EQ(Overlap({-1, 0.5f, 0}, 0.1f, Physics::kAllLayers & ~Layers::mask("Ground")), 1) << "seen at once";
    for (int i = 0; i < 60; ++i) {
        pusher->transform().setPosition({-1.0f + i * 0.04f, 0.5f, 0});
        Frames(1);
        // The code owns a kinematic body's transform: the step reads the pose and must not write
        // one back.
        EXPECT_NEAR(pusher->transform().position().x, -1.0f + i * 0.04f, 1e-6f);
    }
    // The speed is worked out from how far the transform moved: 0.04 a step at 60 steps a second
    // is 2.4.
    EXPECT_NEAR(krb->velocity().x, 0.04f * 60, 0.1f);
    // The pusher stops at x = 1.36. With its half size of 0.5 and the crate's 0.25 a pushed crate
    // is near 2.1, so 1.3 is a loose bound that an unpushed crate at 0 fails.
    EXPECT_GT(crate->transform().position().x, 1.3f) << "pushed ahead of the pusher";
}

TEST_F(PhysicsTest, CodeMovingADynamicBodyTeleportsIt) {
    BoxCollider* box = Box("Crate", {0, 10, 0}, {0.5f, 0.5f, 0.5f});
    auto* rb = box->gameObject().addComponent<Rigidbody>();
    Frames(30);
    float vy = rb->velocity().y;
    EXPECT_LT(vy, -4.0f);
    box->transform().setPosition({5, 20, 0});
    Frames(1);
    EXPECT_NEAR(box->transform().position().x, 5.0f, 1e-4f);
    // One step from y = 20 at the old speed: at about -4.9 that is roughly 8 cm lower. The
    // read-back after the step must not undo the move, and the move must not stop the fall.
    EXPECT_NEAR(box->transform().position().y, 20.0f + vy / 60, 0.05f) << "from the new place, at its speed";
}

TEST_F(PhysicsTest, ARigidbodyTakesTheObjectsCollidersAndGivesThemBack) {
    Floor();
    BoxCollider* box = Box("Crate", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Frames(30);
    // Compared exactly, because a static collider's transform is not written by the step at all.
    EXPECT_EQ(box->transform().position().y, 1.0f) << "static";
    auto* rb = box->gameObject().addComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Frames(60);
    EXPECT_NEAR(box->transform().position().y, 0.25f, 0.02f);
    // Switching the body off hands the box back as a static collider. It has to stay in the world,
    // not leave along with the body that held it.
    rb->setEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(box->isInWorld());
    box->transform().setPosition({0, 1, 0});
    Frames(30);
    EXPECT_EQ(box->transform().position().y, 1.0f) << "static again";
    EXPECT_EQ(Overlap({0, 1, 0}, 0.1f, Physics::kAllLayers & ~Layers::mask("Ground")), 1);
}

TEST_F(PhysicsTest, ABodyWithoutCollidersCollidesWithNothing) {
    Floor();
    GameObject* o = Object("Ghost", {0, 1, 0});
    auto* rb = o->addComponent<Rigidbody>();
    Frames(60);
    // A second of free fall covers about 4.9, well past the floor's underside at y = -1.
    EXPECT_LT(o->transform().position().y, -2.0f) << "falls through the floor";
    EXPECT_LT(rb->velocity().y, -9.0f);
    EXPECT_EQ(Overlap(o->transform().position(), 0.5f, Physics::kAllLayers), 0);
}

TEST_F(PhysicsTest, CompoundBodiesTurnAboutTheirCentreOfMass) {
    // Pivot at the bottom, box above it: dropped askew it must land on its side like a box.
    GameObject* o = Object("Crate", {0, 3, 0});
    // Turned 80 degrees, the body is almost on its side and meets the floor edge first, so it has
    // to turn while it settles.
    o->transform().setLocalEulerAngles({0, 0, 80});
    auto* b = o->addComponent<BoxCollider>();
    b->center = {0, 0.5f, 0};
    o->addComponent<Rigidbody>();
    Floor();
    Frames(240);
    // The object's position is the pivot at the bottom of the box, not its centre. The centre is
    // found by turning the local offset with the object, and it rests at 0.5 whichever face is
    // down.
    Vec3 c = o->transform().position() + o->transform().rotation().rotate({0, 0.5f, 0});
    EXPECT_NEAR(c.y, 0.5f, 0.03f) << "the box's centre rests half its size above the floor";
}

// --- triggers -----------------------------------------------------------------------------------

class TriggerTest : public PhysicsTest {
protected:
    // Sets up a listening trigger on top of the base fixture, spanning x and z from -1 to 1 and y
    // from 0 to 2. The base SetUp has to run first, since it resets the engine.
    void SetUp() override {
        PhysicsTest::SetUp();
        BoxCollider* zone = Box("Zone", {0, 1, 0}, {2, 2, 2});
        zone->isTrigger = true;
        zoneCounter = zone->gameObject().addComponent<TriggerCounter>();
        this->zone = zone;
    }
    // Starts at x = -4, outside the zone, with its feet at y = 0. Without a Rigidbody it is a
    // plain collider moved by code. walkerCounter is pointed at the newest walker, so a second
    // call loses the link to the first.
    GameObject* Walker(bool kinematic) {
        GameObject* w = Object("Walker", {-4, 0.9f, 0});
        auto* cap = w->addComponent<CapsuleCollider>();
        cap->radius = 0.3f;
        cap->height = 1.8f;
        if (kinematic) w->addComponent<Rigidbody>()->setKinematic(true);
        walkerCounter = w->addComponent<TriggerCounter>();
        return w;
    }
    /// Walks the walker along x in 5 cm steps, one frame each; returns the x of the first
    /// enter and of the first exit the zone saw.
    void Walk(GameObject* w, float toX, float* enteredAt, float* leftAt) {
        // The two outputs must start above 100, which stands for "not seen yet"; the first event
        // replaces the value and later ones leave it. Either pointer may be null.
        for (float x = w->transform().position().x; x <= toX; x += 0.05f) {
            w->transform().setPosition({x, 0.9f, 0});
            int e = zoneCounter->enters, x0 = zoneCounter->exits;
            Frames(1);
            if (enteredAt && zoneCounter->enters > e && *enteredAt > 100) *enteredAt = x;
            if (leftAt && zoneCounter->exits > x0 && *leftAt > 100) *leftAt = x;
        }
    }
    // The objects in the scene own these. They are good until the zone or the walker is destroyed
    // or the engine is reset.
    BoxCollider* zone = nullptr;
    TriggerCounter* zoneCounter = nullptr;
    TriggerCounter* walkerCounter = nullptr;
};

TEST_F(TriggerTest, WalkingThroughATriggerEntersOnceThenExitsOnceOnBothObjects) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic walker" : "plain collider walker");
        zoneCounter->enters = zoneCounter->exits = 0;
        // The zone and its counter serve both rounds, so they are cleared. The walker and its
        // counter are made anew.
        zoneCounter->calls.clear();
        GameObject* w = Walker(kinematic);
        float entered = 1000, left = 1000;
        Walk(w, 4, &entered, &left);
        EXPECT_EQ(zoneCounter->enters, 1);
        EXPECT_EQ(zoneCounter->exits, 1);
        EXPECT_EQ(walkerCounter->enters, 1);
        EXPECT_EQ(walkerCounter->exits, 1);
        EXPECT_EQ(zoneCounter->calls, (std::vector<std::string>{"enter Walker", "exit Walker"}));
        EXPECT_EQ(walkerCounter->calls, (std::vector<std::string>{"enter Zone", "exit Zone"}));
        // The zone spans x in [-1, 1], the walker's radius is 0.3.
        EXPECT_NEAR(entered, -1.3f, 0.06f);
        // An exit may be reported a little later than the shapes part, so it is allowed three
        // walking steps of 5 cm where the enter gets about one.
        EXPECT_NEAR(left, 1.3f, 0.15f);
        EXPECT_EQ(w->transform().position().y, 0.9f) << "a trigger pushes nothing";
        // Takes the walker away before the next round makes another one of the same name.
        GameObject::destroy(w);
        SceneManager::get().flushDestroyed();
    }
}

// Trigger contacts are worked out only where a component on either object has a trigger call:
// a trigger no one listens to costs nothing, and one listener on either side is enough.
TEST_F(PhysicsTest, TriggerContactsReachAListenerOnEitherSideOnly) {
    BoxCollider* zone = Box("Zone", {0, 1, 0}, {2, 2, 2});
    zone->isTrigger = true;
    GameObject* walker = Object("Walker", {-4, 0.9f, 0});
    walker->addComponent<CapsuleCollider>()->radius = 0.3f;
    GameObject* bystander = Object("Bystander", {0, 0.9f, 0});  // inside the zone, no listener
    bystander->addComponent<SphereCollider>()->radius = 0.3f;
    // The listener is on the moving side, so its component alone must make the zone's contacts
    // with the walker count.
    auto* counter = walker->addComponent<TriggerCounter>();  // the zone itself does not listen
    for (float x = -4; x <= 4; x += 0.05f) {
        walker->transform().setPosition({x, 0.9f, 0});
        Frames(1);
    }
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"enter Zone", "exit Zone"}));
    // A listener that comes while the two overlap hears of it at the next step.
    auto* late = bystander->addComponent<TriggerCounter>();
    Frames(1);
    // The bystander has been in the zone from the start, so no movement brings this enter: the new
    // listener itself has to make the pair be looked at again.
    EXPECT_EQ(late->calls, (std::vector<std::string>{"enter Zone"}));
}

TEST_F(TriggerTest, SwitchingEitherSideOffOrDestroyingItExits) {
    GameObject* w = Walker(false);
    w->transform().setPosition({0, 0.9f, 0});
    Frames(1);
    ASSERT_EQ(zoneCounter->enters, 1);
    auto* cap = w->getComponent<CapsuleCollider>();
    // The exit is sent from inside this call; no frame runs before the checks. With the collider
    // gone from the world there would be no later contact to end.
    cap->setEnabled(false);
    EXPECT_EQ(zoneCounter->exits, 1) << "at once";
    EXPECT_EQ(walkerCounter->exits, 1) << "the walker's other components hear it too";
    Frames(3);
    EXPECT_EQ(zoneCounter->enters, 1);
    cap->setEnabled(true);
    Frames(1);
    EXPECT_EQ(zoneCounter->enters, 2);
    zone->gameObject().setActive(false);
    EXPECT_EQ(walkerCounter->exits, 2) << "the zone switched off";
    // The zone's counter sits on the object that was switched off. It misses this exit but hears
    // the next enter, which is why its enters and exits differ by two further down.
    EXPECT_EQ(zoneCounter->exits, 1) << "an inactive object hears nothing";
    zone->gameObject().setActive(true);
    Frames(1);
    EXPECT_EQ(walkerCounter->enters, 3);
    EXPECT_EQ(zoneCounter->enters, 3);
    GameObject::destroy(w);
    SceneManager::get().flushDestroyed();
    // The walker's destruction ends the contact for the zone, again without a frame.
    EXPECT_EQ(zoneCounter->exits, 2);
    EXPECT_EQ(zoneCounter->calls.back(), "exit Walker");
    Frames(5);
    EXPECT_EQ(zoneCounter->enters, 3);
    EXPECT_EQ(zoneCounter->exits, 2);
}

TEST_F(TriggerTest, ATriggerFollowsItsTransformAndFallingBodiesPassThrough) {
    Floor();
    BoxCollider* ball = Box("Ball", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
    ball->gameObject().addComponent<Rigidbody>();
    auto* counter = ball->gameObject().addComponent<TriggerCounter>();
    // At x = 5 it is clear of the zone, which ends at 1. Both boxes fall from the same height, so
    // their heights must agree exactly as long as the trigger adds no push.
    BoxCollider* free = Box("Free", {5, 5, 0}, {0.2f, 0.2f, 0.2f});  // the same fall, no zone
    free->gameObject().addComponent<Rigidbody>();
    Frames(55);  // 0.92 s of free fall: inside the zone (y from 0 to 2)
    EXPECT_EQ(counter->enters, 1);
    EXPECT_LT(ball->transform().position().y, 1.5f);
    EXPECT_EQ(ball->transform().position().y, free->transform().position().y) << "the zone does not slow it";
    Frames(60);
    EXPECT_NEAR(ball->transform().position().y, 0.1f, 0.01f) << "resting on the floor, in the zone";
    EXPECT_EQ(counter->exits, 0);
    // Moving the zone away from the resting ball ends the contact.
    zone->transform().setPosition({10, 1, 0});
    Frames(2);
    EXPECT_EQ(counter->exits, 1);
    EXPECT_EQ(zoneCounter->exits, 1);
    // The floor's top meets the zone's underside at y = 0, yet the ball alone appears in the list.
    EXPECT_EQ(zoneCounter->calls, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}

TEST_F(TriggerTest, ACapsuleTurnedIntoATriggerAtRunTime) {
    GameObject* w = Walker(true);
    auto* cap = w->getComponent<CapsuleCollider>();
    w->transform().setPosition({0, 0.9f, 0});
    Frames(1);
    EXPECT_EQ(zoneCounter->enters, 1);
    cap->isTrigger = true;  // as the snake does in its awake
    // Turning the collider into a trigger ends its old contact at once and the next step begins a
    // new one, so the zone sees an exit and a second enter although nothing moved.
    cap->refresh();
    EXPECT_EQ(zoneCounter->exits, 1);
    Frames(1);
    EXPECT_EQ(zoneCounter->enters, 2) << "trigger against trigger";
    // The remade collider must still belong to the walker's kinematic body.
    EXPECT_EQ(cap->attachedRigidbody(), w->getComponent<Rigidbody>());
}

/// Throws from its trigger calls.
class Thrower : public engine::Component {
public:
    void onTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(TriggerTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    // The thrower stands between two counters on the zone, so the checks cover a component called
    // before the throw, one after it and one on the other object.
    zone->gameObject().addComponent<Thrower>();
    zone->gameObject().addComponent<TriggerCounter>();
    GameObject* w = Walker(false);
    w->transform().setPosition({0, 0.9f, 0});
    Frames(1);
    EXPECT_EQ(zoneCounter->enters, 1);
    EXPECT_EQ(zone->gameObject().components().back()->isActiveAndEnabled(), true);
    // The cast is unchecked: the counter has to stay the last component added to the zone.
    EXPECT_EQ(static_cast<TriggerCounter*>(zone->gameObject().components().back().get())->enters, 1);
    EXPECT_EQ(walkerCounter->enters, 1);
}

/// Resets the whole engine from a trigger call, as a test or a crash handler might.
class Resetter : public engine::Component {
public:
    // Static, so the count can be read after the reset has taken the component away.
    static inline int calls = 0;
    void onTriggerEnter(Collider&) override {
        // Counted before the reset. Nothing of the object may be touched after the next call,
        // which clears the scene this component belongs to.
        ++calls;
        engine::Application::resetEngineState();
    }
};

TEST_F(TriggerTest, ACallbackMayResetEverything) {
    Resetter::calls = 0;
    zone->gameObject().addComponent<Resetter>();
    GameObject* w = Walker(true);
    // This box is in the zone in the same step as the walker, so two enters are due. After the
    // first has reset the engine the second must not be delivered, hence the count of 1.
    Box("Second", {0.5f, 1, 0}, {0.2f, 0.2f, 0.2f})->gameObject().addComponent<Rigidbody>();
    w->transform().setPosition({0, 0.9f, 0});
    Frames(1);
    EXPECT_EQ(Resetter::calls, 1);
    EXPECT_EQ(Physics::get().objectCount(), 0);
    EXPECT_EQ(SceneManager::get().findByName("Walker"), nullptr);
    // Steps over the emptied world, to show that no contact from before the reset is still being
    // followed. From here on the fixture's zone pointers are stale, so the test makes its own
    // zone.
    Frames(3);
    // Again, with a plain collider walking in, then with the walker hearing it.
    BoxCollider* z = Box("Zone", {0, 1, 0}, {2, 2, 2});
    z->isTrigger = true;
    z->gameObject().addComponent<Resetter>();
    w = Walker(false);
    w->transform().setPosition({0, 0.9f, 0});
    Frames(1);
    EXPECT_EQ(Resetter::calls, 2);
    // Third round with the parts swapped: the walker holds the resetter, and the zone is a
    // kinematic body made after it.
    GameObject* w2 = Walker(true);
    z = Box("Zone", {0, 1, 0}, {2, 2, 2});
    auto* rb = z->gameObject().addComponent<Rigidbody>();
    rb->setKinematic(true);
    z->isTrigger = true;
    w2->addComponent<Resetter>();
    w2->transform().setPosition({0, 0.9f, 0});
    Frames(1);
    EXPECT_EQ(Resetter::calls, 3);
}

TEST_F(TriggerTest, TheColliderOfACompoundBodyThatTouchedIsReported) {
    GameObject* o = Object("Bench", {2.2f, 1, 0});
    auto* left = o->addComponent<BoxCollider>();
    left->center = {-1, 0, 0};
    left->size = {0.5f, 0.5f, 0.5f};
    auto* right = o->addComponent<BoxCollider>();
    right->center = {1, 0, 0};
    right->size = {0.5f, 0.5f, 0.5f};
    o->addComponent<Rigidbody>()->setKinematic(true);
    // The bench's boxes are centred at x = 1.2 and 3.2. The left one begins at 0.95, 5 cm inside
    // the zone's edge at 1; the right one is well away.
    Frames(2);
    ASSERT_EQ(zoneCounter->enters, 1) << "the left box reaches into the zone";
    EXPECT_EQ(zoneCounter->entered[0], left);
    o->transform().setPosition({-2.2f, 1, 0});
    Frames(2);
    ASSERT_EQ(zoneCounter->enters, 2);
    // On the other side the right box, centred at -1.2, reaches in and the left one is out.
    // Contacts are kept per collider: the left one's ends and the right one's begins, although
    // both belong to the same body.
    EXPECT_EQ(zoneCounter->exits, 1);
    EXPECT_EQ(zoneCounter->entered[1], right);
}

}  // namespace
