#pragma once
// The player's options: sound and vibration switches (saved), a privacy button that reopens the
// consent dialog, a language button and a close button. An overlay over the start screen, made
// on first use by the HUD's gear; the game is paused (time scale 0) while it is open, and gets
// back the time scale it had.
#include "core/MyTimer.h"
#include "ui/PanelComponent.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

class SettingPanel final : public PanelComponent {
public:
    /// The live panel, or null before the first open.
    static SettingPanel* instance();
    /// Makes the panel on first use and enters it: the HUD's gear.
    static SettingPanel* Open();

    void OnEnter() override;
    void OnExit() override;
    bool IsOpen() const { return m_open; }

    /// The privacy button is offered (consent rules apply to this user).
    bool PrivacyShown() const;

protected:
    void awake() override;
    void update() override;

private:
    void ShowLanguage();
    void NextLanguage();

    // Bound by position from the template's binding list, in this order.
    engine::Button* m_Btn_Exit = nullptr;
    engine::Toggle* m_Tog_Sound = nullptr;
    engine::Toggle* m_Tog_Vibration = nullptr;
    engine::Button* m_Btn_Privacy = nullptr;
    engine::Button* m_Btn_Language = nullptr;
    engine::Text* m_Txt_Language = nullptr;

    bool m_polling = true;
    MyTimer m_pollTimer{0.5f};
    bool m_open = false;
    float m_foundTimeScale = 1.0f;
};
