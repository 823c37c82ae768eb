// The navigation mesh: what the boxes make walkable, areas, paths, rebuild bookkeeping and the
// component registration.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/RegisterNav.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/NavFixture.h"

namespace {
using engine::NavAreaBox;
using engine::NavBuildInput;
using engine::NavSourceBox;
using engine::NavWorld;
using engine::Quat;
using engine::Vec3;
using navtest::Area;
using navtest::Box;

NavBuildInput Floor(float half = 5.0f) { return navtest::Floor(half); }

/// A table: a top from `topY - 0.05` to `topY`, four 5 cm legs.
void AddTable(NavBuildInput& in, Vec3 c, float topY, float hx = 0.7f, float hz = 0.45f) {
    // The height of c is not used: a table always stands on y = 0.
    in.meshes.push_back(Box({c.x - hx, topY - 0.05f, c.z - hz}, {c.x + hx, topY, c.z + hz}));
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // Leg centres sit 5 cm inside the edges. For the default table at the origin they are
            // at x = 0.65 and z = 0.4, each leg 5 cm thick.
            const float lx = c.x + sx * (hx - 0.05f), lz = c.z + sz * (hz - 0.05f);
            in.meshes.push_back(Box({lx - 0.025f, 0, lz - 0.025f}, {lx + 0.025f, topY - 0.05f, lz + 0.025f}));
        }
}

class NavMeshTest : public NavFixture {};

TEST_F(NavMeshTest, FloorIsWalkableAndOnlyItsTilesAreBuilt) {
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_FALSE(nav().isWalkable({0, 0, 0}));
    // A negative length means there is no path, and having no mesh at all counts as that.
    EXPECT_LT(nav().pathLength({0, 0, 0}, {1, 0, 0}), 0);
    ASSERT_TRUE(nav().buildNow(Floor()));
    EXPECT_TRUE(nav().hasMesh());
    EXPECT_TRUE(nav().isWalkable({0, 0, 0}));
    EXPECT_TRUE(nav().isWalkable({4.5f, 0, -4.5f}));
    EXPECT_FALSE(nav().isWalkable({4.9f, 0, 0})) << "an agent radius from the edge is off the mesh";
    EXPECT_FALSE(nav().isWalkable({20, 0, 0}));
    EXPECT_FALSE(nav().isWalkable({0, 2, 0})) << "well above the floor";
    EXPECT_EQ(nav().areaAt({0, 0, 0}), 0);
    EXPECT_EQ(nav().areaAt({20, 0, 0}), -1);
    Vec3 p;
    // The point is 0.8 m above the floor and the reach is 1 m, so the floor is found; from 3 m up,
    // below, it is not.
    ASSERT_TRUE(nav().samplePosition({1, 0.8f, 1}, 1.0f, p));
    EXPECT_NEAR(p.x, 1, 1e-3);
    EXPECT_NEAR(p.y, 0, 0.06);
    EXPECT_NEAR(p.z, 1, 1e-3);
    EXPECT_FALSE(nav().samplePosition({1, 3, 1}, 1.0f, p));
    EXPECT_NEAR(nav().pathLength({-4, 0, 0}, {4, 0, 0}), 8, 0.05);
    // 10 m of floor on 3.2 m tiles: 4 x 4 tiles, not the 26 x 26 of the 80 m bounds.
    EXPECT_EQ(nav().tileCount(), 16);
    EXPECT_EQ(nav().lastBuildTiles(), 16);
    EXPECT_GT(nav().lastBuildMs(), 0);
}

// A piece reaching into the mesh's bounds may stand a little past them (a wall on the edge), never
// far past: furniture scaled a millionfold is refused with the reason, its tile maths kept in range.
TEST_F(NavMeshTest, APieceFarBeyondTheBoundsIsRefusedOneJustPastThemIsNot) {
    NavBuildInput edge = Floor();
    edge.boundsSize = {10, 20, 10};
    edge.meshes.push_back(Box({4.5f, 0, -5}, {7, 2, 5}));  // a wall 0.6 m past the mesh's tiles
    std::string why;
    EXPECT_TRUE(nav().buildNow(edge, {}, &why)) << why;

    struct Case {
        const char* what;
        bool area;
        Vec3 mn, mx;
        const char* says;
    };
    for (const Case& c : {Case{"a scaled source", false, {-1e6f, 0, -1e6f}, {1e6f, 1, 1e6f}, "a walkable source"},
                          Case{"a scaled area box", true, {-3, 0, -3}, {3, 1, 2.2e11f}, "an area box"},
                          Case{"far off to one side", false, {-2, 0, -2}, {40, 1, 2}, "a walkable source"}}) {
        NavBuildInput in = Floor();
        in.boundsSize = {10, 20, 10};
        if (c.area)
            in.modifiers.push_back(Area(c.mn, c.mx, 1));
        else
            in.meshes.push_back(Box(c.mn, c.mx));
        why.clear();
        EXPECT_FALSE(nav().buildNow(in, {}, &why)) << c.what;
        EXPECT_NE(why.find(std::string(c.says) + " stretches beyond the walkable mesh's bounds"), std::string::npos)
            << c.what << ": " << why;
    }
    // The refusal leaves no half-built state: the next sound input builds.
    EXPECT_TRUE(nav().buildNow(edge, {}, &why)) << why;
    EXPECT_TRUE(nav().isWalkable({0, 0, 0}));
}

