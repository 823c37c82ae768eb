/*
 * Projects the local player's character onto the joystick's canvas and passes the rectangle to
 * each direct child that has a joystick, on every lateUpdate. Enabling the panel only raises a
 * flag, which the next lateUpdate uses up to offer a held pointer before it refreshes the
 * rectangles.
 */
#include "ui/JoystickPanel.h"

#include <algorithm>

#include "characters/BaseControl.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UiRenderer.h"
#include "match/GameManager.h"

engine::Rect JoystickPanel::PlayerOnCanvas(const engine::GameObject& canvasObject) {
    GameManager* gm = GameManager::Existing();
    BaseControl* player = gm ? gm->localPlayer() : nullptr;
    const engine::Camera* cam = engine::Camera::main();
    const auto* canvas = canvasObject.getComponentInParent<engine::Canvas>();
    // The empty rectangle is still handed to the joystick, replacing the area of an earlier frame.
    if (!player || !cam || !canvas) return {};
    // The character from its feet to its head, as wide as it is tall at most.
    const engine::Vec3 feet = player->transform().position();
    const float height = player->IsSnack() ? 0.35f : 1.4f;
    const engine::Vec3 head = feet + engine::Vec3{0, height, 0};
    const engine::UiRenderer& ui = engine::UiRenderer::get();
    const int w = ui.screenWidth(), h = ui.screenHeight();
    engine::Vec2 a, b;
    if (!cam->worldToScreen(feet, static_cast<float>(w), static_cast<float>(h), a) ||
        !cam->worldToScreen(head, static_cast<float>(w), static_cast<float>(h), b))
        return {};
    const engine::Vec2 pa = engine::UiRenderer::screenToCanvas(*canvas, a, w, h);
    const engine::Vec2 pb = engine::UiRenderer::screenToCanvas(*canvas, b, w, h);
    const float top = std::max(pa.y, pb.y), bottom = std::min(pa.y, pb.y);
    // A child 200 units tall gets a half width of 90; a snake 30 units tall would get 36 and is
    // raised to the minimum of 40.
    const float half = std::max((top - bottom) * (player->IsSnack() ? 1.2f : 0.45f), 40.0f);
    const float cx = (pa.x + pb.x) * 0.5f;
    // The rectangle reaches 0.3 * half below the lower point, and its height grows by the same
    // amount so that the top edge stays put.
    return {cx - half, bottom - half * 0.3f, 2 * half, top - bottom + half * 0.3f};
}

// Offered at the frame's end, once the panel's canvas and joystick are enabled too.
void JoystickPanel::onEnable() { m_offerPointer = true; }

void JoystickPanel::lateUpdate() {
    if (m_offerPointer) {
        m_offerPointer = false;
        engine::UiRenderer::get().offerHeldPointer();
    }
    for (engine::Transform* t : transform().children())
        if (auto* stick = t->gameObject().getComponent<engine::OnScreenJoystick>())
            stick->setKeepClear(PlayerOnCanvas(t->gameObject()));
}
