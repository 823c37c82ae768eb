#pragma once
// The testers' debug canvas: level jumps, coins, the ads and A/B switches, wiping the saved
// data, the in-game log console, a test rewarded video, the banner and the social kit; and the
// music loop and the level analytics events, sent by hand. An overlay that exists only in
// debug mode: the HUD's coin icon opens it then, and nothing else does.
#include <cstdint>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "ui/PanelComponent.h"

namespace engine {
class Button;
class InputField;
class Text;
class Toggle;
}  // namespace engine

class SettingCanvas final : public PanelComponent {
public:
    /// The in-game log console's template.
    engine::TemplateRef debugConsolePrefab;
    /// The ads switch, wired in the template.
    engine::Ref<engine::Toggle> tog_ad;
    static void describeFields(engine::Fields<SettingCanvas>& f);

    /// The live canvas, or null before the first open.
    static SettingCanvas* Instance();
    /// Makes the canvas on first use and shows it: the HUD's coin icon in debug mode.
    static SettingCanvas* Open();

    void OnEnter() override;
    void OnExit() override;

    /// The console's object once known (made here or found in the scene); null before.
    engine::GameObject* debugConsole() const { return m_debugConsole.get(); }
    bool isShowBanner = false;

protected:
    void awake() override;
    void update() override;

private:
    /// Jumps to `level` when the game plays it; otherwise nothing but a warning.
    void JumpTo(int level);
    void ChangeLevel(int step);
    void SendCoins(int sign);
    void SwitchConsole();
    void SwitchBanner();
    void ShowBannerTexts();
    void SendProgression(const char* status, const char* line);

    engine::Ref<engine::GameObject> m_debugConsole;
    int m_shownLevel = INT32_MIN;
    bool m_musicOn = false;

    // Bound by position from the template's binding list, in this order.
    engine::Button* m_Btn_Close = nullptr;
    engine::InputField* m_Input_Lv = nullptr;
    engine::Button* m_Btn_ALevel = nullptr;
    engine::Button* m_Btn_BLevel = nullptr;
    engine::Text* m_Txt_Level = nullptr;
    engine::InputField* m_Input_Coin = nullptr;
    engine::Button* m_Btn_ACoin = nullptr;
    engine::Button* m_Btn_BCoin = nullptr;
    engine::Button* m_Btn_AB = nullptr;
    engine::Text* m_Txt_AB = nullptr;
    engine::Button* m_Btn_Clear = nullptr;
    engine::Button* m_Btn_Console = nullptr;
    engine::Button* m_Btn_ShowAd = nullptr;
    engine::Button* m_Btn_ShowAd2 = nullptr;
    engine::Text* m_Txt_banner = nullptr;
    engine::Button* m_Btn_TestBanner = nullptr;
    engine::Text* m_Txt_TestBanner = nullptr;
    engine::Button* m_Btn_InitSocial = nullptr;
    engine::Button* m_Btn_SocialIsLoggedIn = nullptr;
    engine::Button* m_Btn_SocialIsInit = nullptr;
    // Past the canvas's own twenty: the testers' extras.
    engine::Button* m_Btn_Music = nullptr;
    engine::Button* m_Btn_EventStart = nullptr;
    engine::Button* m_Btn_EventComplete = nullptr;
    engine::Button* m_Btn_EventFail = nullptr;
    engine::Button* m_Btn_EventRestart = nullptr;
};