TEST_F(NavMeshTest, TallWallMakesThePathGoAroundIt) {
    NavBuildInput in = Floor();
    in.meshes.push_back(Box({-0.1f, 0, -5}, {0.1f, 2, 3}));  // a gap from z = 3 to 5
    ASSERT_TRUE(nav().buildNow(in));
    EXPECT_FALSE(nav().isWalkable({0, 0, 0}));
    EXPECT_FALSE(nav().isWalkable({0, 2, 0})) << "the wall's top is too narrow to stand on";
    EXPECT_FALSE(nav().isWalkable({0.35f, 0, 0})) << "an agent radius off the wall";
    EXPECT_TRUE(nav().isWalkable({0.45f, 0, 0}));
    const float around = nav().pathLength({-3, 0, 0}, {3, 0, 0});
    // Through the gap, at least 0.3 m past the wall's end at z = 3.
    EXPECT_GT(around, 2 * std::sqrt(3.0f * 3.0f + 3.3f * 3.3f) - 0.1f);
    EXPECT_LT(around, 10.0f);
    // Steering there heads for the wall's end first; in plain sight, for the goal itself.
    engine::Vec3 at;
    ASSERT_TRUE(nav().steerPoint({-3, 0, 0}, {3, 0, 0}, at));
    EXPECT_NEAR(at.z, 3.3f, 0.15f);
    EXPECT_LT(std::abs(at.x), 0.5f);
    ASSERT_TRUE(nav().steerPoint({-3, 0, 0}, {-3, 0, 3}, at));
    EXPECT_NEAR(at.x, -3, 0.05f);
    EXPECT_NEAR(at.z, 3, 0.05f);

    in.meshes.back() = Box({-0.1f, 0, -5}, {0.1f, 2, 5});  // wall to wall
    ASSERT_TRUE(nav().buildNow(in));
    EXPECT_LT(nav().pathLength({-3, 0, 0}, {3, 0, 0}), 0);
    EXPECT_GT(nav().pathLength({-3, 0, 0}, {-3, 0, 3}), 0);
    // Cut off, steering heads for the nearest point it can reach: against the wall.
    ASSERT_TRUE(nav().steerPoint({-3, 0, 0}, {3, 0, 0}, at));
    EXPECT_NEAR(at.x, -0.35f, 0.1f);
    EXPECT_NEAR(at.z, 0, 0.2f);
    EXPECT_FALSE(nav().steerPoint({-30, 0, 0}, {3, 0, 0}, at)) << "off the mesh";
}

TEST_F(NavMeshTest, TableOnThinLegsLeavesTheFloorUnderItWalkable) {
    NavBuildInput in = Floor();
    AddTable(in, {0, 0, 0}, 0.75f);
    ASSERT_TRUE(nav().buildNow(in));
    EXPECT_TRUE(nav().isWalkable({0, 0, 0}));
    EXPECT_EQ(nav().areaAt({0, 0, 0}), 0);
    EXPECT_FALSE(nav().isWalkable({0.65f, 0, 0.4f})) << "next to a leg";
    // Across the long side, between the legs 1.3 m apart: straight under the table.
    EXPECT_NEAR(nav().pathLength({0, 0, -3}, {0, 0, 3}), 6, 0.05);

    // Too low to pass under: 0.4 m of room for 0.5 m agents.
    NavBuildInput low = Floor();
    // A top at 0.45 that is 5 cm thick has its underside at 0.4 m. The way under it closes and the
    // path has to go round, more than the straight 6 m.
    AddTable(low, {0, 0, 0}, 0.45f);
    ASSERT_TRUE(nav().buildNow(low));
    EXPECT_FALSE(nav().isWalkable({0, 0, 0}));
    EXPECT_GT(nav().pathLength({0, 0, -3}, {0, 0, 3}), 6.3f);
}

