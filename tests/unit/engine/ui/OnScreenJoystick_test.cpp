/*
 * Drives the on-screen joystick with simulated touches and reads the result from the global
 * engine::Joystick, as game code would. Touches mostly enter through UiRenderer in pixels, which
 * decides whether the joystick or another widget gets them; a few go straight to the component in
 * canvas units. From the touch-down on, the stick's value is the drag divided by the radius,
 * limited to length 1. Releasing the touch or hiding the panel must bring the value back to zero.
 * The tests also cover how the base and knob are found, placed and faded.
 */
#include "engine/ui/OnScreenJoystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Application.h"
#include "engine/input/Joystick.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr float kEps = 1e-4f;

// Canvas units to pixels on a 1080x1920 screen (one unit a pixel, y flipped).
Vec2 px(Vec2 canvas) { return {canvas.x, 1920.0f - canvas.y}; }

// The renderer, scene manager and joystick are shared singletons, so pointer and scene are cleared
// both before and after each test. Otherwise a touch left down by one test could reach into the
// next.
class OnScreenJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::resetEngineState();
        ui.cancelPointer();
        ui.setScreenSize(1080, 1920);
    }
    void TearDown() override {
        ui.cancelPointer();
        engine::Application::resetEngineState();
    }

    // The joystick panel as its template builds it: the lower half of the screen takes touches.
    engine::OnScreenJoystick* makePanel(int sortingOrder = 0) {
        GameObject* panel = sm.createObject("JoystickPanel");
        panel->addComponent<engine::Canvas>()->setSortingOrder(sortingOrder);
        GameObject* area = sm.createObject("Joystick", &panel->transform());
        auto* rt = area->addComponent<engine::RectTransform>();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 0.5f});
        // Alpha 0 keeps the area invisible, yet it still has to take touches, as the tests below
        // rely on.
        area->addComponent<engine::Image>()->setColor({1, 1, 1, 0});
        return area->addComponent<engine::OnScreenJoystick>();
    }

    // Reads the shared joystick and not the component, so it also proves that the component passes
    // its value on.
    static void expectValue(Vec2 want, const char* what) {
        const Vec2 v = engine::Joystick::get().value();
        EXPECT_NEAR(v.x, want.x, kEps) << what;
        EXPECT_NEAR(v.y, want.y, kEps) << what;
    }

    engine::SceneManager& sm = engine::SceneManager::get();
    engine::UiRenderer& ui = engine::UiRenderer::get();
};

TEST_F(OnScreenJoystickTest, DragReportsTheDirectionWithinTheRadius) {
    auto* stick = makePanel();
    // The expected values below are worked out for this radius, so another default should stop the
    // test here.
    ASSERT_EQ(stick->radius(), 150.0f);
    const Vec2 down{400, 500};
    struct Case {
        const char* what;
        Vec2 drag;  ///< from the touch, canvas units
        Vec2 value;
    };
    // A long diagonal drag keeps its direction and is cut to length 1, which makes each part the
    // square root of 0.5, about 0.707.
    const float d = std::sqrt(0.5f);
    // Within the radius the value is drag / 150, so (-30, -40) gives (-0.2, -0.2667). Beyond it
    // the length is cut to 1: (0, -900) gives (0, -1).
    const Case cases[] = {
        {"straight up by the radius", {0, 150}, {0, 1}},     {"half way to the right", {75, 0}, {0.5f, 0}},
        {"down and left", {-30, -40}, {-0.2f, -0.2666667f}}, {"far beyond the radius is clamped", {0, -900}, {0, -1}},
        {"diagonal beyond the radius", {400, 400}, {d, d}},  {"back on the base's centre", {0, 0}, {0, 0}},
    };
    ASSERT_TRUE(ui.pointerDown(px(down)));
    EXPECT_TRUE(stick->active());
    for (const auto& c : cases) {
        // Each drag is measured from the first touch and not from the previous move, so the cases
        // don't build on one another.
        ui.pointerMove(px({down.x + c.drag.x, down.y + c.drag.y}));
        expectValue(c.value, c.what);
    }
    // The last case left the stick at zero. Pushing it out again makes the release check mean
    // something.
    ui.pointerMove(px({down.x, down.y + 150}));
    ui.pointerUp(px({down.x, down.y + 150}));
    EXPECT_FALSE(stick->active());
    expectValue({0, 0}, "released");
}

