/*
 * Flips a switch: click() logs the tap and fires the feedback, then setIsOn() updates the graphic
 * and tells the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TapFeedback.h"

namespace engine {

void Toggle::describeFields(Fields<Toggle>& f) {
    describeSelectable(f);
    f.add("isOn", &Toggle::m_isOn).add("graphic", &Toggle::m_graphic);
}

void Toggle::showGraphic() {
    if (GameObject* g = m_graphic.get(); g && g->activeSelf() != m_isOn) g->setActive(m_isOn);
}

void Toggle::setIsOn(bool on) {
    if (m_isOn == on) return;
    // Stored before the listeners run, so one that sets the same value again stops at the check
    // above.
    m_isOn = on;
    showGraphic();
    m_onValueChanged.invoke(on);
}

bool Toggle::click() {
    if (!acceptsInput()) return false;
    auto& events = EventLog::get();
    // The flip comes later, so a tap while off records true.
    if (events.enabled()) events.write("ui", Json{{"op", "toggle"}, {"object", gameObject().name()}, {"on", !m_isOn}});
    TapFeedback::fire();
    setIsOn(!m_isOn);
    return true;
}

}  // namespace engine
