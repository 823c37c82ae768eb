/*
 * Picks the less crowded of two screen bands for a hint bubble. Gather turns characters into
 * weighted boxes in screen fractions, Choose compares what Covered sums up for each band, and
 * Place writes the chosen band into the bubble's anchors. No state is kept here, so the caller
 * carries the boxes and the current slot between the steps.
 */
#include "ui/HintSlot.h"

#include <algorithm>

#include "characters/BaseControl.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "match/GameManager.h"

namespace {
constexpr float kPlayerWeight = 3.0f;
}  // namespace

float HintSlot::Covered(const std::vector<Box>& boxes, Slot slot) {
    const float y0 = slot == Upper ? kUpperMin : kLowerMin, y1 = slot == Upper ? kUpperMax : kLowerMax;
    float sum = 0;
    for (const Box& b : boxes) {
        // Smaller end minus larger start gives the overlap, negative when the two miss each other.
        // Both signs are tested because two negatives would multiply into a positive area. A
        // player box 0.1 wide across the whole upper band adds 0.1 * 0.09 * 3 = 0.027.
        const float w = std::min(b.x1, kRight) - std::max(b.x0, kLeft);
        const float h = std::min(b.y1, y1) - std::max(b.y0, y0);
        if (w > 0 && h > 0) sum += w * h * b.weight;
    }
    return sum;
}

HintSlot::Slot HintSlot::Choose(const std::vector<Box>& boxes, Slot current) {
    const float upper = Covered(boxes, Upper), lower = Covered(boxes, Lower);
    // Typically both are 0 because no box touches either band; keeping the slot spares the bubble
    // a pointless jump.
    if (upper == lower) return current;
    return upper < lower ? Upper : Lower;
}

void HintSlot::Gather(std::vector<Box>& out) {
    out.clear();
    GameManager* gm = GameManager::Existing();
    const engine::Camera* cam = engine::Camera::main();
    if (!gm || !cam) return;
    const BaseControl* player = gm->localPlayer();
    const auto& ui = engine::UiRenderer::get();
    const float w = static_cast<float>(ui.screenWidth()), h = static_cast<float>(ui.screenHeight());
    auto at = [&](const engine::Vec3& p, engine::Vec2& f) {
        if (!cam->worldToScreen(p, w, h, f)) return false;
        // Bands count y from the bottom, hence the flip: 300 on a screen 1000 high becomes 0.7.
        f = {f.x / w, 1 - f.y / h};
        return true;
    };
    for (const BaseControl* c : gm->SnackList()) {
        if (!c || !c->gameObject().activeInHierarchy() || (c != player && !c->IsSnack())) continue;
        // Feet to head, as wide as a character stands, in screen fractions (y up).
        const engine::Vec3 feet = c->transform().position();
        // A child with the charge bar over its head.
        const float height = c->IsSnack() ? 0.35f : 2.0f, half = c->IsSnack() ? 0.45f : 0.4f;
        engine::Vec2 a, b, l, r;
        if (!at(feet, a) || !at(feet + engine::Vec3{0, height, 0}, b) || !at(feet + engine::Vec3{-half, 0, 0}, l) ||
            !at(feet + engine::Vec3{half, 0, 0}, r))
            continue;
        // Covered needs x0 <= x1 and y0 <= y1, whichever way the camera is turned.
        out.push_back({std::min(l.x, r.x), std::min(a.y, b.y), std::max(l.x, r.x), std::max(a.y, b.y),
                       c == player ? kPlayerWeight : 1.0f});
    }
}

void HintSlot::Place(engine::GameObject& bubble, Slot slot) {
    auto* rt = bubble.getComponent<engine::RectTransform>();
    if (!rt) return;
    const float y0 = slot == Upper ? kUpperMin : kLowerMin, y1 = slot == Upper ? kUpperMax : kLowerMax;
    if (rt->anchorMin().y == y0 && rt->anchorMax().y == y1) return;
    rt->setAnchorMin({kLeft, y0});
    rt->setAnchorMax({kRight, y1});
}
