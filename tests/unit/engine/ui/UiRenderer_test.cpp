/*
 * Drives the UI renderer without a window: the tests build canvases and widgets in the scene, then
 * compare rectangles, count queued vertices, or send presses and releases and look at the clicks.
 * Canvas units run y up from the lower-left corner and screen pixels run y down; on the fixture's
 * 1080x1920 screen both have the same size, so tap points can be worked out from the anchors by
 * hand. Renderer and scene are shared instances, so the fixture resets them around each test. A
 * second fixture adds a scrolling view of five buttons.
 */
#include "engine/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/render/Batch2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::UiRenderer;
using engine::Vec2;

constexpr float kEps = 1e-3f;

void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
    EXPECT_NEAR(got.width, want.width, kEps) << what;
    EXPECT_NEAR(got.height, want.height, kEps) << what;
}

class UiRendererTest : public ::testing::Test {
protected:
    // The renderer outlives a test, so a press left open by an earlier one has to be cancelled
    // here, or the next release would belong to it. The screen size is set again for the same
    // reason.
    void SetUp() override {
        engine::Application::resetEngineState();
        ui.cancelPointer();
        ui.setScreenSize(1080, 1920);  // one canvas unit per pixel, y flipped
    }
    void TearDown() override {
        ui.cancelPointer();
        engine::Application::resetEngineState();
    }

    // Makes a root object with a canvas on it. Among canvases the higher sorting order lies on
    // top, whatever the order of creation.
    GameObject* canvas(const char* name, int sortingOrder = 0) {
        GameObject* o = sm.createObject(name);
        o->addComponent<engine::Canvas>()->setSortingOrder(sortingOrder);
        return o;
    }
    // A widget pinned by its anchors (fractions of the parent), filling their span.
    GameObject* widget(GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax) {
        GameObject* o = sm.createObject(name, &parent->transform());
        auto* rt = o->addComponent<engine::RectTransform>();
        rt->setAnchorMin(anchorMin);
        rt->setAnchorMax(anchorMax);
        return o;
    }
    // The listener holds a reference to the counter, so `clicks` must live as long as the button
    // can still be tapped.
    engine::Button* button(GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, int& clicks) {
        GameObject* o = widget(parent, name, anchorMin, anchorMax);
        o->addComponent<engine::Image>();
        auto* b = o->addComponent<engine::Button>();
        b->addListener([&clicks] { ++clicks; });
        return b;
    }
    // Taps a point given in canvas units (y up) on the 1080x1920 screen.
    bool tap(Vec2 canvasPos) {
        // Canvas y 260 becomes pixel y 1660. Press and release use the same pixel, so no drag can
        // start. The result tells whether the press was taken by some widget, which is not the
        // same as a click: a covering image takes it too.
        const Vec2 px{canvasPos.x, 1920.0f - canvasPos.y};
        const bool taken = ui.pointerDown(px);
        ui.pointerUp(px);
        return taken;
    }

    engine::SceneManager& sm = engine::SceneManager::get();
    UiRenderer& ui = UiRenderer::get();
};

TEST(UiRendererFit, ScalesToTheScreenHeightAndCentresTheColumn) {
    struct Case {
        const char* what;
        int w, h;
        float scale, offsetX, offsetY;
    };
    // The scale is the smaller of w / 1080 and h / 1920, and what is left over is split evenly on
    // both sides. For 1920x1080 that is min(1.78, 0.5625) = 0.5625; the column is 607.5 wide,
    // which leaves (1920 - 607.5) / 2 = 656.25 on the left. For 720x1920 the width gives 2/3, the
    // column is 1280 high, and (1920 - 1280) / 2 = 320 stays free above it.
    const Case cases[] = {
        {"phone at the reference size", 1080, 1920, 1.0f, 0.0f, 0.0f},
        {"smaller phone, same shape", 540, 960, 0.5f, 0.0f, 0.0f},
        {"wider phone: the height decides", 1440, 1920, 1.0f, 180.0f, 0.0f},
        {"landscape desktop: a portrait column", 1920, 1080, 0.5625f, 656.25f, 0.0f},
        {"narrower than the column: the width decides", 720, 1920, 720.0f / 1080.0f, 0.0f, 320.0f},
    };
    for (const auto& c : cases) {
        const auto f = UiRenderer::fit(engine::Canvas::kDefaultResolution, c.w, c.h);
        EXPECT_NEAR(f.scale, c.scale, 1e-5f) << c.what;
        EXPECT_NEAR(f.offsetX, c.offsetX, kEps) << c.what;
        EXPECT_NEAR(f.offsetY, c.offsetY, kEps) << c.what;
    }
}

