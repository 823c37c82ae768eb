#include "engine/ui/Toggle.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

void Toggle::describeFields(Fields<Toggle>& f) {
    describeSelectable(f);
    f.add("isOn", &Toggle::m_isOn);
}

void Toggle::setIsOn(bool on) {
    if (m_isOn == on) return;
    m_isOn = on;
    m_onValueChanged.invoke(on);
}

bool Toggle::click() {
    if (!acceptsInput()) return false;
    setIsOn(!m_isOn);
    return true;
}

}  // namespace engine
