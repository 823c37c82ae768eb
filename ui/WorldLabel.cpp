#include "ui/WorldLabel.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "presentation/PostProcessing.h"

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

void WorldLabel::describeFields(engine::Fields<WorldLabel>& f) {
    f.add("topBand", &WorldLabel::topBand).add("margin", &WorldLabel::margin);
}

bool WorldLabel::Keep(engine::Vec2 at, engine::Vec2 size, engine::Vec2& anchor) const {
    // Farther off than its own size: its thing is out of sight, and so is it.
    if (at.x < -size.x || at.x > 1 + size.x || at.y < -size.y || at.y > 1 + size.y) return false;
    const float halfW = size.x * 0.5f;
    const float left = margin + halfW, right = 1 - margin - halfW;
    const float low = margin, high = 1 - topBand - size.y;
    anchor.x = left <= right ? std::clamp(at.x, left, right) : 0.5f;
    anchor.y = low <= high ? std::clamp(at.y, low, high) : low;
    return true;
}

void WorldLabel::Place() {
    engine::RectTransform* root = m_root.get();
    const engine::Canvas* canvas = m_canvas.get();
    if (!root || !canvas) return;
    engine::Vec2 anchor = kOutOfSight;
    const auto& ui = engine::UiRenderer::get();
    const float w = static_cast<float>(ui.screenWidth()), h = static_cast<float>(ui.screenHeight());
    engine::Vec2 px;
    // A blink that has taken half the picture's light takes the labels with it.
    if (const engine::Camera* cam = engine::Camera::main();
        cam && PostProcessing::Darkness() < 0.5f && cam->worldToScreen(transform().position(), w, h, px)) {
        const engine::Vec2 at = engine::UiRenderer::screenToCanvas(*canvas, px, ui.screenWidth(), ui.screenHeight());
        const engine::Vec2 ref = canvas->referenceResolution();
        const engine::Vec2 size = root->sizeDelta();
        engine::Vec2 kept;
        if (ref.x > 0 && ref.y > 0 && Keep({at.x / ref.x, at.y / ref.y}, {size.x / ref.x, size.y / ref.y}, kept))
            anchor = kept;
    }
    root->setAnchorMin(anchor);
    root->setAnchorMax(anchor);
}