TEST_F(UiRendererTest, CanvasAndScreenConvertBothWaysWithTheYFlip) {
    auto* c = canvas("Panel")->getComponent<engine::Canvas>();
    // Lower-left canvas corner is the bottom of the column on screen.
    expectRect(UiRenderer::canvasToScreen(*c, {0, 0, 100, 50}, 1080, 1920), {0, 1870, 100, 50}, "phone");
    // The whole canvas at scale 0.5625 is 607.5 x 1080. In the phone case above, a rect's y on
    // screen is that of its upper edge: 1920 - (0 + 50) = 1870.
    expectRect(UiRenderer::canvasToScreen(*c, {0, 0, 1080, 1920}, 1920, 1080), {656.25f, 0, 607.5f, 1080}, "landscape");

    const Vec2 points[] = {{0, 0}, {540, 960}, {1080, 1920}, {13, 1700}};
    for (const Vec2 p : points) {
        // A rect of no size has its corners in one point, so the flip moves no edge and x, y can
        // be fed straight back as a point.
        const Rect s = UiRenderer::canvasToScreen(*c, {p.x, p.y, 0, 0}, 1920, 1080);
        const Vec2 back = UiRenderer::screenToCanvas(*c, {s.x, s.y}, 1920, 1080);
        EXPECT_NEAR(back.x, p.x, kEps);
        EXPECT_NEAR(back.y, p.y, kEps);
    }
}

TEST_F(UiRendererTest, LocalScaleScalesTheRectAndItsChildrenAboutThePivot) {
    GameObject* root = canvas("Panel");
    GameObject* hint = widget(root, "Hint", {0.25f, 0.25f}, {0.75f, 0.75f});  // 540 x 960 at (270, 480)
    auto* rt = hint->getComponent<engine::RectTransform>();
    GameObject* icon = sm.createObject("Icon", &hint->transform());
    auto* irt = icon->addComponent<engine::RectTransform>();
    irt->setAnchorMin({1, 1});
    irt->setAnchorMax({1, 1});
    irt->setSizeDelta({100, 100});  // centred on the hint's top-right corner

    struct Case {
        const char* what;
        Vec2 pivot;
        float scale;
        Rect hint, icon;
    };
    // A scaled point is pivot + (point - pivot) * scale. For the pulse the pivot is (540, 960), so
    // the hint's left edge is 540 - 270 * 1.5 = 135. The icon's centre (810, 1440) goes to (945,
    // 1680), and half its new size of 150 taken off gives (870, 1605). Growing from the
    // lower-left, the pivot is (270, 480), the centre goes to (1350, 2400) and the icon starts at
    // (1250, 2300).
    const Case cases[] = {
        {"unscaled", {0.5f, 0.5f}, 1.0f, {270, 480, 540, 960}, {760, 1390, 100, 100}},
        {"pulse about the centre", {0.5f, 0.5f}, 1.5f, {135, 240, 810, 1440}, {870, 1605, 150, 150}},
        {"grow from the lower-left", {0, 0}, 2.0f, {270, 480, 1080, 1920}, {1250, 2300, 200, 200}},
        {"shrink to nothing", {0.5f, 0.5f}, 0.0f, {540, 960, 0, 0}, {540, 960, 0, 0}},
    };
    for (const auto& c : cases) {
        rt->setPivot(c.pivot);
        hint->transform().setLocalScale({c.scale, c.scale, 1});
        expectRect(UiRenderer::drawnRect(*hint), c.hint, c.what);
        expectRect(UiRenderer::drawnRect(*icon), c.icon, c.what);
    }
    // Scales multiply down the tree: the icon's own half size on a doubled parent.
    rt->setPivot({0.5f, 0.5f});
    // The parent's scale moves the icon's centre to (540 + 270 * 2, 960 + 480 * 2) = (1080, 1920),
    // while the size is 100 * 2 * 0.5 = 100. The icon's own scale changes its size but not where
    // its centre lies.
    hint->transform().setLocalScale({2, 2, 1});
    icon->transform().setLocalScale({0.5f, 0.5f, 1});
    expectRect(UiRenderer::drawnRect(*icon), {1030, 1870, 100, 100}, "nested scales");
    // Put back so that the screen check below starts from the unscaled icon at (760, 1390).
    icon->transform().setLocalScale({1, 1, 1});

    // On screen the same rect comes out flipped.
    rt->setPivot({0.5f, 0.5f});
    hint->transform().setLocalScale({1, 1, 1});
    // At scale 0.5 the left edge is 760 / 2 = 380 and the top is (1920 - 1390 - 100) / 2 = 215.
    expectRect(UiRenderer::screenRect(*icon, 540, 960), {380, 215, 50, 50}, "half-size screen");
}

