#pragma once
// The panel holding the on-screen joystick. Pushed first at every level start and hidden at
// once; Play shows it, a revive shows it, the end of a match hides it. Every frame, after the
// camera has moved, it tells the joystick where the player's character is on the screen, so
// that the joystick is drawn faint where it would cover it.
#include "core/Singleton.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiGeometry.h"
#include "ui/BasePanel.h"

class JoystickPanel final : public Singleton<JoystickPanel>, public BasePanel {
public:
    static constexpr const char* kSingletonName = "JoystickPanel";

    engine::Transform& trans() override { return transform(); }
    void OnEnter() override { gameObject().setActive(true); }
    void OnPause() override {}
    void OnResume() override {}
    void OnExit() override { gameObject().setActive(false); }

    /// The player's character on the screen, in the joystick's canvas units; empty without one.
    static engine::Rect PlayerOnCanvas(const engine::GameObject& canvasObject);

protected:
    /// Shown under a finger already down (held across Play or a revive): it steers at once.
    void onEnable() override;
    void lateUpdate() override;

private:
    bool m_offerPointer = false;
};
