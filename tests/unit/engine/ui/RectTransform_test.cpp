/*
 * Checks the rectangle maths of RectTransform in two stages. The first feeds computeRect a fixed
 * parent and a table of anchors, pivots and offsets, without any scene. The second builds small
 * object trees and asks worldRect, which works its way from an object up to the canvas.
 * Coordinates have y up, and a rectangle is given by its lower-left corner and size.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace {
using engine::Rect;
using engine::Vec2;

void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

struct AnchorCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

// The size is the anchor span plus sizeDelta. The pivot point is taken between the anchors in the
// pivot's proportion and moved by anchoredPosition, and the corner is that point minus pivot *
// size.
TEST(RectTransform, ComputeRectFollowsAnchorsPivotAndOffsets) {
    const Rect parent{100, 200, 400, 300};
    const AnchorCase cases[] = {
        {"stretched, no size delta: fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, {100, 200, 400, 300}},
        {"centred point anchor keeps its size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {},
         {50, 40},
         {275, 330, 50, 40}},
        {"lower-left anchor and pivot, offset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}, {110, 220, 50, 40}},
        {"upper-right anchor and pivot, inward offset",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {50, 40},
         {440, 440, 50, 40}},
        {"horizontal stretch, shrunk and raised",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 10},
         {-20, 60},
         {110, 330, 380, 60}},
        // The pivot picks its point between the anchors, so growth happens about the pivot.
        {"partial stretch, top-left pivot",
         {0.25f, 0.1f},
         {0.75f, 0.5f},
         {0, 1},
         {5, -5},
         {10, 10},
         {205, 215, 210, 130}},
    };
    // One object serves each case in turn, so the loop must set all five properties or a case
    // would inherit values from the one before.
    engine::RectTransform rt;
    for (const auto& c : cases) {
        rt.setAnchorMin(c.anchorMin);
        rt.setAnchorMax(c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setAnchoredPosition(c.anchoredPosition);
        rt.setSizeDelta(c.sizeDelta);
        // For the last case the anchors span x 200 to 400 and y 230 to 350, so the size is 210 x
        // 130. The top-left pivot point (200, 350) moves to (205, 345), which puts the corner at
        // (205, 345 - 130 = 215).
        expectRect(rt.computeRect(parent), c.expected, c.what);
    }
}

class RectTransformWorld : public ::testing::Test {
protected:
    void TearDown() override { engine::Application::resetEngineState(); }
    engine::SceneManager& sm = engine::SceneManager::get();
};

TEST_F(RectTransformWorld, WalksUpToTheCanvasPassingThroughPlainObjects) {
    auto* root = sm.createObject("Panel");
    root->addComponent<engine::Canvas>()->setReferenceResolution({800, 600});
    // The canvas spans its resolution whatever its own RectTransform says.
    auto* rootRt = root->addComponent<engine::RectTransform>();
    rootRt->setAnchorMin({0.5f, 0.5f});
    rootRt->setAnchorMax({0.5f, 0.5f});
    // Has no RectTransform, so it must hand its parent's rectangle down unchanged to the leaf.
    auto* plain = sm.createObject("Holder", &root->transform());
    auto* leaf = sm.createObject("Leaf", &plain->transform());
    auto* rt = leaf->addComponent<engine::RectTransform>();
    rt->setAnchorMin({0.5f, 0});
    rt->setAnchorMax({1, 0.5f});

    expectRect(engine::RectTransform::worldRect(*root), {0, 0, 800, 600}, "canvas");
    expectRect(engine::RectTransform::worldRect(*plain), {0, 0, 800, 600}, "plain object");
    // Anchors 0.5 to 1 of 800 give x 400 to 800, and 0 to 0.5 of 600 give y 0 to 300.
    expectRect(engine::RectTransform::worldRect(*leaf), {400, 0, 400, 300}, "leaf");
}

TEST_F(RectTransformWorld, WithoutACanvasStandsOnTheDefaultResolution) {
    auto* root = sm.createObject("Loose");
    auto* rt = root->addComponent<engine::RectTransform>();
    rt->setAnchorMin({0, 0.5f});
    rt->setAnchorMax({1, 1});
    // The fallback is 1080x1920, so the upper half starts at y 960 and is 960 high.
    expectRect(engine::RectTransform::worldRect(*root), {0, 960, 1080, 960}, "loose");
}

}  // namespace
