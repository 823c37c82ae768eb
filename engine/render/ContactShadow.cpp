#include "engine/render/ContactShadow.h"

#include <algorithm>

#include "engine/ui/UiFieldCodecs.h"

namespace engine {

namespace {
std::vector<ContactShadow*>& live() {
    static std::vector<ContactShadow*> shadows;
    return shadows;
}
}  // namespace

ContactShadow::~ContactShadow() { unlist(); }

const std::vector<ContactShadow*>& ContactShadow::active() { return live(); }

void ContactShadow::onEnable() {
    if (m_listed) return;
    live().push_back(this);
    m_listed = true;
}

void ContactShadow::onDisable() { unlist(); }

void ContactShadow::unlist() {
    if (!m_listed) return;
    auto& v = live();
    v.erase(std::find(v.begin(), v.end(), this));
    m_listed = false;
}

void ContactShadow::describeFields(Fields<ContactShadow>& f) {
    f.add("size", &ContactShadow::size)
        .add("offset", &ContactShadow::offset)
        .add("softness", &ContactShadow::softness)
        .add("opacity", &ContactShadow::opacity)
        .add("round", &ContactShadow::round)
        .add("ground", &ContactShadow::ground);
}

}  // namespace engine
