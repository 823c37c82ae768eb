// Agents on the navigation mesh: destinations, stopping, joystick velocity, teleports,
// rebuilds under walking agents, and repeatable motion in synchronous mode.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/NavFixture.h"

namespace {
using engine::GameObject;
using engine::NavBuildInput;
using engine::NavMeshAgent;
using engine::NavSourceBox;
using engine::NavWorld;
using engine::Quat;
using engine::Vec3;

using navtest::Box;

// Every step uses this fixed length, so frame counts turn into seconds: 60 steps are one second of
// movement, whatever the real time spent.
constexpr float kDt = 1.0f / 60.0f;

// `half` is half the side, so the default is a floor 12 m square, reaching from -6 to 6 on x and
// z.
NavBuildInput Floor(float half = 6.0f) { return navtest::Floor(half); }

// Distance on the ground plane. Height is left out because the mesh sets it and may differ
// slightly from the y a test asked for.
float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Shared steps for the agent tests. They advance the navigation world directly and do not run
// whole application frames, so movement seen in a test comes from nav().update or from the test
// itself.
class NavAgentTest : public NavFixture {
protected:
    NavMeshAgent* Spawn(const std::string& name, Vec3 at) {
        GameObject* o = engine::SceneManager::get().createObject(name);
        // The position is set before the component is added, so the agent joins the mesh at its
        // starting place and not at the origin.
        o->transform().setPosition(at);
        return o->addComponent<NavMeshAgent>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) nav().update(kDt);
    }
    /// Steps until `done` or `seconds` pass; returns the seconds taken (or -1).
    template <class F>
    float StepUntil(F done, float seconds) {
        // The condition is tested before each step, so one that already holds returns 0. Callers
        // ask for more than 0, which fails on the -1 of a timeout and also when the agent had
        // nothing left to walk.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return i * kDt;
            Step();
        }
        return done() ? seconds : -1.0f;
    }
};

TEST_F(NavAgentTest, ReachesItsDestination) {
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavMeshAgent* a = Spawn("walker", {-3, 0, -3});
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0);

    ASSERT_TRUE(a->setDestination({3, 0, 3}));
    // Setting a destination only files the request; the path is planned in the next update, after
    // which pathPending and hasPath change places.
    EXPECT_TRUE(a->pathPending());
    EXPECT_NEAR(a->destination().x, 3, 1e-3);
    Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    const float d0 = a->remainingDistance();
    // The straight line from (-3, -3) to (3, 3) is the root of 36 + 36, about 8.49 m, with some
    // room for the mesh's rounding.
    EXPECT_NEAR(d0, std::sqrt(72.0f), 0.15);

    const float t = StepUntil([&] { return !a->hasPath(); }, 6.0f);
    ASSERT_GT(t, 0) << "never arrived; " << a->remainingDistance() << " m left";
    // Top speed all the way is the lower limit. The extra second allowed below is for speeding up
    // and braking.
    EXPECT_GT(t, d0 / a->speed);
    EXPECT_LT(t, d0 / a->speed + 1.0f);
    EXPECT_EQ(a->remainingDistance(), 0);
    EXPECT_FALSE(a->pathPending());
    Step(30);
    const Vec3 p = a->transform().position();
    EXPECT_LT(Flat(p, {3, 0, 3}), 0.05f);
    EXPECT_NEAR(p.y, 0, 0.06) << "the height comes from the mesh";
    EXPECT_LT(a->velocity().length(), 0.01f);
}

