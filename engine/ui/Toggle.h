#pragma once
// An on/off switch (a settings checkbox). Tells its listeners each time the state changes; its
// `graphic` (an object of the template, say a lit knob) is shown exactly while it is on.
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class GameObject;

class Toggle final : public Selectable {
public:
    static void describeFields(Fields<Toggle>& f);

    bool isOn() const { return m_isOn; }
    /// Sets the state; the listeners hear of it only when it changed.
    void setIsOn(bool on);
    UiEvent<bool>& onValueChanged() { return m_onValueChanged; }

    /// A tap: flips the state when input reaches it. Returns whether it did. Writes a "ui"
    /// record ("op": "toggle", "object", "on") before the listeners run.
    bool click();

protected:
    void awake() override { showGraphic(); }

private:
    void showGraphic();

    bool m_isOn = false;
    Ref<GameObject> m_graphic;
    UiEvent<bool> m_onValueChanged;
};

}  // namespace engine
