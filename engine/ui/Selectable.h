#pragma once
// What every widget that takes input shares: the interactable flag and the rule for whether input
// reaches it now.
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;

class Selectable : public Component {
public:
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on) { m_interactable = on; }

    /// Active in the hierarchy, enabled, interactable, and no fading group on it or above it
    /// turns input off.
    bool acceptsInput() const;

protected:
    template <class T>
    static void describeSelectable(Fields<T>& f) {
        f.add("interactable", &Selectable::m_interactable);
    }

private:
    bool m_interactable = true;
};

}  // namespace engine
