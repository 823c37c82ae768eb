// The parent guard: its route, its eyes, the cone it draws, whom it chases, throws and spanks,
// and the weapon strike that dazes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/AIPatrol.h"
#include "characters/ChildControl.h"
#include "characters/FieldOfView.h"
#include "characters/ParentControl.h"
#include "characters/SnackControl.h"
#include "characters/ViewCone.h"
#include "engine/anim/Animator.h"
#include "engine/log/EventLog.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/DynamicMesh.h"
#include "engine/resources/Json.h"
#include "match/GameManager.h"
#include "support/RoomFixture.h"

using engine::Vec3;

namespace {

// The guard's brain runs as in a match while Hold keeps its targets where the tests put them.
// Results are read from the "guard" and "result" records in the log and from the guard's target,
// agent and eyes. The two cone tests further down use plain TEST, as building the fan needs no
// scene.
class GuardTest : public RoomFixture {
protected:
    // Setting the pace is enough to start the guard; until then it stands and catches nobody.
    void Play() { GameManager::Instance()->SetGameSpeed(1.0f); }
    int GuardRecords(const std::string& op) {
        int n = 0;
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "guard" && r["op"] == op) ++n;
        return n;
    }
    // Gives the first result logged, or an empty string while the match is undecided, so an early
    // check fails on the comparison instead of reading a missing field.
    std::string Outcome() {
        for (auto& r : engine::EventLog::get().records())
            if (r["type"] == "result") return r["outcome"];
        return "";
    }
    // Keeps a character where the test put it (no brain moves it, but its agent would settle it).
    static void Hold(BaseControl* c) { c->SetAgentEnabled(false); }
};

// --- the route --------------------------------------------------------------------------------

TEST_F(GuardTest, ARouteIsWalkedThereAndBackOrRoundAndAnEmptyOneIsNoPatrol) {
    struct Case {
        const char* what;
        int points;
        bool loop;
        // Three points there and back go 0, 1, 2, 1, 0: the ends turn the walk without being
        // repeated. Round, 2 is followed by 0. One point keeps giving 0, and no point gives -1
        // however often the next is asked for.
        std::vector<int> visits;  // the index after each step, from the first point
    } cases[] = {
        {"three points there and back visit B twice a cycle", 3, false, {1, 2, 1, 0, 1, 2, 1}},
        {"three points round", 3, true, {1, 2, 0, 1, 2, 0, 1}},
        {"two points there and back", 2, false, {1, 0, 1, 0}},
        {"one point stays put", 1, false, {0, 0, 0}},
        {"no point is no patrol", 0, false, {-1, -1}},
    };
    for (const Case& c : cases) {
        using engine::Json;
        Json objects = Json::array();
        objects.push_back({{"id", 1}, {"name", "Path"}});
        // The points are children of the path object, and their ids start at 10 to keep clear of
        // the path's 1 and the walker's 2. Point i lies at x = 2i, so a position tells which index
        // it belongs to.
        for (int i = 0; i < c.points; ++i)
            objects.push_back(
                {{"id", 10 + i}, {"name", "P" + std::to_string(i)}, {"parent", 1}, {"position", {i * 2.0, 0, 0}}});
        objects.push_back(
            {{"id", 2},
             {"name", "Walker"},
             {"components",
              {{{"type", "AIPatrol"}, {"fields", {{"PathObj", {{"ref", 1}}}, {"isBackToStart", c.loop}}}}}}});
        LoadScene("route", objects);
        auto* patrol = engine::SceneManager::get().findByName("Walker")->getComponent<AIPatrol>();
        // Called by hand because no frame is run here. It must come before NextWayPoint, which
        // steps from the index set here.
        patrol->InitWayPoints();
        EXPECT_EQ(patrol->Index(), c.points ? 0 : -1) << c.what;
        std::vector<int> seen;
        for (size_t i = 0; i < c.visits.size(); ++i) {
            patrol->NextWayPoint();
            seen.push_back(patrol->Index());
        }
        EXPECT_EQ(seen, c.visits) << c.what;
        // An empty route has no current point to ask for. Otherwise the position must follow the
        // index: index 2 means x = 4.
        if (c.points) {
            EXPECT_EQ(patrol->CurWayPoint().x, static_cast<float>(patrol->Index() * 2)) << c.what;
        }
    }
}

