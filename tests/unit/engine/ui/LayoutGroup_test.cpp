/*
 * Runs the horizontal, vertical and grid layout groups on small scenes and compares where the
 * children end up in canvas space. Each test builds a canvas and a group, adds children, sets the
 * group's options and then calls layout() directly, so no frame loop is involved. The y axis
 * points up, so a row's top edge is its largest y and stacking downwards means falling y values.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {
using engine::Rect;
using engine::RectTransform;

void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// A 1000x1000 canvas holding one group of a fixed size in its middle. The children's places are
// checked through worldRect, so the layout and the rectangle maths must agree.
class LayoutGroupTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Application::resetEngineState(); }

    // The group keeps its default centre anchors and pivot, so its lower-left corner is at (500 -
    // w/2, 500 - h/2). A 500x200 group therefore starts at (250, 400).
    engine::GameObject* makeGroup(float w, float h) {
        auto* canvas = sm.createObject("Canvas");
        canvas->addComponent<engine::Canvas>()->setReferenceResolution({1000, 1000});
        auto* group = sm.createObject("Group", &canvas->transform());
        group->addComponent<RectTransform>()->setSizeDelta({w, h});
        return group;
    }
    RectTransform* child(engine::GameObject* group, const char* name, float w, float h) {
        auto* o = sm.createObject(name, &group->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->setSizeDelta({w, h});
        return rt;
    }
    static Rect world(RectTransform* rt) { return RectTransform::worldRect(rt->gameObject()); }

    engine::SceneManager& sm = engine::SceneManager::get();
};

TEST_F(LayoutGroupTest, HorizontalSharesTheWidthAndSkipsInactiveAndPlainChildren) {
    auto* group = makeGroup(500, 200);  // at (250, 400)
    auto* h = group->addComponent<engine::HorizontalLayoutGroup>();
    // The order is left, right, top, bottom. That leaves 500 - 10 - 20 = 470 across and 200 - 5 -
    // 15 = 180 up, starting 15 above the group's lower edge.
    h->setPadding({10, 20, 5, 15});
    h->setSpacing(10);
    h->setChildControlWidth(true);
    h->setChildControlHeight(false);
    h->setChildAlignment(engine::Alignment::MiddleCenter);
    auto* a = child(group, "A", 30, 50);
    auto* hidden = child(group, "Hidden", 30, 50);
    hidden->gameObject().setActive(false);
    hidden->setAnchoredPosition({7, 7});
    // Has no RectTransform, so it gets no share. Had it been counted, each width would be (470 -
    // 20) / 3 = 150 and not 230.
    sm.createObject("NoRect", &group->transform());
    auto* c = child(group, "C", 30, 100);
    c->setPivot({0, 0});  // placing must account for the pivot

    h->layout();

    // Inner space 470 x 180 from (10, 15); two children share 470 - 10.
    expectRect(world(a), {260, 480, 230, 50}, "A");
    // C starts after A and the gap, at 260 + 230 + 10 = 500. Its height isn't controlled, so it
    // stays 100 and is centred at 415 + (180 - 100) / 2 = 455.
    expectRect(world(c), {500, 455, 230, 100}, "C");
    EXPECT_EQ(hidden->anchoredPosition(), (engine::Vec2{7, 7}));
}

TEST_F(LayoutGroupTest, VerticalStacksDownwardsAlignedAndIsStableWhenRepeated) {
    auto* group = makeGroup(300, 400);  // at (350, 300)
    auto* v = group->addComponent<engine::VerticalLayoutGroup>();
    v->setSpacing(5);
    v->setChildControlWidth(false);
    v->setChildControlHeight(false);
    // The stack is 50 + 5 + 80 = 135 high and sits on the group's lower edge at 300, with B
    // lowest. A then starts at 300 + 80 + 5 = 385, and both end at the right edge, 650.
    v->setChildAlignment(engine::Alignment::LowerRight);
    auto* a = child(group, "A", 100, 50);
    auto* b = child(group, "B", 200, 80);

    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads the sizes the first one wrote
        v->layout();
        expectRect(world(a), {550, 385, 100, 50}, pass ? "A again" : "A");
        expectRect(world(b), {450, 300, 200, 80}, pass ? "B again" : "B");
    }
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheTopLeftWithAsManyColumnsAsFit) {
    auto* group = makeGroup(350, 300);  // at (325, 350)
    auto* g = group->addComponent<engine::GridLayoutGroup>();
    g->setCellSize({100, 50});
    g->setSpacing({10, 20});
    g->setPadding({5, 0, 0, 0});
    RectTransform* cells[5];
    const char* names[5] = {"0", "1", "2", "3", "4"};
    // Created at 1x1, so the cell size can only come from the grid.
    for (int i = 0; i < 5; ++i) cells[i] = child(group, names[i], 1, 1);

    // A fourth column would need 4 * 100 + 3 * 10 = 430 units, more than the 345 there are. The
    // top row starts at 650 - 50 = 600 and the next one 50 + 20 lower, at 530.
    g->layout();

    // 345 wide inside: three columns of 100 with 10 between.
    const Rect expected[5] = {
        {330, 600, 100, 50}, {440, 600, 100, 50}, {550, 600, 100, 50}, {330, 530, 100, 50}, {440, 530, 100, 50}};
    for (int i = 0; i < 5; ++i) expectRect(world(cells[i]), expected[i], names[i]);
}

}  // namespace