/// A bed: a top 0.25 m thick on four 8 cm legs, its underside `underside` metres up.
struct Clearance {
    float underside;
    bool passable;
};
// Takes over the fixture's reset, so each clearance is tried on a world of its own.
class NavClearanceTest : public NavMeshTest, public ::testing::WithParamInterface<Clearance> {};

// Agents are 0.5 m tall: they pass under a top only with more room than that. Heights on a cell
// boundary (0.55 m is 11 cells) must not lose a cell to rounding.
TEST_P(NavClearanceTest, FloorUnderATopIsWalkableOnlyWithRoomForAnAgent) {
    const Clearance c = GetParam();
    NavBuildInput in = Floor();
    const float u = c.underside;
    in.meshes.push_back(Box({0.7f, u, 0.5f}, {2.3f, u + 0.25f, 2.5f}));
    for (float x : {0.74f, 2.26f})
        for (float z : {0.54f, 2.46f}) in.meshes.push_back(Box({x - 0.04f, 0, z - 0.04f}, {x + 0.04f, u, z + 0.04f}));
    ASSERT_TRUE(nav().buildNow(in));
    // The floor under the middle (the top, eroded, stays as an island out of reach).
    Vec3 p;
    // The reach of 0.3 m keeps the search on the floor: even the lowest top surface is at 0.4 +
    // 0.25 = 0.65 m and cannot be taken for it.
    EXPECT_EQ(nav().samplePosition({1.5f, 0, 1.5f}, 0.3f, p), c.passable);
    // The line at x = 1.5 runs beneath the middle of the top, from z = -1 to 4. Underneath it is 5
    // m; a detour round the top adds at least half a metre.
    const float straight = nav().pathLength({1.5f, 0, -1}, {1.5f, 0, 4});
    if (c.passable)
        EXPECT_NEAR(straight, 5, 0.05);
    else
        EXPECT_GT(straight, 5.5f);
}

// 0.45 m falls short of the agents' height and 0.55 m exceeds it by one cell of 0.05 m, so the
// cases lie close on both sides of the limit. Exactly 0.5 m is not tested.
INSTANTIATE_TEST_SUITE_P(Undersides, NavClearanceTest,
                         ::testing::Values(Clearance{0.40f, false}, Clearance{0.45f, false}, Clearance{0.55f, true},
                                           Clearance{0.60f, true}, Clearance{0.70f, true}));

TEST_F(NavMeshTest, TheAgentTypeComesFromTheSettingsAndANewOneRebuildsWhole) {
    NavBuildInput in = Floor();
    AddTable(in, {0, 0, 0}, 0.73f, 1.5f, 1.5f);
    ASSERT_TRUE(nav().buildNow(in));
    engine::Vec3 p;
    EXPECT_TRUE(nav().samplePosition({0, 0, 0}, 0.3f, p)) << "the small agents pass under the table";
    EXPECT_TRUE(nav().isWalkable({4.6f, 0, 0}));
    // Taller and wider agents: the same boxes asked for again build whole, for them.
    engine::NavSettings tall = navtest::SmallAgents();
    tall.agent = {0.5f, 1.8f, 0.4f};
    nav().configure(tall);
    nav().requestRebuild(in);
    nav().update(1.0f / 60);
    EXPECT_EQ(nav().lastBuildTiles(), nav().tileCount());
    EXPECT_FALSE(nav().samplePosition({0, 0, 0}, 0.3f, p)) << "under the table is too low for them";
    EXPECT_FALSE(nav().isWalkable({4.6f, 0, 0})) << "their wider radius keeps them farther from the edge";
    EXPECT_TRUE(nav().isWalkable({3.5f, 0, 3.5f}));
}

