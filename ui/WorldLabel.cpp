/*
 * Projects a world point to screen pixels, maps those to canvas coordinates and divides by the
 * reference resolution to get an anchor fraction, using the canvas and widget looked up once in
 * awake.
 */
#include "ui/WorldLabel.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace {
// Far outside any canvas: where a label goes whose point is behind the camera.
constexpr engine::Vec2 kOutOfSight{-10.0f, -10.0f};
}  // namespace

void WorldLabel::awake() {
    m_canvas = gameObject().getComponent<engine::Canvas>();
    for (engine::Transform* c : transform().children())
        if (auto* rt = c->gameObject().getComponent<engine::RectTransform>()) {
            m_root = rt;
            break;
        }
}

void WorldLabel::Place() {
    engine::RectTransform* root = m_root.get();
    const engine::Canvas* canvas = m_canvas.get();
    if (!root || !canvas) return;
    // Stays in force when there is no main camera as well as when the projection fails.
    engine::Vec2 anchor = kOutOfSight;
    const auto& ui = engine::UiRenderer::get();
    const float w = static_cast<float>(ui.screenWidth()), h = static_cast<float>(ui.screenHeight());
    engine::Vec2 px;
    if (const engine::Camera* cam = engine::Camera::main();
        cam && cam->worldToScreen(transform().position(), w, h, px)) {
        const engine::Vec2 at = engine::UiRenderer::screenToCanvas(*canvas, px, ui.screenWidth(), ui.screenHeight());
        const engine::Vec2 ref = canvas->referenceResolution();
        // With a 1000 x 2000 reference, a point at (250, 1000) gives anchor (0.25, 0.5).
        anchor = {at.x / ref.x, at.y / ref.y};
    }
    // Both anchors get the same value, so they meet in one point and don't stretch the widget.
    root->setAnchorMin(anchor);
    root->setAnchorMax(anchor);
}
