#pragma once
// An on/off switch (a settings checkbox). Tells its listeners each time the state changes.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle final : public Selectable {
public:
    static void describeFields(Fields<Toggle>& f);

    bool isOn() const { return m_isOn; }
    /// Sets the state; the listeners hear of it only when it changed.
    void setIsOn(bool on);
    UiEvent<bool>& onValueChanged() { return m_onValueChanged; }

    /// A tap: flips the state when input reaches it. Returns whether it did.
    bool click();

private:
    bool m_isOn = false;
    UiEvent<bool> m_onValueChanged;
};

}  // namespace engine
