// Agents that walk only some areas: the others are walls to them, for joysticks, paths and
// placement alike, while agents that walk every area go through. And a joystick run along a
// tile line stays on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/NavFixture.h"

namespace {
using engine::NavBuildInput;
using engine::NavMeshAgent;
using engine::Vec3;
namespace nav = engine::nav;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kEveryArea = -1;
constexpr int kFloorOnly = nav::areaBit(nav::kAreaWalkable);

/// A floor with a piece's area (3) across the middle: x -1..1, z -0.5..0.5.
NavBuildInput WithPiece() {
    NavBuildInput in = navtest::Floor(6.0f);
    in.modifiers.push_back(navtest::Area({-1, 0, -0.5f}, {1, 0.6f, 0.5f}, 3));
    return in;
}

bool InPiece(const Vec3& p) { return std::fabs(p.x) < 1.0f - 1e-3f && std::fabs(p.z) < 0.5f - 1e-3f; }

class NavAreaMaskTest : public NavFixture {
protected:
    NavMeshAgent* Spawn(const std::string& name, Vec3 at, int mask) {
        engine::GameObject* o = engine::SceneManager::get().createObject(name);
        o->transform().setPosition(at);
        auto* a = o->addComponent<NavMeshAgent>();
        a->areaMask = mask;
        return a;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) nav().update(kDt);
    }
};

TEST_F(NavAreaMaskTest, AJoystickRunsStraightAtAPieceAndStopsAtItsEdgeUnlessItWalksThere) {
    struct Case {
        const char* what;
        int mask;
        float x;  ///< 0 is a tile line of the grid
        bool stops;
    } cases[] = {
        {"floor only, on a tile line", kFloorOnly, 0.0f, true},
        {"floor only, beside it", kFloorOnly, 0.3f, true},
        {"every area", kEveryArea, 0.3f, false},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_TRUE(nav().buildNow(WithPiece()));
        NavMeshAgent* a = Spawn("child", {c.x, 0, 4}, c.mask);
        Step();
        a->setVelocity({0, 0, -3});
        float worstStep = 0, worstSide = 0;
        Vec3 last = a->transform().position();
        for (int i = 0; i < 120; ++i) {
            Step();
            const Vec3 p = a->transform().position();
            worstStep = std::max(worstStep, (p - last).length());
            worstSide = std::max(worstSide, std::fabs(p.x - c.x));
            if (c.stops) {
                EXPECT_FALSE(InPiece(p)) << c.what << ": inside at frame " << i;
            }
            last = p;
        }
        EXPECT_LT(worstStep, 0.06f) << c.what << ": 3 m/s is 5 cm a frame";
        EXPECT_LT(worstSide, 0.01f) << c.what << ": the stick says straight on";
        if (c.stops)
            EXPECT_NEAR(last.z, 0.5f, 0.03f) << c.what;
        else
            EXPECT_LT(last.z, -1.0f) << c.what;
        TearDown();
    }
    SetUp();
}

TEST_F(NavAreaMaskTest, AStepEndingJustAcrossATileCornerDoesNotJump) {
    // Exactly on the tile line x = 0, drifting a hair to its other side as it crosses z = 3.2:
    // Detour finds the end in no polygon there and would put the agent on a far wall.
    ASSERT_TRUE(nav().buildNow(WithPiece()));
    NavMeshAgent* a = Spawn("player", {0, 0, 4}, kEveryArea);
    Step();
    a->setVelocity({-6e-6f, 0, -3});
    Vec3 last = a->transform().position();
    for (int i = 0; i < 40; ++i) {
        Step();
        const Vec3 p = a->transform().position();
        ASSERT_LT((p - last).length(), 0.06f) << "frame " << i << " from z " << last.z << " to " << p.z;
        last = p;
    }
    EXPECT_LT(last.z, 2.2f);
}

TEST_F(NavAreaMaskTest, PathsAndPlacesKeepToTheAgentsAreas) {
    ASSERT_TRUE(nav().buildNow(WithPiece()));
    // Straight through the piece is 4 m; round its end, more.
    const Vec3 from{0.3f, 0, 2}, to{0.3f, 0, -2};
    EXPECT_NEAR(nav().pathLength(from, to), 4.0f, 0.05f);
    EXPECT_GT(nav().pathLength(from, to, kFloorOnly), 4.3f);

    NavMeshAgent* child = Spawn("child", from, kFloorOnly);
    Step();
    child->setDestination(to);
    for (int i = 0; i < 240; ++i) {
        Step();
        ASSERT_FALSE(InPiece(child->transform().position())) << "frame " << i;
    }
    EXPECT_FALSE(child->hasPath()) << "arrived";
    // Put into the piece, it stands beside it; a destination inside leads to its edge.
    child->warp({0.5f, 0, 0.1f});
    EXPECT_FALSE(InPiece(child->transform().position()));
    child->setDestination({0, 0, 0});
    Step(120);
    EXPECT_FALSE(InPiece(child->transform().position()));
    EXPECT_NEAR(std::fabs(child->transform().position().z), 0.5f, 0.05f);
    child->gameObject().setActive(false);

    // An agent of every area walks in (it would keep its distance from the child).
    NavMeshAgent* snake = Spawn("snake", from, kEveryArea);
    Step();
    snake->setDestination({0, 0, 0});
    Step(120);
    EXPECT_TRUE(InPiece(snake->transform().position()));
}

TEST_F(NavAreaMaskTest, MoreMasksThanTheCrowdHoldsWalkEveryAreaWithAWarning) {
    ASSERT_TRUE(nav().buildNow(WithPiece()));
    auto& events = engine::EventLog::get();
    events.keepInMemory(true);
    events.clearRecords();
    engine::log::setQuiet(true);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i <= nav::kMaxAreaMasks; ++i)
        agents.push_back(Spawn("a" + std::to_string(i), {-4, 0, -4.0f + i * 0.5f}, 1 | (i << 4)));
    Step();
    // The last, out of room, walks under the piece as an agent of every area would.
    NavMeshAgent* last = agents.back();
    agents.pop_back();
    for (NavMeshAgent* a : agents) a->gameObject().setActive(false);
    int warnings = 0;
    for (const auto& r : events.records())
        if (r.value("type", "") == "log" && r.value("text", "").find("area masks") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    events.keepInMemory(false);
    events.clearRecords();
    last->setDestination({0, 0, 0});
    Step(180);
    EXPECT_TRUE(InPiece(last->transform().position()));
}

}  // namespace
