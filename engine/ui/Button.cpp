#include "engine/ui/Button.h"

#include <string>

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TapFeedback.h"

namespace engine {

void Button::describeFields(Fields<Button>& f) { describeSelectable(f); }

bool Button::click() {
    if (!acceptsInput()) return false;
    // Before the listeners, so that the log reads tap first, then what it caused.
    auto& events = EventLog::get();
    if (events.enabled()) events.write("ui", Json{{"op", "click"}, {"object", gameObject().name()}});
    TapFeedback::fire();
    m_onClick.invoke();
    return true;
}

}  // namespace engine
