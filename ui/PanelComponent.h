#pragma once
// The usual shape of a panel: a component on the panel template's root that shows its object on
// enter and hides it on exit; pause and resume change nothing (a paused panel stays visible).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "ui/BasePanel.h"

class PanelComponent : public engine::Component, public BasePanel {
public:
    engine::Transform& trans() override { return transform(); }
    void OnEnter() override { gameObject().setActive(true); }
    void OnPause() override {}
    void OnResume() override {}
    void OnExit() override { gameObject().setActive(false); }

protected:
    /// Shows or hides one of the panel's widgets; a widget the template lacks is skipped.
    static void SetShown(engine::Component* widget, bool shown) {
        if (widget) widget->gameObject().setActive(shown);
    }
};

/// A panel with no behaviour of its own yet (its template only).
class BasicPanel final : public PanelComponent {};
