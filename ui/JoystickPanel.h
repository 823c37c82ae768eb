#pragma once
// The panel holding the on-screen joystick. Pushed first at every level start and hidden at
// once; Play shows it, a revive shows it, the end of a match hides it.
#include "core/Singleton.h"
#include "engine/scene/GameObject.h"
#include "ui/BasePanel.h"

class JoystickPanel final : public Singleton<JoystickPanel>, public BasePanel {
public:
    static constexpr const char* kSingletonName = "JoystickPanel";

    engine::Transform& trans() override { return transform(); }
    void OnEnter() override { gameObject().setActive(true); }
    void OnPause() override {}
    void OnResume() override {}
    void OnExit() override { gameObject().setActive(false); }
};