TEST_F(NavAgentTest, StoppedAgentKeepsItsPathButStandsStill) {
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavMeshAgent* a = Spawn("walker", {-4, 0, 0});
    a->setDestination({4, 0, 0});
    Step(30);
    EXPECT_GT(a->velocity().length(), 3.0f);
    a->setStopped(true);
    EXPECT_TRUE(a->isStopped());
    // Read before any step: stopping clears the velocity at once, not in the next update.
    EXPECT_EQ(a->velocity().length(), 0);
    // One step lets the stop take effect before the resting position is noted; the 60 frames after
    // it must not move the agent from there.
    Step();
    const Vec3 held = a->transform().position();
    const float left = a->remainingDistance();
    Step(60);
    EXPECT_LT(Flat(a->transform().position(), held), 1e-3f);
    EXPECT_LT(a->velocity().length(), 1e-3f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), left, 1e-3);

    // Stopped before its path is known: the path is found, the agent still waits.
    a->setDestination({4, 0, 3});
    Step(10);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(Flat(a->transform().position(), held), 1e-3f);

    a->setStopped(false);
    Step(20);  // from a standstill at 8 m/s^2: 0.44 m
    EXPECT_GT(Flat(a->transform().position(), held), 0.3f);
    // Resuming must go to the destination given while the agent stood still, z = 3, and not to the
    // first one.
    EXPECT_GT(StepUntil([&] { return !a->hasPath(); }, 4.0f), 0);
    EXPECT_LT(Flat(a->transform().position(), {4, 0, 3}), 0.05f);
}

TEST_F(NavAgentTest, StoppingDistanceAndSpeed) {
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavMeshAgent* a = Spawn("walker", {-4, 0, 0});
    a->stoppingDistance = 1.0f;
    a->setSpeed(2.0f);
    a->setDestination({4, 0, 0});
    Step(60);
    EXPECT_NEAR(a->velocity().length(), 2.0f, 0.05);
    ASSERT_GT(StepUntil([&] { return !a->hasPath(); }, 6.0f), 0);
    // With a stopping distance of 1 m, a destination at x = 4 should leave the agent near x = 3;
    // 0.2 m either way is accepted.
    EXPECT_LT(a->transform().position().x, 3.2f);
    EXPECT_GT(a->transform().position().x, 2.8f);
}

TEST_F(NavAgentTest, WithoutAutoBrakingItArrivesAtSpeed) {
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavMeshAgent* braking = Spawn("braking", {-4, 0, -2});
    NavMeshAgent* coasting = Spawn("coasting", {-4, 0, 2});
    coasting->autoBraking = false;
    braking->setDestination({3, 0, -2});
    coasting->setDestination({3, 0, 2});
    float brakingArrival = -1, coastingArrival = -1;
    for (int i = 0; i < 300 && (brakingArrival < 0 || coastingArrival < 0); ++i) {
        // Speeds are taken before the step, because by the time hasPath has turned false the
        // arrival may already have changed them. The loop gives both agents 300 frames, which is 5
        // s.
        const float vb = braking->velocity().length(), vc = coasting->velocity().length();
        Step();
        if (brakingArrival < 0 && !braking->hasPath()) brakingArrival = vb;
        if (coastingArrival < 0 && !coasting->hasPath()) coastingArrival = vc;
    }
    ASSERT_GE(brakingArrival, 0);
    ASSERT_GE(coastingArrival, 0);
    EXPECT_LT(brakingArrival, 1.0f);
    EXPECT_GT(coastingArrival, 0.95f * coasting->speed);
    Step(60);
    EXPECT_LT(Flat(braking->transform().position(), {3, 0, -2}), 0.05f);
    // It coasts to a stop past the destination, on the mesh.
    EXPECT_GT(coasting->transform().position().x, 3.3f);
    EXPECT_LT(coasting->velocity().length(), 1e-3f);
    EXPECT_TRUE(coasting->isOnNavMesh());
}

