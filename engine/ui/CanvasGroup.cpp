/*
 * Answers whether an object takes input or is visible by walking from it up to the root, where one
 * enabled group that refuses decides the result.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

void CanvasGroup::describeFields(Fields<CanvasGroup>& f) {
    f.add("alpha", &CanvasGroup::m_alpha)
        .add("interactable", &CanvasGroup::m_interactable)
        .add("blocksRaycasts", &CanvasGroup::m_blocksRaycasts);
}

// Clamped on reading too, because describeFields exposes the raw member and bypasses setAlpha().
float CanvasGroup::alpha() const { return clamp01(m_alpha); }
void CanvasGroup::setAlpha(float alpha) { m_alpha = clamp01(alpha); }

bool CanvasGroup::allowsInput(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* g = t->gameObject().getComponent<CanvasGroup>();
        if (g && g->enabled() && (!g->m_interactable || !g->m_blocksRaycasts)) return false;
    }
    return true;
}

// Tests each group's alpha alone, not their product: two nested groups at 0.5 still count as
// visible.
bool CanvasGroup::allVisible(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* g = t->gameObject().getComponent<CanvasGroup>();
        if (g && g->enabled() && g->alpha() <= 0.0f) return false;
    }
    return true;
}

}  // namespace engine