TEST_F(OnScreenJoystickTest, TheBaseAppearsUnderTheTouchAndTheKnobFollows) {
    auto* stick = makePanel();
    // The parts are looked up before any touch, so they must exist as soon as the component has
    // been added.
    GameObject* base = stick->transform().find("Base") ? &stick->transform().find("Base")->gameObject() : nullptr;
    ASSERT_NE(base, nullptr) << "the parts are made when the template has none";
    GameObject* knob = &base->transform().find("Knob")->gameObject();
    EXPECT_FALSE(base->activeSelf()) << "hidden until touched";

    ASSERT_TRUE(ui.pointerDown(px({300, 700})));
    EXPECT_TRUE(base->activeInHierarchy());
    EXPECT_TRUE(knob->activeInHierarchy());
    const engine::Rect b = engine::UiRenderer::drawnRect(*base);
    EXPECT_NEAR(b.center().x, 300, kEps);
    EXPECT_NEAR(b.center().y, 700, kEps);
    // Twice the radius of 150.
    EXPECT_NEAR(b.width, 300, kEps) << "the base spans the radius both ways";

    // The area ends at y 960. A drag that began inside it goes on outside, and the knob is held at
    // 700 + 150 = 850.
    ui.pointerMove(px({300, 1200}));  // up past the radius, above the area too
    const Vec2 k = engine::UiRenderer::drawnRect(*knob).center();
    EXPECT_NEAR(k.x, 300, kEps);
    EXPECT_NEAR(k.y, 850, kEps) << "the knob stops at the radius";
    EXPECT_NEAR(engine::UiRenderer::drawnRect(*base).center().y, 700, kEps) << "the base stays put";

    ui.pointerUp(px({300, 1200}));
    EXPECT_FALSE(base->activeSelf());
}

// Here the knob is a sibling of the base and not its child, so placing it must not depend on the
// base being its parent.
TEST_F(OnScreenJoystickTest, AuthoredPartsBesideEachOtherAreUsed) {
    GameObject* panel = sm.createObject("JoystickPanel");
    panel->addComponent<engine::Canvas>();
    GameObject* area = sm.createObject("Joystick", &panel->transform());
    auto* rt = area->addComponent<engine::RectTransform>();
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 0.5f});
    GameObject* base = sm.createObject("Base", &area->transform());
    base->addComponent<engine::RectTransform>()->setSizeDelta({200, 200});
    GameObject* knob = sm.createObject("Knob", &area->transform());
    knob->addComponent<engine::RectTransform>()->setSizeDelta({80, 80});
    // Added after Base and Knob exist, so that it can find them and has no need to make its own.
    auto* stick = area->addComponent<engine::OnScreenJoystick>();
    stick->setRadius(100);
    EXPECT_EQ(area->transform().childCount(), 2u) << "no parts of its own";

    // Called on the component directly, so the points are canvas units with y up and need no px().
    // The area has no Image here either.
    ASSERT_TRUE(stick->pointerDown({500, 400}));
    stick->pointerMove({500, 300});
    expectValue({0, -1}, "down by the radius");
    EXPECT_NEAR(engine::UiRenderer::drawnRect(*base).width, 200, kEps) << "the authored size is kept";
    const Vec2 k = engine::UiRenderer::drawnRect(*knob).center();
    EXPECT_NEAR(k.x, 500, kEps);
    // The drag of 100 equals the radius set above, so the knob sits exactly at the touch, 400 -
    // 100 = 300.
    EXPECT_NEAR(k.y, 300, kEps);
}

TEST_F(OnScreenJoystickTest, OnlyTouchesInsideItsAreaStartIt) {
    auto* stick = makePanel();
    EXPECT_FALSE(ui.pointerDown(px({540, 1500}))) << "upper half";
    EXPECT_FALSE(stick->active());
    ui.pointerUp(px({540, 1500}));

    // The component checks its area itself and doesn't leave that to the renderer. The area
    // reaches up to y 960, and 1500 is above it.
    EXPECT_FALSE(stick->pointerDown({540, 1500})) << "asked directly";
    stick->gameObject().setActive(false);
    EXPECT_FALSE(stick->pointerDown({540, 500})) << "hidden panel";
    EXPECT_FALSE(ui.pointerDown(px({540, 500})));
    expectValue({0, 0}, "nothing moved");
}