TEST_F(NavAgentTest, VelocitySteersLikeAJoystick) {
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavMeshAgent* a = Spawn("player", {0, 0, 0});
    Step();
    a->setVelocity({2, 0, 0});
    EXPECT_NEAR(a->velocity().x, 2, 1e-4) << "at once";
    // One second at 2 m/s, hence x near 2. The narrow tolerance also shows that there is no slow
    // build-up of speed.
    Step(60);
    Vec3 p = a->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 0.03);
    EXPECT_NEAR(p.z, 0.0f, 0.01);
    EXPECT_NEAR(a->velocity().x, 2, 0.01);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());

    // The new velocity replaces the old one outright: x must stay at 2 while z goes to -1.5.
    a->setVelocity({0, 0, -1.5f});
    Step(60);
    p = a->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 0.03);
    EXPECT_NEAR(p.z, -1.5f, 0.03);

    a->setVelocity({});
    Step();
    const Vec3 held = a->transform().position();
    Step(30);
    EXPECT_LT(Flat(a->transform().position(), held), 1e-3f);
    EXPECT_LT(a->velocity().length(), 1e-3f);

    // Against the edge of the floor it slides along it and stays on the mesh.
    a->setVelocity({3, 0, 1});
    // Three seconds at 3 m/s would carry x from 2 to 11, far beyond the floor's edge at 6. The z
    // part has to survive the contact: unhindered it would go from -1.5 to 1.5, and more than 0.5
    // is asked for.
    Step(180);
    p = a->transform().position();
    EXPECT_LT(p.x, 5.75f);
    EXPECT_GT(p.z, 0.5f);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(nav().isWalkable(p));
}

TEST_F(NavAgentTest, TeleportedTransformIsFollowed) {
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavMeshAgent* a = Spawn("walker", {-4, 0, -4});
    a->setDestination({4, 0, -4});
    Step(20);
    // The transform is written behind the agent's back, with a height off the mesh. The next
    // update must take the new place as the agent's own, bring y down to the floor and keep the
    // destination, as the walk to (4, -4) then shows.
    a->transform().setPosition({2, 0.3f, 3});  // game code moves it
    Step();
    const Vec3 p = a->transform().position();
    EXPECT_LT(Flat(p, {2, 0, 3}), 0.1f) << "placed where the game put it, not pulled back";
    EXPECT_NEAR(p.y, 0, 0.06);
    EXPECT_GT(StepUntil([&] { return !a->hasPath(); }, 5.0f), 0);
    EXPECT_LT(Flat(a->transform().position(), {4, 0, -4}), 0.05f);

    // Off the floor's edge: to the nearest mesh point (the edge, a radius and a ledge cell in).
    EXPECT_TRUE(a->warp({-2, 1, 5.9f}));
    const Vec3 w = a->transform().position();
    EXPECT_NEAR(w.x, -2, 0.01);
    EXPECT_NEAR(w.z, 5.6f, 0.06);
    EXPECT_TRUE(nav().isWalkable(w));
    // False reports that no mesh was close enough. The transform still takes the asked position,
    // and the following update is expected to bring the agent back onto the mesh.
    EXPECT_FALSE(a->warp({-2, 0, 30})) << "nothing near";
    EXPECT_EQ(a->transform().position(), Vec3(-2, 0, 30)) << "the transform moves anyway";
    Step();
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavAgentTest, TransformRotationIsLeftAlone) {
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavMeshAgent* a = Spawn("walker", {-3, 0, 0});
    const Quat q = Quat::yaw(30);
    a->transform().setRotation(q);
    a->setDestination({3, 0, 2});
    Step(40);
    // Compared exactly: the agent walks off at an angle to its facing, so a turn toward its path
    // would show here. Facing belongs to game code.
    EXPECT_EQ(a->transform().rotation(), q);
}

