/*
 * Answers whether input reaches a widget: its own flag first, the fading groups last.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::acceptsInput() const {
    return m_interactable && isActiveAndEnabled() && CanvasGroup::allowsInput(gameObject());
}

}  // namespace engine
