/*
 * Projects a label's world position to canvas fractions and writes the result to its root's
 * anchors. Place runs the chain: Keep rejects or clamps the point, then Clear shifts it off labels
 * already recorded in this frame. Labels know of each other only through the active list and the
 * frame-stamped m_placed, so whichever is placed first keeps its spot and later ones give way.
 */
#include "ui/WorldLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "presentation/PostProcessing.h"

namespace {
// Far outside any canvas: where a label goes whose point is behind the camera.
constexpr engine::Vec2 kOutOfSight{-10.0f, -10.0f};
}  // namespace

void WorldLabel::awake() {
    m_canvas = gameObject().getComponent<engine::Canvas>();
    // The first match wins; with no such child m_root stays null and Place returns early.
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
    // With margin 0.01 and a width of 0.2, x is held to 0.11..0.89: a point at -0.1 lands on 0.11,
    // while one at -0.25 was already rejected.
    const float left = margin + halfW, right = 1 - margin - halfW;
    const float low = margin, high = 1 - topBand - size.y;
    // std::clamp needs low <= high, so a label too wide for the range is centred, and one too tall
    // rests on the bottom margin.
    anchor.x = left <= right ? std::clamp(at.x, left, right) : 0.5f;
    anchor.y = low <= high ? std::clamp(at.y, low, high) : low;
    return true;
}

// Anchors are bottom centres: x compares centre distance with half the summed widths, y compares
// spans rising from each anchor. Touching edges do not count.
bool WorldLabel::Covers(engine::Vec2 anchor, engine::Vec2 size, const Placed& other) const {
    return std::abs(anchor.x - other.anchor.x) < (size.x + other.size.x) * 0.5f &&
           anchor.y < other.anchor.y + other.size.y && other.anchor.y < anchor.y + size.y;
}

engine::Vec2 WorldLabel::Clear(engine::Vec2 anchor, engine::Vec2 size) const {
    const uint64_t frame = engine::Time::frameCount();
    const auto& labels = engine::ActiveList<WorldLabel>::all();
    const float high = 1 - topBand - size.y;
    auto clear = [&](engine::Vec2 at, float step) {
        // Each pass moves past one label; as many passes as labels settle any pile.
        for (size_t pass = 0; pass < labels.size(); ++pass) {
            bool moved = false;
            for (const WorldLabel* other : labels) {
                // The frame stamp skips positions left from earlier frames, and the initial
                // UINT64_MAX skips labels not placed yet.
                if (other == this || other->m_placed.frame != frame || !Covers(at, size, other->m_placed)) continue;
                // The sign of step picks the side: past a label at 0.40, both 0.05 high, up gives
                // 0.453 and down 0.347.
                at.y = step > 0 ? other->m_placed.anchor.y + other->m_placed.size.y + step
                                : other->m_placed.anchor.y - size.y + step;
                moved = true;
            }
            if (!moved) break;
        }
        return at;
    };
    const float gap = 0.003f;
    const engine::Vec2 up = clear(anchor, gap);
    // The downward search restarts from the original anchor.
    return up.y <= high ? up : clear(anchor, -gap);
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
        // Guards the divisions below; a zero reference size leaves the label out of sight.
        if (ref.x > 0 && ref.y > 0) {
            const engine::Vec2 fraction{size.x / ref.x, size.y / ref.y};
            if (Keep({at.x / ref.x, at.y / ref.y}, fraction, kept)) {
                anchor = Clear(kept, fraction);
                // Only a label that shows takes its place from the others.
                if (root->gameObject().activeInHierarchy() && engine::CanvasGroup::allVisible(root->gameObject()))
                    m_placed = {anchor, fraction, engine::Time::frameCount()};
            }
        }
    }
    root->setAnchorMin(anchor);
    root->setAnchorMax(anchor);
}