TEST_F(NavMeshTest, AreaBoxesRemoveOrMarkCells) {
    NavBuildInput in = Floor();
    in.modifiers.push_back(Area({1.5f, -0.1f, 1.5f}, {2.5f, 1, 2.5f}, 1));
    in.modifiers.push_back(Area({-2.7f, 0, -2.45f}, {-1.3f, 0.7f, -1.55f}, 3));  // under a table
    in.modifiers.push_back(Area({1.5f, 0, -2.5f}, {2.5f, 1, -1.5f}, 5));
    // Turned 45 degrees: a diamond around (-2, 0, 2).
    in.modifiers.push_back(Area({-2.5f, 0, 1.5f}, {-1.5f, 1, 2.5f}, 7, Quat::yaw(45)));
    AddTable(in, {-2, 0, -2}, 0.73f);
    ASSERT_TRUE(nav().buildNow(in));

    EXPECT_FALSE(nav().isWalkable({2, 0, 2}));
    EXPECT_FALSE(nav().isWalkable({2.6f, 0, 2})) << "kept an agent radius away, like a wall";
    EXPECT_EQ(nav().areaAt({-2, 0, -2}), 3);
    EXPECT_EQ(nav().areaAt({2, 0, -2}), 5);
    EXPECT_EQ(nav().areaAt({-2, 0, 2}), 7);
    EXPECT_EQ(nav().areaAt({-2, 0, 2.6f}), 7) << "inside the diamond, outside the unturned square";
    EXPECT_EQ(nav().areaAt({-1.55f, 0, 2.45f}), 0) << "inside the unturned square, outside the diamond";
    EXPECT_EQ(nav().areaAt({0, 0, 0}), 0);
    // Paths cross areas 3, 5 and 7 but not 1.
    EXPECT_GT(nav().pathLength({-4, 0, -2}, {4, 0, -2}), 0);
    EXPECT_GT(nav().pathLength({4, 0, 2}, {0, 0, 2}), 4.1f);
}

TEST_F(NavMeshTest, TiltedBoxIsARamp) {
    NavBuildInput in = Floor();
    // 4 m long, tilted 10 degrees about z: its top rises along x.
    in.meshes.push_back({{0, 0, 0}, {2, 0.1f, 1}, Quat::axisAngle({0, 0, 1}, 10)});
    ASSERT_TRUE(nav().buildNow(in));
    Vec3 p;
    ASSERT_TRUE(nav().samplePosition({1, 0.5f, 0}, 0.6f, p));
    // The top of a box tilted about the origin is at x * tan(a) + h / cos(a). With x = 1, h = 0.1
    // and 10 degrees this is 0.176 + 0.102 = 0.278 m.
    const float expected = 1 * std::tan(10 * 3.14159265f / 180) + 0.1f / std::cos(10 * 3.14159265f / 180);
    EXPECT_NEAR(p.y, expected, 0.08);
}

TEST_F(NavMeshTest, UnchangedInputDoesNotRebuild) {
    NavBuildInput in = Floor();
    AddTable(in, {0, 0, 0}, 0.75f);
    ASSERT_TRUE(nav().buildNow(in));
    const uint64_t builds = nav().buildCount();
    const int tiles = nav().tileCount();

    engine::AsyncOp same = nav().requestRebuild(in);
    EXPECT_FALSE(same.isDone()) << "operations complete in update()";
    // A time step of zero is enough: it completes operations without moving time on.
    nav().update(0);
    EXPECT_TRUE(same.ok());
    // The input equals what is already built, so the operation succeeds without a build being
    // counted.
    EXPECT_EQ(nav().buildCount(), builds);

    // A changed piece rebuilds only the tiles it reaches.
    in.meshes.push_back(Box({3, 0, 3}, {3.6f, 1, 3.6f}));
    engine::AsyncOp changed = nav().requestRebuild(in);
    EXPECT_TRUE(nav().rebuildPending());
    nav().update(0);
    EXPECT_TRUE(changed.ok());
    EXPECT_FALSE(nav().rebuildPending());
    EXPECT_EQ(nav().buildCount(), builds + 1);
    EXPECT_GE(nav().lastBuildTiles(), 1);
    // The new box is 0.6 m wide and tiles are 3.2 m, so even across a tile corner it touches no
    // more than four. They are replaced in place, which leaves the tile count as it was.
    EXPECT_LE(nav().lastBuildTiles(), 4);
    EXPECT_EQ(nav().tileCount(), tiles);
    EXPECT_FALSE(nav().isWalkable({3.3f, 0, 3.3f}));

    // Asking again for what was just built is free, and so is asking twice before it is built.
    engine::AsyncOp again = nav().requestRebuild(in);
    in.meshes.pop_back();
    engine::AsyncOp back1 = nav().requestRebuild(in);
    engine::AsyncOp back2 = nav().requestRebuild(in);
    nav().update(0);
    EXPECT_TRUE(again.ok());
    EXPECT_TRUE(back1.ok());
    EXPECT_TRUE(back2.ok());
    // Of the three requests, the first matches the mesh in place and the other two match each
    // other, so they cost a single build. All three operations still have to report success.
    EXPECT_EQ(nav().buildCount(), builds + 2);
    EXPECT_TRUE(nav().isWalkable({3.3f, 0, 3.3f}));
}

