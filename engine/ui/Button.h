#pragma once
// A button: runs its click listeners when tapped while it takes input.
#include <functional>
#include <utility>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public Selectable {
public:
    static void describeFields(Fields<Button>& f);

    void addListener(std::function<void()> listener) { m_onClick.addListener(std::move(listener)); }
    void removeAllListeners() { m_onClick.removeAllListeners(); }
    UiEvent<>& onClick() { return m_onClick; }

    /// Whether a tap would be taken now (see Selectable::acceptsInput).
    bool canClick() const { return acceptsInput(); }
    /// A tap: when it is taken, writes a "ui" click record to the event log and runs the
    /// listeners in the order added. Returns whether it was taken.
    bool click();

private:
    UiEvent<> m_onClick;
};

}  // namespace engine
