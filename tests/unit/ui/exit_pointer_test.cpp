// The arrow towards an exit out of sight: hidden while the exit is in view, otherwise at the
// edge of the screen on the exit's side, turned to it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/GameFixture.h"
#include "ui/ExitPointer.h"

namespace {
using engine::Vec2;
using engine::Vec3;

class ExitPointerTest : public GameFixture {};

TEST_F(ExitPointerTest, ItStandsAtTheEdgeOnTheExitsSideTurnedToItAndGoesWhenTheExitIsInView) {
    auto* p = engine::SceneManager::get().createObject("Pointer")->addComponent<ExitPointer>();
    struct Case {
        const char* what;
        Vec3 seen;  ///< the exit in the camera's axes: right, up, ahead
        bool shown;
        Vec2 at;  ///< screen fractions, from the left and the top (-1: not checked)
        float turn;
    } cases[] = {
        {"ahead, in view", {0.5f, -0.5f, 6}, false, {}, 0},
        {"far to the right", {20, 0, 6}, true, {1 - p->sideMargin, -1}, 90},
        {"far to the left", {-20, 0, 6}, true, {p->sideMargin, -1}, -90},
        {"far up ahead", {0, 30, 6}, true, {-1, p->topMargin}, 180},
        {"behind, low", {0, -2, -5}, true, {-1, 1 - p->bottomMargin}, 0},
    };
    for (const Case& c : cases) {
        Vec2 at{-5, -5};
        float turn = -999;
        ASSERT_EQ(p->Place(c.seen, 9.0f / 16.0f, 60.0f, at, turn), c.shown) << c.what;
        if (!c.shown) continue;
        if (c.at.x >= 0) {
            EXPECT_NEAR(at.x, c.at.x, 1e-4f) << c.what;
        }
        if (c.at.y >= 0) {
            EXPECT_NEAR(at.y, c.at.y, 1e-4f) << c.what;
        }
        EXPECT_GE(at.x, p->sideMargin - 1e-4f) << c.what;
        EXPECT_LE(at.x, 1 - p->sideMargin + 1e-4f) << c.what;
        EXPECT_GE(at.y, p->topMargin - 1e-4f) << c.what;
        EXPECT_LE(at.y, 1 - p->bottomMargin + 1e-4f) << c.what;
        EXPECT_NEAR(std::remainder(turn - c.turn, 360.0f), 0.0f, 0.5f) << c.what;
    }
}

}  // namespace