TEST_F(NavMeshTest, AsyncRebuildIsPutInPlaceByUpdate) {
    nav().setSynchronous(false);
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavBuildInput in = Floor();
    in.meshes.push_back(Box({-1, 0, -1}, {1, 1.5f, 1}));
    engine::AsyncOp op = nav().requestRebuild(in);
    // The worker has finished after this, yet nothing may change: the swap belongs to update(), so
    // queries give the same answers until then.
    nav().waitForWorker();
    EXPECT_FALSE(op.isDone());
    EXPECT_TRUE(nav().isWalkable({0, 0, 0})) << "the old mesh until update()";
    nav().update(1.0f / 60);
    EXPECT_TRUE(op.ok());
    EXPECT_FALSE(nav().isWalkable({0, 0, 0}));
    EXPECT_GE(nav().lastSwapMs(), 0);
}

TEST_F(NavMeshTest, FailedBuildKeepsTheOldMeshAndWarns) {
    auto& events = engine::EventLog::get();
    events.keepInMemory(true);
    // Records of earlier tests would spoil the exact count of warnings below.
    events.clearRecords();
    engine::log::setQuiet(true);
    ASSERT_TRUE(nav().buildNow(Floor()));
    NavBuildInput bad = Floor();
    bad.boundsSize = {0, 0, 0};
    EXPECT_FALSE(nav().buildNow(bad));
    EXPECT_TRUE(nav().isWalkable({0, 0, 0}));
    // Bounds 100 km wide fail as well as empty ones. The first failure is reported by buildNow()'s
    // result, this one through the operation, which must be done but not ok.
    bad.boundsSize = {100000, 20, 100000};
    engine::AsyncOp op = nav().requestRebuild(bad);
    nav().update(0);
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.ok());
    EXPECT_TRUE(nav().isWalkable({0, 0, 0}));
    int warnings = 0;
    for (const auto& r : events.records())
        if (r.value("type", "") == "log" && r.value("text", "").find("navigation") != std::string::npos) ++warnings;
    // One warning for each failed build, whichever way it was asked for.
    EXPECT_EQ(warnings, 2);
    events.keepInMemory(false);
    events.clearRecords();
}

TEST_F(NavMeshTest, ResetDropsTheMesh) {
    ASSERT_TRUE(nav().buildNow(Floor()));
    nav().setSynchronous(false);
    NavBuildInput in = Floor();
    in.meshes.push_back(Box({-1, 0, -1}, {1, 1.5f, 1}));
    engine::AsyncOp op = nav().requestRebuild(in);
    nav().reset();
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_FALSE(nav().isWalkable({0, 0, 0}));
    // Dropping the rebuild must still finish its operation, or whoever waits for it would wait
    // forever.
    EXPECT_TRUE(op.isDone());
    nav().update(0);
    EXPECT_FALSE(nav().hasMesh()) << "the dropped rebuild does not come back";
}

TEST(RegisterNav, ComponentsAndFieldsAreKnownByName) {
    auto& registry = engine::ComponentRegistry::get();
    engine::registerNavComponents(registry);
    engine::registerNavComponents(registry);
    auto agent = registry.create("NavMeshAgent");
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->typeName(), "NavMeshAgent");
    std::vector<std::string> problems;
    registry.applyFields(*agent, engine::Json::parse(R"({"speed": 2, "angularSpeed": 0, "acceleration": 20,
                           "stoppingDistance": 0.5, "radius": 0.3, "height": 0.6, "autoBraking": false})"),
                         {}, problems);
    EXPECT_TRUE(problems.empty());
    auto* a = dynamic_cast<engine::NavMeshAgent*>(agent.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed, 2);
    EXPECT_EQ(a->angularSpeed, 0);
    EXPECT_EQ(a->acceleration, 20);
    EXPECT_EQ(a->stoppingDistance, 0.5f);
    EXPECT_EQ(a->radius, 0.3f);
    EXPECT_EQ(a->height, 0.6f);
    EXPECT_FALSE(a->autoBraking);

    auto vol = registry.create("NavMeshModifierVolume");
    ASSERT_NE(vol, nullptr);
    auto* v = dynamic_cast<engine::NavMeshModifierVolume*>(vol.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->size, Vec3(1, 1, 1));
    EXPECT_EQ(v->area, engine::nav::kAreaNotWalkable) << "a volume that names no area cuts its cells out";
    registry.applyFields(*vol, engine::Json::parse(R"({"center": [0, 0.35, 0], "size": [1.4, 0.7, 0.9], "area": 5})"),
                         {}, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(v->center, Vec3(0, 0.35f, 0));
    EXPECT_EQ(v->size, Vec3(1.4f, 0.7f, 0.9f));
    EXPECT_EQ(v->area, 5);
}

}  // namespace