TEST_F(NavAgentTest, DestinationBeforeTheMeshIsKept) {
    NavMeshAgent* a = Spawn("early", {-3, 0, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    // Accepted without a mesh: the request waits as pending, and steps leave the agent where it is
    // until a mesh exists.
    EXPECT_TRUE(a->setDestination({3, 0, 1}));
    EXPECT_TRUE(a->pathPending());
    Step(5);
    EXPECT_EQ(a->transform().position(), Vec3(-3, 0, 0));
    ASSERT_TRUE(nav().buildNow(Floor()));
    EXPECT_TRUE(a->isOnNavMesh());
    // Both conditions are needed. hasPath is also false while the path is still pending, so
    // testing it alone would end the wait before the walk began.
    EXPECT_GT(StepUntil([&] { return !a->pathPending() && !a->hasPath(); }, 5.0f), 0);
    EXPECT_LT(Flat(a->transform().position(), {3, 0, 1}), 0.05f);
}

TEST_F(NavAgentTest, DisabledAgentLeavesTheCrowd) {
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavMeshAgent* a = Spawn("walker", {0, 0, 0});
    EXPECT_EQ(nav().agentCount(), 1);
    a->setEnabled(false);
    EXPECT_EQ(nav().agentCount(), 0);
    EXPECT_FALSE(a->isOnNavMesh());
    // Unlike an agent waiting for its mesh, a disabled one refuses a destination.
    EXPECT_FALSE(a->setDestination({1, 0, 1}));
    a->transform().setPosition({2, 0, 2});
    // Enabling joins the crowd again at the transform's present position, so the move made while
    // disabled counts and the agent is not pulled back to the origin.
    a->setEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    Step();
    EXPECT_LT(Flat(a->transform().position(), {2, 0, 2}), 1e-3f);
    GameObject::destroy(&a->gameObject());
    engine::SceneManager::get().flushDestroyed();
    EXPECT_EQ(nav().agentCount(), 0);
    // A step after the agent is gone: the update must not reach for the destroyed component.
    Step();
}

TEST_F(NavAgentTest, CrowdHoldsAtLeast128Agents) {
    ASSERT_TRUE(nav().buildNow(Floor(10)));
    std::vector<NavMeshAgent*> agents;
    // Thirteen columns 1.5 m apart and ten rows 1.8 m apart: x runs from -9 to 9 and z from -9 to
    // 7.2, inside the 20 m floor. 130 agents is just over the 128 required.
    for (int i = 0; i < 130; ++i)
        agents.push_back(Spawn("a" + std::to_string(i), {-9.0f + (i % 13) * 1.5f, 0, -9.0f + (i / 13) * 1.8f}));
    Step();
    for (auto* a : agents) EXPECT_TRUE(a->isOnNavMesh());
    // Each agent heads for its mirrored x on the line z = 0, so the two halves walk through each
    // other.
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->setDestination({-agents[i]->transform().position().x, 0, 0});
    Step(30);
    int moving = 0;
    for (auto* a : agents) moving += a->velocity().length() > 0.5f;
    // Not all 130 need to be moving: the column at x = 0 has only its way along z, and agents
    // converging on one line get in each other's way.
    EXPECT_GT(moving, 100);
}

// A 12 m room with a cupboard in the middle; the cupboard goes away in a rebuild.
NavBuildInput Room(bool withCupboard) {
    NavBuildInput in = Floor();
    // The cupboard is 2 m wide in x and 3 m in z, and it covers the middle of the straight line
    // from (-4, 0) to (4, 0). That walk is longer than 8 m with it and 8 m without it.
    if (withCupboard) in.meshes.push_back(Box({-1, 0, -1.5f}, {1, 1.5f, 1.5f}));
    return in;
}

TEST_F(NavAgentTest, AgentsKeepMovingAcrossAnAsyncRebuild) {
    // Lets the rebuild run in the background while the agents are stepped, which is the situation
    // under test.
    nav().setSynchronous(false);
    ASSERT_TRUE(nav().buildNow(Room(true)));
    const float before = nav().pathLength({-4, 0, 0}, {4, 0, 0});
    EXPECT_GT(before, 8.3f);
    NavMeshAgent* walker = Spawn("walker", {-4, 0, 0});
    NavMeshAgent* player = Spawn("player", {-3, 0, 2.5f});
    walker->setDestination({4, 0, 0});
    player->setVelocity({1.5f, 0, 0});
    Step(20);

    engine::AsyncOp op = nav().requestRebuild(Room(false));
    Vec3 lastW = walker->transform().position(), lastP = player->transform().position();
    int frames = 0;
    auto stepAndCheck = [&] {
        Step();
        ++frames;
        const Vec3 w = walker->transform().position(), p = player->transform().position();
        // The walker must cover at least half of its full step in each frame, which leaves room
        // for turning at corners. The player is held to 1.5 * kDt, 0.025 m, give or take 0.01 m.
        EXPECT_GT(Flat(w, lastW), 0.5f * walker->speed * kDt) << "walker stalled at frame " << frames;
        EXPECT_NEAR(Flat(p, lastP), 1.5f * kDt, 0.01f) << "player stalled at frame " << frames;
        lastW = w;
        lastP = p;
    };
    while (!op.isDone() && frames < 600) {
        // Step advances simulated time only. The sleep gives the background work real time, or the
        // loop could use up its frames before the rebuild had a chance to finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stepAndCheck();
    }
    ASSERT_TRUE(op.ok());
    EXPECT_LT(frames, 100) << "the rebuild took " << frames << " frames";
    // Ten more frames after the operation is done, so that a stall just after the change of mesh
    // is caught as well.
    for (int i = 0; i < 10; ++i) stepAndCheck();
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_TRUE(player->isOnNavMesh());

    // Where the cupboard stood is floor now, and paths go straight through.
    EXPECT_TRUE(nav().isWalkable({0, 0, 0}));
    EXPECT_NEAR(nav().pathLength({-4, 0, 0}, {4, 0, 0}), 8, 0.05);
    EXPECT_GT(StepUntil([&] { return !walker->hasPath(); }, 5.0f), 0);
    EXPECT_LT(Flat(walker->transform().position(), {4, 0, 0}), 0.05f);
}

// A bed in the middle: its top is a floor of its own, over the floor agents walk under it on.
NavBuildInput Bedroom(bool withBed) {
    NavBuildInput in = Floor();
    if (!withBed) return in;
    // The slab spans heights 0.55 to 0.8, leaving an open space below it. The four posts are 8 cm
    // square and reach from the floor to the slab's underside.
    in.meshes.push_back(Box({-0.8f, 0.55f, -1}, {0.8f, 0.8f, 1}));
    for (float x : {-0.76f, 0.76f})
        for (float z : {-0.96f, 0.96f})
            in.meshes.push_back(Box({x - 0.04f, 0, z - 0.04f}, {x + 0.04f, 0.55f, z + 0.04f}));
    return in;
}

TEST_F(NavAgentTest, WalkersUnderABedStayOnTheFloorWhileItFlipsAwayAndBack) {
    nav().setSynchronous(false);
    ASSERT_TRUE(nav().buildNow(Bedroom(true)));
    // Two walkers to and fro under the bed, in opposite directions (they meet under it).
    std::vector<NavMeshAgent*> walkers;
    std::vector<int> crossings(2, 0);
    for (int i = 0; i < 2; ++i) {
        // The lanes at z = -0.35 and 0.35 run between the posts, whose inner faces are at 0.92,
        // and lie 0.7 m apart, so the walkers pass side by side under the slab.
        const float x = i == 0 ? -4.0f : 4.0f, z = i == 0 ? -0.35f : 0.35f;
        walkers.push_back(Spawn("walker" + std::to_string(i), {x, 0, z}));
        walkers.back()->stoppingDistance = 0.2f;
        walkers.back()->setDestination({-x, 0, z});
    }
    // Out of the walkers' way (more than the 3 m they look round for others).
    NavMeshAgent* player = Spawn("player", {-3, 0, 4.5f});
    player->setVelocity({1.5f, 0, 0});
    int frames = 0;
    auto stepAndCheck = [&] {
        Step();
        ++frames;
        for (size_t i = 0; i < walkers.size(); ++i) {
            NavMeshAgent* w = walkers[i];
            // An ASSERT inside a lambda leaves only the lambda, not the test, so later frames
            // still run and may report again.
            ASSERT_TRUE(w->isOnNavMesh()) << "walker " << i << " at frame " << frames;
            EXPECT_LT(w->transform().position().y, 0.1f) << "walker " << i << " got onto the bed at frame " << frames;
            // Neither pending nor on a path means arrived. The walker is then sent to the other
            // side, picked by the sign of its x, and keeps its present z.
            if (!w->pathPending() && !w->hasPath()) {
                ++crossings[i];
                const Vec3 p = w->transform().position();
                w->setDestination({p.x < 0 ? 4.0f : -4.0f, 0, p.z});
            }
        }
        ASSERT_TRUE(player->isOnNavMesh());
        const float px = player->transform().position().x;
        // Turns the player back near the ends of its lane, before the floor's edge could slow it
        // and look like a stall.
        if (std::fabs(px) > 3.5f) player->setVelocity({px > 0 ? -1.5f : 1.5f, 0, 0});
        EXPECT_NEAR(player->velocity().length(), 1.5f, 0.01f) << "player stalled at frame " << frames;
    };
    // The mesh starts with the bed. Even flips take it away and odd ones bring it back, so after
    // eight flips it stands there again for the last 240 frames.
    for (int flip = 0; flip < 8; ++flip) {
        engine::AsyncOp op = nav().requestRebuild(Bedroom(flip % 2 == 1));
        for (int wait = 0; !op.isDone() && wait < 300; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stepAndCheck();
        }
        ASSERT_TRUE(op.ok());
        for (int i = 0; i < 40; ++i) stepAndCheck();
    }
    for (int i = 0; i < 240; ++i) stepAndCheck();
    for (size_t i = 0; i < walkers.size(); ++i) EXPECT_GE(crossings[i], 2) << "walker " << i << " got stuck";
}

TEST_F(NavAgentTest, WalkerTakesTheShortcutARebuildOpens) {
    // A wall with a door far to the side; the rebuild removes the wall.
    NavBuildInput walled = Floor();
    // The wall leaves a gap from z = 4.5 to the floor's edge at 6. From (-3, -3) the way round is
    // over 16 m, so more than 12 m is still left after 15 frames.
    walled.meshes.push_back(Box({-0.1f, 0, -6}, {0.1f, 2, 4.5f}));
    ASSERT_TRUE(nav().buildNow(walled));
    NavMeshAgent* a = Spawn("walker", {-3, 0, -3});
    a->setDestination({3, 0, -3});
    Step(15);
    EXPECT_GT(a->remainingDistance(), 12.0f);
    engine::AsyncOp op = nav().requestRebuild(Floor());
    // In synchronous mode one update completes the rebuild, so the operation can be checked right
    // after it.
    Step();
    EXPECT_TRUE(op.ok());
    Step(5);
    // The straight way is 6 m. Keeping the old path would leave the agent with over 10 m to go,
    // even though the wall is gone.
    EXPECT_LT(a->remainingDistance(), 6.5f) << "planned again through where the wall was";
    EXPECT_GT(StepUntil([&] { return !a->hasPath(); }, 4.0f), 0);
}

// A brain sets its destination every frame to a target that may move (a chase): the path is
// planned again only when the target went far from where the last plan led, and the walker
// still ends at the target's last place.
struct MovingTarget {
    // Also the suffix of the generated test's name, so it may hold only letters, digits and
    // underscores, and must differ from case to case.
    const char* name;
    Vec3 from, to;  ///< the target moves from `from` to `to` over `frames`, then stays
    int frames;
    // Inclusive limits on the number of plans made during the whole chase. A range is used where
    // the exact count depends on how the moves fall against the replanning distance.
    int minPlans, maxPlans;
};

class NavMovingTargetTest : public NavAgentTest, public ::testing::WithParamInterface<MovingTarget> {};

TEST_P(NavMovingTargetTest, PlansAgainOnlyWhenTheTargetReallyMoved) {
    const MovingTarget& c = GetParam();
    NavBuildInput walled = Floor();
    walled.meshes.push_back(Box({-0.1f, 0, -6}, {0.1f, 2, 4.5f}));  // a wall, its door at the south end
    ASSERT_TRUE(nav().buildNow(walled));
    NavMeshAgent* a = Spawn("chaser", {-3, 0, -3});
    Step();  // in the crowd on the new mesh
    // The count is taken after the agent has settled, so plans made before the chase are left out
    // of the difference below.
    const uint64_t plans = nav().planCount();
    // The target's moving time plus about 8 s, enough for the chaser to go round by the door and
    // finish its walk.
    const int frames = c.frames + static_cast<int>(8.0f / kDt);
    for (int f = 0; f < frames; ++f) {
        // The share of the way the target has gone, held at 1 once it stops. In "Jumps", with 6
        // frames from z = -4 to 2, frame 3 gives 0.5 and z = -1. The inner max keeps a case of
        // zero frames from dividing by zero.
        const float u = std::min(1.0f, static_cast<float>(f) / static_cast<float>(std::max(1, c.frames)));
        ASSERT_TRUE(a->setDestination(c.from + (c.to - c.from) * u));
        Step();
    }
    const uint64_t made = nav().planCount() - plans;
    EXPECT_GE(made, static_cast<uint64_t>(c.minPlans));
    EXPECT_LE(made, static_cast<uint64_t>(c.maxPlans));
    EXPECT_LT(Flat(a->transform().position(), c.to), 0.1f) << "walked to where the target stopped";
    EXPECT_FALSE(a->hasPath());
}

// The limits follow from the moves. "Creeps" covers 1.2 m at a plan per 15 cm, about 8, inside 5
// to 12. "Jumps" has its starting place and six new ones, 7 plans, inside 6 to 8.
INSTANTIATE_TEST_SUITE_P(Chase, NavMovingTargetTest,
                         ::testing::Values(
                             // The same target every frame: one plan.
                             MovingTarget{"Held", {-1, 0, -3}, {-1, 0, -3}, 1, 1, 1},
                             // 1 cm a frame for 1.2 m: a plan every 15 cm or so, not one a frame.
                             MovingTarget{"Creeps", {-2.5f, 0, 2}, {-2.5f, 0, 0.8f}, 120, 5, 12},
                             // 1 m a frame: a plan every frame it moves.
                             MovingTarget{"Jumps", {-2.5f, 0, -4}, {-2.5f, 0, 2}, 6, 6, 8},
                             // 10 cm a frame, but across the wall: planned again, the way round by the door.
                             MovingTarget{"StepsThroughAWall", {-0.4f, 0, -4}, {0.4f, 0, -4}, 8, 2, 8}),
                         [](const ::testing::TestParamInfo<MovingTarget>& i) { return std::string(i.param.name); });

TEST_F(NavAgentTest, AgentUnderANewObstacleIsPutBesideIt) {
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavMeshAgent* a = Spawn("sitter", {0.2f, 0, 0});
    Step();
    NavBuildInput in = Floor();
    // The box covers the agent's place at x = 0.2, so the rebuilt mesh has no floor under it and
    // it must be moved to the nearest free spot.
    in.meshes.push_back(Box({-0.5f, 0, -0.5f}, {0.5f, 1.0f, 0.5f}));
    nav().requestRebuild(in);
    Step(3);
    EXPECT_TRUE(a->isOnNavMesh());
    const Vec3 p = a->transform().position();
    EXPECT_TRUE(nav().isWalkable(p));
    // The larger of the two offsets tells which side the agent came out on. The box ends at 0.5,
    // and the mesh keeps a further distance from it for the agent's radius.
    EXPECT_GT(std::max(std::fabs(p.x), std::fabs(p.z)), 0.7f);
}

TEST_F(NavAgentTest, NewBoundsMakeANewMeshAndAgentsCarryOn) {
    ASSERT_TRUE(nav().buildNow(Room(true)));
    NavMeshAgent* a = Spawn("walker", {-4, 0, 0});
    a->setDestination({4, 0, 0});
    Step(30);
    const Vec3 before = a->transform().position();
    NavBuildInput moved = Room(true);
    moved.boundsCenter = {1, 0, 1};  // another tile grid: a whole new mesh and crowd
    // Even in synchronous mode a request is not carried out on the spot; it waits for the next
    // update.
    EXPECT_TRUE(nav().requestRebuild(moved).isDone() == false);
    Step();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_LT(Flat(a->transform().position(), before), 0.1f);
    // Either state will do: the new crowd may have planned already or still be about to, but the
    // destination must not be lost.
    EXPECT_TRUE(a->pathPending() || a->hasPath());
    EXPECT_GT(StepUntil([&] { return !a->pathPending() && !a->hasPath(); }, 5.0f), 0);
    EXPECT_LT(Flat(a->transform().position(), {4, 0, 0}), 0.05f);
}

/// Five walkers, a joystick player and a rebuild halfway: every position of every frame.
std::vector<float> RunScenario(NavWorld& nav) {
    // Everything is reset first, so that the second run does not inherit objects, meshes or agents
    // from the first. Anything left over could change the order of agents and with it the motion.
    engine::Application::resetEngineState();
    nav.reset();
    nav.setSynchronous(true);
    std::vector<float> trace;
    EXPECT_TRUE(nav.buildNow(Room(true)));
    std::vector<NavMeshAgent*> agents;
    auto& sm = engine::SceneManager::get();
    for (int i = 0; i < 6; ++i) {
        GameObject* o = sm.createObject("agent" + std::to_string(i));
        o->transform().setPosition({-4.5f + 0.3f * i, 0, -2.0f + 0.8f * i});
        agents.push_back(o->addComponent<NavMeshAgent>());
    }
    // Agents 0 to 4 walk to destinations; agent 5 is the player, steered by velocity in the frame
    // loop.
    for (int i = 0; i < 5; ++i) agents[i]->setDestination({4.0f - 0.2f * i, 0, 1.5f - 0.7f * i});
    for (int f = 0; f < 300; ++f) {
        agents[5]->setVelocity({2.0f * std::cos(f * 0.03f), 0, 2.0f * std::sin(f * 0.03f)});
        // The rebuild and the change of destination are tied to frame numbers, not to elapsed
        // time, so both runs meet them at the same point.
        if (f == 40) nav.requestRebuild(Room(false));
        if (f == 120) agents[0]->setDestination({-4, 0, -4});
        nav.update(kDt);
        for (auto* a : agents) {
            const Vec3 p = a->transform().position();
            // Three numbers for each of six agents make 18 per frame, 5400 in the whole trace. The
            // check for movement relies on this layout.
            trace.insert(trace.end(), {p.x, p.y, p.z});
        }
    }
    return trace;
}

TEST_F(NavAgentTest, SynchronousRunsMoveAgentsIdentically) {
    const std::vector<float> first = RunScenario(nav());
    const std::vector<float> second = RunScenario(nav());
    ASSERT_EQ(first.size(), second.size());
    size_t differ = 0;
    // Compared without tolerance: a difference in the last bit counts, since small differences
    // grow over a long run. Counting them gives one failure line and not thousands.
    for (size_t i = 0; i < first.size(); ++i) differ += first[i] != second[i];
    EXPECT_EQ(differ, 0u);
    // And the agents did move.
    float travelled = 0;
    // Index i - 18 is the same coordinate of the same agent one frame earlier. Without this check,
    // two runs in which nobody moved would also pass as identical.
    for (size_t i = 18; i < first.size(); ++i) travelled += std::fabs(first[i] - first[i - 18]);
    EXPECT_GT(travelled, 30.0f);
}

}  // namespace