TEST_F(OnScreenJoystickTest, AButtonOverTheAreaKeepsItsTap) {
    // The game panel lies below the joystick panel here, and its button still wins.
    for (int joystickOrder : {-1, 1}) {
        // Removes the objects of the previous round, which would otherwise still be there to take
        // touches.
        engine::Application::resetEngineState();
        auto* stick = makePanel(joystickOrder);
        GameObject* game = sm.createObject("GamePanel");
        game->addComponent<engine::Canvas>();
        GameObject* play = sm.createObject("m_Btn_Play", &game->transform());
        auto* rt = play->addComponent<engine::RectTransform>();
        // The button covers x 270 to 810 and y 192 to 345.6. The press at (540, 260) and the
        // release at (540, 300) are both inside, so the small move still counts as a click, while
        // (100, 260) is beside it.
        rt->setAnchorMin({0.25f, 0.1f});
        rt->setAnchorMax({0.75f, 0.18f});
        play->addComponent<engine::Image>();
        int clicks = 0;
        play->addComponent<engine::Button>()->addListener([&] { ++clicks; });

        EXPECT_TRUE(ui.pointerDown(px({540, 260})));
        EXPECT_FALSE(stick->active()) << "order " << joystickOrder;
        ui.pointerMove(px({540, 300}));
        expectValue({0, 0}, "the button had it");
        ui.pointerUp(px({540, 300}));
        EXPECT_EQ(clicks, 1) << "order " << joystickOrder;

        // Beside the button the joystick takes it.
        EXPECT_TRUE(ui.pointerDown(px({100, 260})));
        EXPECT_TRUE(stick->active());
        ui.pointerUp(px({100, 260}));
    }
}

TEST_F(OnScreenJoystickTest, HidingThePanelMidDragLetsGo) {
    auto* stick = makePanel();
    ASSERT_TRUE(ui.pointerDown(px({540, 400})));
    ui.pointerMove(px({690, 400}));
    expectValue({1, 0}, "dragged right");
    // Switches off the parent, not the joystick's own object, so the component must notice when it
    // goes inactive through its hierarchy. The value has to drop at once, with no frame or pointer
    // event in between.
    stick->transform().parent()->gameObject().setActive(false);
    EXPECT_FALSE(stick->active());
    expectValue({0, 0}, "hidden");
    ui.pointerMove(px({540, 550}));
    expectValue({0, 0}, "moves after hiding are ignored");
    ui.pointerUp(px({540, 550}));
}

}  // namespace

namespace {

TEST_F(OnScreenJoystickTest, IsDrawnFaintWhereItWouldCoverTheKeepClearRectangle) {
    auto* stick = makePanel();
    // The player's character stands above the middle of the lower half.
    stick->setKeepClear({500, 600, 80, 200});
    // Returns -1 when the part or its Image is missing. No expected alpha is negative, so that
    // shows up as a failure and not as a crash.
    const auto alphaOf = [&](const char* part) {
        const engine::Transform* t = stick->transform().find(part);
        const auto* image = t ? t->gameObject().getComponent<engine::Image>() : nullptr;
        return image ? image->color().a : -1.0f;
    };
    struct Case {
        const char* what;
        Vec2 down;
        bool faint;
    };
    // A touch at (540, 480) is below the rectangle, but its base reaches up to 630 and so
    // overlaps. At (950, 200) the base starts at x 800 and stays clear.
    for (const Case& c : {Case{"far to the left", {100, 300}, false}, Case{"right on the character", {540, 650}, true},
                          Case{"just below its feet, the base still overlapping", {540, 480}, true},
                          Case{"low on the right", {950, 200}, false}}) {
        ASSERT_TRUE(ui.pointerDown(px(c.down))) << c.what;
        EXPECT_EQ(stick->faint(), c.faint) << c.what;
        const float full = 1.0f, faint = engine::OnScreenJoystick::kFaint;
        EXPECT_NEAR(alphaOf("Base"), c.faint ? faint * full : full, kEps) << c.what;
        // Steering is the same either way.
        ui.pointerMove(px({c.down.x, c.down.y + 150}));
        expectValue({0, 1}, c.what);
        ui.pointerUp(px({c.down.x, c.down.y + 150}));
    }
    // The character moves away mid-drag: full again.
    ASSERT_TRUE(ui.pointerDown(px({540, 650})));
    // An empty rectangle covers nothing. The faint state must follow from this call alone, without
    // waiting for the next pointer move.
    stick->setKeepClear({});
    EXPECT_FALSE(stick->faint());
    ui.pointerUp(px({540, 650}));
}

}  // namespace