TEST(UiRendererFill, CropsTheQuadAndItsUvByTheFillAmount) {
    using engine::FillMethod;
    const Rect full{100, 200, 400, 80};  // screen pixels, y down
    struct Case {
        const char* what;
        FillMethod method;
        float fill;
        Rect rect, uv;
    };
    // Rect and UV are cut by the same share, so the picture is cropped and not squeezed. A
    // vertical fill of 0.25 keeps 20 of 80 pixels at the bottom; with y down that starts at 200 +
    // 60 = 260, and the UV starts at 0.75. A radial fill keeps the full quad here because a pie is
    // no rectangle.
    const Case cases[] = {
        {"horizontal keeps the left part", FillMethod::Horizontal, 0.25f, {100, 200, 100, 80}, {0, 0, 0.25f, 1}},
        {"vertical keeps the bottom part", FillMethod::Vertical, 0.25f, {100, 260, 400, 20}, {0, 0.75f, 1, 0.25f}},
        {"empty bar", FillMethod::Horizontal, 0.0f, {100, 200, 0, 80}, {0, 0, 0, 1}},
        {"overfull is clamped", FillMethod::Vertical, 1.5f, {100, 200, 400, 80}, {0, 0, 1, 1}},
        {"no fill method draws it all", FillMethod::None, 0.3f, {100, 200, 400, 80}, {0, 0, 1, 1}},
        {"radial is cut by the batch", FillMethod::Radial360, 0.3f, {100, 200, 400, 80}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto got = UiRenderer::cropFill(full, c.method, c.fill);
        expectRect(got.rect, c.rect, c.what);
        expectRect(got.uv, c.uv, c.what);
    }
}

TEST_F(UiRendererTest, DrawsEachVisibleImageOnce) {
    // Without GL the batch still queues geometry: six vertices a quad.
    GameObject* root = canvas("GamePanel");
    // All these images may lie on the same spot: nothing is left out for being covered, so the
    // vertex count depends only on each image's own state and that of its parents.
    auto quadImage = [&](GameObject* parent, const char* name) {
        GameObject* o = widget(parent, name, {0.1f, 0.1f}, {0.9f, 0.9f});
        return o->addComponent<engine::Image>();
    };
    quadImage(root, "m_Img_image");
    quadImage(root, "m_Img_hidden")->gameObject().setActive(false);
    quadImage(root, "m_Img_clear")->setColor({1, 1, 1, 0});
    quadImage(root, "m_Img_off")->setEnabled(false);
    auto* bar = quadImage(root, "m_Img_timeView");
    bar->setFillMethod(engine::FillMethod::Horizontal);
    // A bar filled to 0 stays active and enabled but must queue nothing, not even a quad without
    // width.
    bar->setFillAmount(0);
    GameObject* faded = widget(root, "m_Group_ChoseBg", {0, 0}, {1, 1});
    faded->addComponent<engine::CanvasGroup>()->setAlpha(0);
    quadImage(faded, "m_Img_child");
    // A canvas inside another draws in its own turn, not twice.
    GameObject* nested = sm.createObject("Popup", &root->transform());
    nested->addComponent<engine::Canvas>()->setSortingOrder(3);
    quadImage(nested, "m_Img_popup");
    quadImage(nested, "m_Img_pie")->setFillMethod(engine::FillMethod::Radial360);

    engine::Batch2D batch;
    batch.begin(1080, 1920);
    ui.draw(batch, 1080, 1920);
    const size_t drawn = batch.vertexCount();
    // Only a lower bound, since the number of triangles in a pie is up to the batch; it needs at
    // least one, which is 3 vertices.
    EXPECT_GE(drawn, 2u * 6u + 3u) << "image, popup image and a pie";

    // The pie is the only part that is not a quad: take it away and count quads.
    GameObject::find("m_Img_pie")->setActive(false);
    // Beginning again starts the count over, so the next figure covers one draw alone.
    batch.begin(1080, 1920);
    ui.draw(batch, 1080, 1920);
    // Exactly m_Img_image and m_Img_popup remain. A nested canvas drawn by its parent as well
    // would add 6 more.
    EXPECT_EQ(batch.vertexCount(), 2u * 6u);

    bar->setFillAmount(0.5f);
    batch.begin(1080, 1920);
    ui.draw(batch, 1080, 1920);
    EXPECT_EQ(batch.vertexCount(), 3u * 6u) << "a half-full bar";
}

TEST_F(UiRendererTest, AButtonClicksWhenPressedAndReleasedInsideIt) {
    GameObject* root = canvas("GamePanel");
    int clicks = 0;
    button(root, "m_Btn_Play", {0.25f, 0.1f}, {0.75f, 0.18f}, clicks);  // x 270..810, y 192..345.6

    // A canvas y of 260 lies between the button's edges at 192 and 345.6.
    EXPECT_TRUE(tap({540, 260}));
    EXPECT_EQ(clicks, 1) << "tap inside";

    EXPECT_FALSE(tap({540, 1000}));
    EXPECT_EQ(clicks, 1) << "tap outside";

    // Pressed inside, dragged off and let go there: no click.
    EXPECT_TRUE(ui.pointerDown({540, 1920 - 260}));
    EXPECT_NE(ui.pressed(), nullptr);
    ui.pointerMove({540, 1920 - 1000});
    // The release is reported as taken although it lies outside, because it ends a press that a
    // widget had taken.
    EXPECT_TRUE(ui.pointerUp({540, 1920 - 1000}));
    EXPECT_EQ(clicks, 1) << "released outside";
    EXPECT_EQ(ui.pressed(), nullptr);

    // Dragged off and back on again still clicks.
    ui.pointerDown({540, 1920 - 260});
    // Leaving the button must not drop the press: only the place of the release decides about the
    // click.
    ui.pointerMove({540, 1920 - 1000});
    ui.pointerMove({600, 1920 - 300});
    ui.pointerUp({600, 1920 - 300});
    EXPECT_EQ(clicks, 2) << "released back inside";
}

TEST_F(UiRendererTest, FadingGroupsDecideWhetherTapsReachTheButton) {
    enum class Group { None, NotInteractable, NoRaycasts, DisabledGroup, FadedOut, GroupOnCanvas };
    struct Case {
        const char* what;
        Group group;
        bool taken;
        int clicks;
    };
    const Case cases[] = {
        {"no group", Group::None, true, 1},
        {"group not interactable", Group::NotInteractable, false, 0},
        {"group lets taps through", Group::NoRaycasts, false, 0},
        {"switched-off group does not count", Group::DisabledGroup, true, 1},
        {"faded out still takes taps", Group::FadedOut, true, 1},
        {"group on the canvas itself", Group::GroupOnCanvas, false, 0},
    };
    for (const auto& c : cases) {
        // Without this, the previous case's button would still lie under the tap, with a listener
        // that refers to a counter gone with its loop pass.
        engine::Application::resetEngineState();
        GameObject* root = canvas("Panel");
        // The row is the lower half, 1080 x 960, so its button spans x 270 to 810 and y 240 to
        // 720, and the tap at (540, 480) hits its centre.
        GameObject* row = widget(root, "Row", {0, 0}, {1, 0.5f});
        int clicks = 0;
        button(row, "m_Btn_child", {0.25f, 0.25f}, {0.75f, 0.75f}, clicks);
        switch (c.group) {
            case Group::None: break;
            case Group::NotInteractable: row->addComponent<engine::CanvasGroup>()->setInteractable(false); break;
            case Group::NoRaycasts: row->addComponent<engine::CanvasGroup>()->setBlocksRaycasts(false); break;
            // The group would block the button if it counted, so a click proves that disabling it
            // takes its settings out of play.
            case Group::DisabledGroup: {
                auto* g = row->addComponent<engine::CanvasGroup>();
                g->setInteractable(false);
                g->setEnabled(false);
                break;
            }
            // Alpha decides only about drawing. A group that should also let taps through needs
            // one of the other two settings.
            case Group::FadedOut: row->addComponent<engine::CanvasGroup>()->setAlpha(0); break;
            case Group::GroupOnCanvas: root->addComponent<engine::CanvasGroup>()->setInteractable(false); break;
        }
        EXPECT_EQ(tap({540, 480}), c.taken) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(UiRendererTest, TheTopmostWidgetTakesTheTap) {
    // Two canvases over the same spot: the higher sorting order is on top even when made first.
    GameObject* top = canvas("Dialog", 5);
    GameObject* bottom = canvas("GamePanel", 0);
    int topClicks = 0, bottomClicks = 0, laterClicks = 0;
    button(bottom, "Under", {0, 0}, {1, 1}, bottomClicks);
    // Spans x 432 to 648 and y 768 to 1152, so it covers the screen's centre but not (100, 100),
    // while the button under it fills its whole canvas.
    auto* dialogButton = button(top, "Ok", {0.4f, 0.4f}, {0.6f, 0.6f}, topClicks);

    tap({540, 960});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);
    tap({100, 100});
    EXPECT_EQ(bottomClicks, 1) << "outside the dialog's button the one below gets it";

    // A later sibling lies on top of an earlier one.
    button(top, "Later", {0.4f, 0.4f}, {0.6f, 0.6f}, laterClicks);
    // The point is at mid-height, where the y flip changes nothing: 1920 - 960 = 960.
    EXPECT_EQ(ui.hitTest({540, 960})->name(), "Later");
    tap({540, 960});
    EXPECT_EQ(laterClicks, 1);
    EXPECT_EQ(topClicks, 1);

    // Hidden, the later one no longer covers the first.
    GameObject::find("Later")->setActive(false);
    tap({540, 960});
    EXPECT_EQ(topClicks, 2);
    EXPECT_EQ(ui.hitTest({540, 960}), &dialogButton->gameObject());

    EXPECT_EQ(ui.hitTest({-5, 960}), nullptr) << "left of the column is outside every canvas";
}

TEST_F(UiRendererTest, ImagesStopTapsAndIconsPressTheirButton) {
    GameObject* root = canvas("Panel");
    int clicks = 0;
    // Spans x 108 to 540 and y 192 to 576. Its icon takes x 151 to 324 and y 230 to 538, so the
    // tap at (200, 300) lies in both.
    engine::Button* b = button(root, "m_Btn_Skin", {0.1f, 0.1f}, {0.5f, 0.3f}, clicks);
    // An icon inside the button: tapping it presses the button.
    widget(&b->gameObject(), "Icon", {0.1f, 0.1f}, {0.5f, 0.9f})->addComponent<engine::Image>();
    EXPECT_TRUE(tap({200, 300}));
    EXPECT_EQ(clicks, 1) << "icon";

    // An image laid over the button stops the tap; one that is no raycast target does not.
    GameObject* cover = widget(root, "Cover", {0, 0}, {1, 1});
    auto* image = cover->addComponent<engine::Image>();
    EXPECT_TRUE(tap({200, 300})) << "the cover takes it, so the 3D view does not";
    EXPECT_EQ(clicks, 1) << "covered";
    image->setRaycastTarget(false);
    tap({200, 300});
    EXPECT_EQ(clicks, 2) << "see-through cover";

    // A switched-off button still covers what is below it but does nothing.
    b->setInteractable(false);
    // The cover no longer takes taps, so it is the button, or the icon in it, that does. This
    // differs from a group that is not interactable, which lets the tap fall through.
    EXPECT_TRUE(tap({200, 300}));
    EXPECT_EQ(clicks, 2) << "not interactable";
}

TEST_F(UiRendererTest, AToggleFlipsOnTap) {
    GameObject* root = canvas("SettingPanel");
    GameObject* o = widget(root, "m_Tog_Sound", {0.4f, 0.4f}, {0.6f, 0.6f});
    // The toggle has no image here and takes the tap by itself. It starts switched off.
    auto* toggle = o->addComponent<engine::Toggle>();
    tap({540, 960});
    EXPECT_TRUE(toggle->isOn());
    tap({540, 960});
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(UiRendererTest, ATapOnAWidgetDestroyedWhilePressedIsForgotten) {
    GameObject* root = canvas("Panel");
    int clicks = 0;
    auto* b = button(root, "m_Btn_Play", {0, 0}, {1, 1}, clicks);
    ASSERT_TRUE(ui.pointerDown({540, 960}));
    GameObject::destroy(&b->gameObject());
    // Carries out the destruction between press and release. From here on `b` must not be used,
    // and the release below has to cope with having no target.
    sm.flushDestroyed();
    EXPECT_EQ(ui.pressed(), nullptr);
    ui.pointerUp({540, 960});
    EXPECT_EQ(clicks, 0);
}

}  // namespace

// --- scroll views ---------------------------------------------------------------------------------

class ScrollViewTest : public UiRendererTest {
protected:
    void SetUp() override {
        // The base set-up clears the scene, so it has to run before anything is built.
        UiRendererTest::SetUp();
        GameObject* root = canvas("Canvas");
        // The view: the middle fifth of the screen's height; its content holds five rows of a
        // button each, 200 units high, the first at the view's top.
        view = widget(root, "View", {0, 0.4f}, {1, 0.6f});  // canvas y 768 to 1152
        // The content is only as high as the view, 384, while its rows reach 1000 down. The scroll
        // range therefore has to come from the rows and not from the content's own rect.
        GameObject* content = widget(view, "Content", {0, 0}, {1, 1});
        scroll = view->addComponent<engine::ScrollRect>();
        scroll->setContent(content->getComponent<engine::RectTransform>());
        // Keeps sideways movement out, so the tests need to look at y alone.
        scroll->setHorizontal(false);
        for (int i = 0; i < 5; ++i) {
            // Row i spans 1152 - 200 (i + 1) to 1152 - 200 i.
            const float top = 1.0f - 200.0f * i / 384.0f, bottom = 1.0f - 200.0f * (i + 1) / 384.0f;
            // Anchors below 0 place a row under the content's lower edge. Row 4 has a bottom
            // anchor of 1 - 1000 / 384 = -1.604, which is canvas y 768 - 616 = 152.
            button(content, ("Row" + std::to_string(i)).c_str(), {0.1f, bottom}, {0.9f, top}, clicks[i]);
        }
    }
    // Grows as the content moves up, which brings the lower rows into view.
    float Offset() const { return scroll->content()->anchoredPosition().y; }
    /// Presses at `from`, moves to `to` in steps and lets go (canvas units).
    void Drag(Vec2 from, Vec2 to) {
        auto px = [](Vec2 c) { return Vec2{c.x, 1920.0f - c.y}; };
        ui.pointerDown(px(from));
        // Steps give the view moves to tell a drag from a tap before the release, as a finger
        // would.
        for (int s = 1; s <= 10; ++s)
            ui.pointerMove(px({from.x + (to.x - from.x) * s / 10, from.y + (to.y - from.y) * s / 10}));
        ui.pointerUp(px(to));
    }
    GameObject* view = nullptr;
    engine::ScrollRect* scroll = nullptr;
    int clicks[5] = {};
};

TEST_F(ScrollViewTest, WhatTheViewClipsAwayTakesNoTaps) {
    tap({540, 1052});  // row 0, inside the view
    // Row 2 spans 552 to 752, so without clipping this tap would land on it.
    tap({540, 660});   // row 2 lies below the view's bottom at 768
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[2], 0);
}

TEST_F(ScrollViewTest, ADragScrollsTheContentWithinItsExtentAndClicksNothing) {
    Drag({540, 1000}, {540, 1300});  // up by 300
    // The full 300 count, so the distance needed to recognise a drag is not lost. The pointer also
    // leaves the view, whose top is at 1152, and still scrolls it.
    EXPECT_FLOAT_EQ(Offset(), 300.0f);
    EXPECT_EQ(clicks[0] + clicks[1], 0) << "a drag is no tap";
    tap({540, 900});  // row 2 now spans 852 to 1052
    EXPECT_EQ(clicks[2], 1);
    Drag({540, 900}, {540, 1700});  // far past the last row
    // From 300, another 800 would give 1100; the limit is 616, the height of the rows less that of
    // the view.
    EXPECT_FLOAT_EQ(Offset(), 1000.0f - 384.0f) << "the last row stops at the view's bottom";
    Drag({540, 1000}, {540, 100});  // far back down
    // 616 - 900 would be -284, which is held at 0.
    EXPECT_FLOAT_EQ(Offset(), 0.0f) << "the first row stops at the view's top";
}

TEST_F(ScrollViewTest, APressThatHardlyMovesIsStillATap) {
    // 8 units each way is too little to become a drag, and (548, 1060) is still on row 0.
    Drag({540, 1052}, {548, 1060});
    EXPECT_EQ(clicks[0], 1);
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
}
