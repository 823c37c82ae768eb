#pragma once
// The pause in a running match, opened by the back key (Escape): the match stands still (time
// scale 0) under a dimmed screen offering to resume, the settings panel, and home (the level's
// start screen, the match given up). The back key again resumes. On the panel stack, over the
// HUD; the time scale it found comes back when it closes.
#include "ui/PanelComponent.h"

namespace engine {
class Button;
}  // namespace engine

class PausePanel final : public PanelComponent {
public:
    void OnEnter() override;
    void OnExit() override;

    /// Whether the back key pauses now: a match runs (past Play, not decided) with the HUD or a
    /// hint bubble on top.
    static bool CanPause();

protected:
    void awake() override;

private:
    void Resume();
    void Home();

    float m_foundTimeScale = 1.0f;

    // Bound by position from the template's binding list, in this order.
    engine::Button* m_Btn_Resume = nullptr;
    engine::Button* m_Btn_Setting = nullptr;
    engine::Button* m_Btn_Home = nullptr;
};