TEST_F(GuardTest, AGuardNobodyCatchesWalksItsRouteEndToEnd) {
    // Loaded on the first point and turned 90 degrees, towards +x, where the second point will
    // lie.
    LoadRoom({{"Characters/Parent", "Parent", {-2, 0, 0}, 90}});
    auto* parent = Get<ParentControl>("Parent");
    auto* patrol = parent->gameObject().getComponent<AIPatrol>();
    // A route of two points 4 m apart, put under a path object after the load.
    auto* path = engine::SceneManager::get().createObject("Path");
    engine::SceneManager::get().createObject("A", &path->transform())->transform().setPosition({-2, 0, 0});
    engine::SceneManager::get().createObject("B", &path->transform())->transform().setPosition({2, 0, 0});
    patrol->PathObj = path;
    // The points are read now, so the path must already be set and its children in place; ones
    // added later would be missed.
    patrol->InitWayPoints();
    Play();
    std::vector<int> visited{patrol->Index()};
    // Eight seconds. One way is 4 m at 1.5 m/s, about 2.7 s, so there and back takes some 5.3 s
    // and fits with room to spare.
    for (int f = 0; f < 60 * 8; ++f) {
        RunFrames(1);
        // Keeps an index only when it changes, so the list is the order of the points and not one
        // entry a frame.
        if (patrol->Index() != visited.back()) visited.push_back(patrol->Index());
    }
    // Walking at 1.5 m/s, the far point is reached and the guard comes back.
    ASSERT_GE(visited.size(), 3u);
    EXPECT_EQ(visited[1], 1);
    EXPECT_EQ(visited[2], 0);
    EXPECT_EQ(parent->target(), nullptr);
}

// --- the drawn cone ---------------------------------------------------------------------------

TEST(ViewConeTest, TheFanHasItsRaysAndGainsPointsOnlyAtEdgesItRefines) {
    // A wall 2 m away for every heading below `edge` degrees, open beyond.
    struct Case {
        // An edge lies between two neighbouring rays of which one hits. With the edge at -3, the
        // rays at -5 and 5 differ; their middle, 0, misses and adds one point. With the edge at 2
        // and two rounds, 0 hits and then 2.5 misses, which gives a point on each side. An edge at
        // -90 lies outside the cone, so no ray hits.
        const char* what;
        float edge;
        int iterations;
        float threshold;
        bool peripheral;
        size_t points;
    } cases[] = {
        // 90 degrees at 0.1 rays a degree: rays at -45, -35 ... 45.
        {"nothing in the way: one point a ray", -90, 1, 0, false, 10},
        {"an edge refined once: the middle ray misses, one point", -3, 1, 0, false, 11},
        {"an edge refined twice: one point each side of it", 2, 2, 0, false, 12},
        {"no refining: the rays alone", 2, 0, 0, false, 10},
        {"a short arc round the back adds its steps and one", -90, 1, 0, true, 10 + 5},
    };
    for (const Case& c : cases) {
        ViewFanSettings s;
        s.viewAngle = 90;
        s.viewRadius = 8;
        s.meshResolution = 0.1f;
        s.edgeResolveIterations = c.iterations;
        s.edgeDstThreshold = c.threshold;
        s.peripheral = c.peripheral;
        s.peripheralRadius = 1;
        s.peripheralSteps = 4;
        int casts = 0;
        auto cast = [&](float angle, float reach) {
            ++casts;
            // The short rays round the back reach 1 m and so never hit this wall, which keeps the
            // peripheral row free of edges.
            const bool hit = angle < c.edge && reach > 1.5f;
            const float d = hit ? 2.0f : reach;
            // The heading is stored as the point's x, so the order of the rays can be read back
            // from the finished fan.
            return ViewCastInfo{hit, Vec3{angle, 0, d}, d, angle};
        };
        std::vector<Vec3> points;
        BuildViewFan(s, cast, points);
        // The number of rays comes from the angle and the resolution alone: 90 × 0.1 = 9 steps,
        // which makes 10 rays. Refining adds points but not rays.
        EXPECT_EQ(ViewFanRayCount(s), 10) << c.what;
        EXPECT_EQ(points.size(), c.points) << c.what;
        // Points follow the heading round the cone.
        for (size_t i = 1; i < points.size() && !c.peripheral; ++i) EXPECT_LE(points[i - 1].x, points[i].x) << c.what;
    }
}

