/*
 * Registers each contact shadow in a shared list while it is enabled, and describes its settings
 * by name.
 */
#include "engine/render/ContactShadow.h"

#include "engine/ui/UiFieldCodecs.h"

namespace engine {

// Removal here as well as in onDisable() means the list cannot keep a pointer to a destroyed
// shadow.
ContactShadow::~ContactShadow() { m_active.remove(this); }

const std::vector<ContactShadow*>& ContactShadow::active() { return ActiveList<ContactShadow>::all(); }

void ContactShadow::onEnable() { m_active.add(this); }

void ContactShadow::onDisable() { m_active.remove(this); }

void ContactShadow::describeFields(Fields<ContactShadow>& f) {
    f.add("size", &ContactShadow::size)
        .add("offset", &ContactShadow::offset)
        .add("softness", &ContactShadow::softness)
        .add("opacity", &ContactShadow::opacity)
        .add("round", &ContactShadow::round)
        .add("ground", &ContactShadow::ground);
}

}  // namespace engine