// Both rays hit, at 2 m and 5 m, as if one object stood in front of another. The gap of 3 m is
// over a threshold of 1 and under one of 4.
TEST(ViewConeTest, TwoHitsAtDistancesApartAreAnEdgeOnlyPastTheThreshold) {
    ViewFanSettings s;
    s.viewAngle = 20;
    s.meshResolution = 0.05f;  // two rays: -10 and 10
    auto cast = [](float angle, float) {
        const float d = angle < 0 ? 2.0f : 5.0f;
        return ViewCastInfo{true, Vec3{angle, 0, d}, d, angle};
    };
    std::vector<Vec3> points;
    s.edgeDstThreshold = 1;
    BuildViewFan(s, cast, points);
    EXPECT_EQ(points.size(), 3u);
    s.edgeDstThreshold = 4;
    // The same vector goes in again, so a count of 2 also shows that the fan replaces what was in
    // it.
    BuildViewFan(s, cast, points);
    EXPECT_EQ(points.size(), 2u);
}

// --- the eyes ---------------------------------------------------------------------------------

TEST_F(GuardTest, TheEyesSeeInsideTheConeAndInReachWithNothingInBetween) {
    // Each row changes one thing against the plain child in front: a wall, the side it stands on,
    // the short-range vision or the distance. The last row makes a snake fully hidden by its state
    // and still expects it to be seen, since nothing stands between it and the guard.
    struct Case {
        const char* what;
        const char* templ;
        Vec3 at;
        bool wall;
        bool peripheral;
        bool hide;
        bool seen;
    } cases[] = {
        {"a child in front, in the open", "Characters/Child", {0, 0, 3}, false, false, false, true},
        {"a child in front behind a wall", "Characters/Child", {0, 0, 3}, true, false, false, false},
        {"a child behind the guard", "Characters/Child", {0, 0, -1}, false, false, false, false},
        {"a child behind, with short-range vision", "Characters/Child", {0, 0, -1}, false, true, false, true},
        {"a child in front beyond reach", "Characters/Child", {0, 0, 7}, false, false, false, false},
        {"a hidden snake in the open is seen", "Characters/Snake", {0.5f, 0, 2}, false, false, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<Wall> walls;
        // The wall stands at z = 1.5, between the guard at 0 and the child at 3, and is 3 m wide
        // so that no line of sight passes it.
        if (c.wall) walls.push_back({{0, 1, 1.5f}, {3, 2, 0.2f}});
        LoadRoom({{"Characters/Parent", "Parent", {0, 0, 0}, 0}, {c.templ, "Target", {c.at.x, 0, c.at.z}, 0}}, 10,
                 walls);
        auto* target = Get<BaseControl>("Target");
        Hold(target);
        Hold(Get<BaseControl>("Parent"));
        // Placed again once the agents are off, as they may have moved it while the room was
        // loading.
        target->transform().setPosition(c.at);
        if (c.hide) target->NowState = 0;
        auto* eyes = Get<ParentControl>("Parent")->seeView();
        ASSERT_NE(eyes, nullptr);
        // Set in every case, whatever the template says, so that the row alone decides. A radius
        // of 2 takes in the child 1 m behind.
        eyes->hasPeripheralVision = c.peripheral;
        eyes->viewRadiusPeripheralVision = 2;
        // Called directly, so the result is there at once and doesn't wait for the next timed
        // look.
        eyes->FindVisibleTargets();
        bool seen = false;
        for (auto& r : eyes->lookTargetList) seen = seen || r.get() == &target->gameObject();
        EXPECT_EQ(seen, c.seen) << c.what;
        TearDown();
    }
    SetUp();
}

TEST_F(GuardTest, TheEyesLookFiveTimesASecondAndDrawTheConeCutByAWall) {
    LoadRoom({{"Characters/Parent", "Parent", {0, 0, 0}, 0}}, 10, {{{0, 1, 2}, {1, 2, 0.2f}}});
    auto* eyes = Get<ParentControl>("Parent")->seeView();
    // The eyes have already looked during the load, so the checks use the difference.
    const int before = eyes->LookCount();
    RunSeconds(1.0f);
    // One look every 0.2 s makes five in a second, or six when the second happens to begin just
    // before one.
    EXPECT_GE(eyes->LookCount() - before, 5);
    EXPECT_LE(eyes->LookCount() - before, 6);
    // The straight-ahead ray stops at the wall, 2 m off; the outer ones reach as far as it sees.
    const auto& points = eyes->ViewPoints();
    ASSERT_FALSE(points.empty());
    float nearest = 1e9f, farthest = 0;
    const Vec3 eye = eyes->transform().position();
    for (const Vec3& p : points) {
        Vec3 d = p - eye;
        // Height is left out, so the distances are those on the floor, which the radius is
        // compared with.
        d.y = 0;
        nearest = std::min(nearest, d.length());
        farthest = std::max(farthest, d.length());
    }
    // The wall's centre is 2 m off and its half thickness 0.1, so 2 - 0.1 - 0.15 = 1.75.
    EXPECT_NEAR(nearest, 1.75f, 0.05f);  // the wall's face, from eyes 0.15 ahead of the guard
    EXPECT_NEAR(farthest, eyes->viewRadius, 0.05f);
    auto* mesh = eyes->gameObject().getComponent<engine::DynamicMesh>();
    ASSERT_NE(mesh, nullptr);
    // A fan has one vertex at the eyes and one for each point. Each neighbouring pair makes a
    // triangle with the eyes, so there is one triangle fewer than there are points.
    EXPECT_EQ(mesh->vertices.size(), points.size() + 1);
    EXPECT_EQ(mesh->triangleCount(), static_cast<int>(points.size()) - 1);
    eyes->visualizeFieldOfView = false;
    // The mesh is emptied on the next frame rather than when the flag is set.
    RunFrames(1);
    EXPECT_EQ(mesh->triangleCount(), 0);
    // A run that draws nothing builds no cone; the eyes look all the same.
    eyes->visualizeFieldOfView = true;
    // This switch is static and holds for all meshes, so it is put back right after the run and
    // before the checks; otherwise later tests would run without drawing.
    engine::DynamicMesh::setDrawn(false);
    const int looks = eyes->LookCount();
    RunSeconds(0.5f);
    engine::DynamicMesh::setDrawn(true);
    EXPECT_EQ(mesh->triangleCount(), 0);
    EXPECT_GT(eyes->LookCount(), looks);
}

// --- chase, catch, throw, spank ---------------------------------------------------------------

TEST_F(GuardTest, ACaughtChildEndsTheMatchByThePlayersSide) {
    // A caught child decides the match by whose side the player is on: a loss when it is the
    // player's own, a win when the player is a snake. The second row is about the name, which
    // picks another spank animation.
    struct Case {
        const char* what;
        const char* childName;
        bool playerIsSnake;
        const char* outcome;
        const char* playerState;  // the player's animation state after the catch ("" not checked)
    } cases[] = {
        {"the player's child is spanked", "Kid", false, "fail", "GetSpank"},
        {"a girl named Child6 is spanked her way", "Child6Girl", false, "fail", "GrilSpank"},
        {"as a snake the same catch wins", "Kid", true, "win", ""},
    };
    for (const Case& c : cases) {
        SetUp();
        LoadRoom({{"Characters/Parent", "Parent", {0, 0, 0}, 0},
                  {"Characters/Child", c.childName, {0, 0, 2}, 0},
                  {"Characters/Snake", "Snake", {4, 0, -4}, 0}});
        auto* child = Get<ChildControl>(c.childName);
        auto* snake = Get<SnackControl>("Snake");
        Hold(child);
        Hold(snake);
        (c.playerIsSnake ? static_cast<BaseControl*>(snake) : child)->IsLocalPlayer.SetValue(true);
        Play();
        auto* parent = Get<ParentControl>("Parent");
        // Three seconds at most. The child is held 2 m ahead, so the guard has time to see it, run
        // up and catch it.
        for (int f = 0; f < 180 && !GameManager::Instance()->IsGameOver(); ++f) RunFrames(1);
        EXPECT_EQ(Outcome(), c.outcome) << c.what;
        EXPECT_EQ(GuardRecords("spank"), 1) << c.what;
        // The pose is checked a little after the result, when both have been put in place.
        RunFrames(2);
        // Both agents must be off, or navigation would pull the pair out of the pose.
        EXPECT_FALSE(parent->AgentEnabled()) << c.what;
        EXPECT_FALSE(child->AgentEnabled()) << c.what;
        // The child stands at the guard's right hand, facing +x; the guard faces +z.
        const Vec3 spot = parent->transform().position() + Vec3{0.35f, 0, 0.58f};
        EXPECT_NEAR(Vec3::distance(child->transform().position(), spot), 0, 1e-3f) << c.what;
        EXPECT_NEAR(child->transform().forward().x, 1, 1e-3f) << c.what;
        if (*c.playerState) {
            EXPECT_EQ(child->GetAnimState(), c.playerState) << c.what;
        }
        TearDown();
    }
    SetUp();
}

TEST_F(GuardTest, BeforePlayTheGuardStandsAndCatchesNobody) {
    LoadRoom({{"Characters/Parent", "Parent", {0, 0, 0}, 0},
              {"Characters/Child", "Kid", {0, 0, 1.5f}, 0},
              {"Characters/Snake", "Snake", {4, 0, -4}, 0}});
    Hold(Get<BaseControl>("Kid"));
    Hold(Get<BaseControl>("Snake"));
    Get<BaseControl>("Kid")->IsLocalPlayer.SetValue(true);
    auto* parent = Get<ParentControl>("Parent");
    // The child stands 1.5 m ahead in plain view for two seconds. The same scene ends in a catch
    // once the pace is set, so it was the pace that held the guard back and not the layout.
    RunSeconds(2.0f);
    EXPECT_FALSE(GameManager::Instance()->IsGameOver()) << "the match has not started";
    EXPECT_EQ(parent->target(), nullptr);
    Play();
    RunSeconds(2.0f);
    EXPECT_EQ(Outcome(), "fail");
}

TEST_F(GuardTest, OutsideItsAreaTheGuardWatchesWithoutChasing) {
    LoadRoom({{"Characters/Parent", "Parent", {0, 0, 0}, 0},
              {"Characters/Child", "Kid", {0, 0, 2.5f}, 0},
              {"Characters/Snake", "Snake", {4, 0, -4}, 0}});
    auto* parent = Get<ParentControl>("Parent");
    Hold(Get<BaseControl>("Kid"));
    Hold(Get<BaseControl>("Snake"));
    Get<BaseControl>("Kid")->IsLocalPlayer.SetValue(true);
    // Zero puts any place outside the area, so the guard can see the child but may not go after
    // it.
    parent->actionArea = 0;  // it stands just outside
    Play();
    const Vec3 start = parent->transform().position();
    RunSeconds(2.0f);
    EXPECT_FALSE(GameManager::Instance()->IsGameOver());
    // A sighting is logged although no target is taken, which tells this case from one where the
    // guard sees nothing.
    EXPECT_GT(GuardRecords("see"), 0);
    EXPECT_EQ(parent->target(), nullptr);
    EXPECT_LT(Vec3::distance(parent->transform().position(), start), 0.1f);
    // The agent already has its running speed, though the guard has not left its place.
    EXPECT_FLOAT_EQ(parent->agent()->speed, parent->runSpeed);
}

TEST_F(GuardTest, OfTwoSeenAtOneDistanceTheFirstListedIsChased) {
    // Both snakes are 2.5 m away (1.5 to the side, 2 ahead). Trying the list both ways round shows
    // that its order decides, not the side or the order in the scene.
    for (bool aFirst : {true, false}) {
        SetUp();
        LoadRoom({{"Characters/Parent", "Parent", {0, 0, 0}, 0},
                  {"Characters/Snake", "A", {-1.5f, 0, 2}, 0},
                  {"Characters/Snake", "B", {1.5f, 0, 2}, 0}});
        auto* parent = Get<ParentControl>("Parent");
        BaseControl* a = Get<BaseControl>("A");
        BaseControl* b = Get<BaseControl>("B");
        Hold(a);
        Hold(b);
        auto* eyes = parent->seeView();
        // Switched off so that a look of their own doesn't replace the list filled in below, and
        // cleared because they may have looked during the load.
        eyes->setEnabled(false);  // the test says what is seen
        eyes->lookTargetList.clear();
        for (BaseControl* c : aFirst ? std::vector{a, b} : std::vector{b, a})
            eyes->lookTargetList.emplace_back(&c->gameObject());
        Play();
        // One frame is enough to choose, and too short for the guard's walk to make one snake
        // clearly nearer.
        RunFrames(1);
        EXPECT_EQ(parent->target(), &(aFirst ? a : b)->gameObject()) << (aFirst ? "A first" : "B first");
        TearDown();
    }
    SetUp();
}

TEST_F(GuardTest, ASnakeInPlainSightIsCarriedThrownAndLandsToPlayOn) {
    LoadRoom({{"Characters/Parent", "Parent", {0, 0, -2}, 0},
              {"Characters/Snake", "Snake", {0, 0, 0}, 0},
              {"Characters/Child", "Kid", {4, 0, -4}, 0}});
    auto* snake = Get<SnackControl>("Snake");
    auto* parent = Get<ParentControl>("Parent");
    Hold(snake);
    Hold(Get<BaseControl>("Kid"));
    Get<BaseControl>("Kid")->IsLocalPlayer.SetValue(true);
    Play();
    // Waits up to three seconds for the catch; the count checked next fails if none came.
    int f = 0;
    while (GuardRecords("throw") == 0 && f++ < 180) RunFrames(1);
    ASSERT_EQ(GuardRecords("throw"), 1);
    EXPECT_FALSE(parent->AgentEnabled());
    // The snake hangs from the guard's hand, so it moves with the arm until it is let go.
    EXPECT_EQ(snake->transform().parent(), &parent->rightHandRoot->transform());
    // By now the snake has left the hand and is in the air, and the guard is free to walk again.
    RunSeconds(0.85f);
    EXPECT_TRUE(snake->isThrowing);
    EXPECT_TRUE(parent->AgentEnabled());
    EXPECT_EQ(snake->transform().parent(), nullptr) << "back where it was in the scene";
    bool landed = false;
    // The length of the flight isn't fixed here; it has to end within three seconds.
    for (int i = 0; i < 180 && !landed; ++i) {
        RunFrames(1);
        landed = !snake->isThrowing;
    }
    EXPECT_TRUE(landed);
    // The test had switched this agent off at the start, so the landing must have switched it on.
    // Without it the snake could not walk on.
    EXPECT_TRUE(snake->AgentEnabled());
    EXPECT_TRUE(snake->gameObject().activeSelf());
    EXPECT_FALSE(GameManager::Instance()->IsGameOver());
}

TEST_F(GuardTest, AWeaponStrikeDazesTheGuardForFourSecondsOnceAtATime) {
    // The child stands 1 m behind the guard, out of its cone, so it can strike without being
    // caught first.
    LoadRoom({{"Characters/Parent", "Parent", {0, 0, 0}, 0},
              {"Characters/Child", "Kid", {0, 0, -1}, 0},
              {"Characters/Snake", "Snake", {4, 0, 4}, 0}});
    auto* parent = Get<ParentControl>("Parent");
    auto* kid = Get<ChildControl>("Kid");
    Hold(kid);
    Hold(Get<BaseControl>("Snake"));
    kid->IsLocalPlayer.SetValue(true);
    Play();
    // Raising the flag puts the weapon in the child's hand as a pick-up would; being near the
    // guard then does the rest.
    kid->IsHammer().SetValue(true);
    RunFrames(1);
    EXPECT_FALSE(parent->AgentEnabled()) << "the strike stops the guard at once";
    EXPECT_EQ(kid->GetAnimState(), "HammerAttack");
    // The guard stops on the first frame, and the daze is checked once the blow has had time to
    // land.
    RunSeconds(0.5f);
    EXPECT_TRUE(parent->IsDazed());
    // The object carrying the eyes is switched off, so a dazed guard neither looks nor draws its
    // cone.
    EXPECT_FALSE(parent->seeView()->gameObject().activeSelf());
    EXPECT_TRUE(parent->vertigoEffect->activeSelf());
    // The child stays beside it with the weapon in hand: no second strike while dazed.
    RunSeconds(3.0f);
    EXPECT_EQ(GuardRecords("daze"), 1);
    EXPECT_TRUE(parent->IsDazed());
    // About 4.5 s after the strike. The daze began within the first half second, so its four
    // seconds are over by now.
    RunSeconds(1.0f);
    EXPECT_FALSE(parent->IsDazed());
    EXPECT_EQ(GuardRecords("recover"), 1);
    // Everything the daze switched off or on has to be turned back, or the guard would stay blind
    // or keep its effect.
    EXPECT_TRUE(parent->seeView()->gameObject().activeSelf());
    EXPECT_FALSE(parent->vertigoEffect->activeSelf());
}

}  // namespace
