#include "ui/SettingPanel.h"

#include "core/RunState.h"
#include "engine/kits/Kits.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/MatchPorts.h"
#include "match/PrefKeys.h"
#include "match/RunContext.h"
#include "presentation/AudioManager.h"
#include "ui/Localization.h"
#include "ui/Overlays.h"
#include "ui/UIPanelType.h"

namespace {
struct SettingRun {
    engine::Ref<SettingPanel> instance;
};
// The sound switch reads as on from this stored volume up.
constexpr float kSoundOnFrom = 0.01f;

bool ConsentRulesApply() { return engine::Kits::get().consent().status().rulesApply; }
}  // namespace

SettingPanel* SettingPanel::instance() {
    auto* run = RunState::find<SettingRun>();
    return run ? run->instance.get() : nullptr;
}

SettingPanel* SettingPanel::Open() {
    auto* panel = dynamic_cast<SettingPanel*>(Overlays::Get(UIPanelType::SettingPanel));
    if (panel) panel->OnEnter();
    return panel;
}

void SettingPanel::awake() {
    // 1. The live panel and its controls.
    RunState::get<SettingRun>().instance = engine::Ref<SettingPanel>(this);
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>()) {
        m_Btn_Exit = bind->get<engine::Button>(0);
        m_Tog_Sound = bind->get<engine::Toggle>(1);
        m_Tog_Vibration = bind->get<engine::Toggle>(2);
        m_Btn_Privacy = bind->get<engine::Button>(3);
        m_Btn_Language = bind->get<engine::Button>(4);
        m_Txt_Language = bind->get<engine::Text>(5);
    }
    // 2.-5. What the controls do.
    if (m_Btn_Exit) m_Btn_Exit->addListener([this] { OnExit(); });
    if (m_Tog_Sound)
        m_Tog_Sound->onValueChanged().addListener(
            [](bool on) { AudioManager::Instance()->ChangeSoundVolume(on ? 1.0f : 0.0f); });
    if (m_Tog_Vibration)
        m_Tog_Vibration->onValueChanged().addListener([](bool on) {
            GameData::SetCanShake(on ? 1 : 0);
            MatchPorts::get().Run().CanShake = on;
        });
    if (m_Btn_Privacy)
        m_Btn_Privacy->addListener([] {
            MatchPorts::get().Run().isOpenGPDR = true;
            engine::Kits::get().consent().showDialog();
        });
    if (m_Btn_Language) m_Btn_Language->addListener([this] { NextLanguage(); });
    // 6. The privacy button only for a user to whom consent rules apply.
    SetShown(m_Btn_Privacy, ConsentRulesApply());
    // 7. Hidden until entered; the panel root is the run's already.
    gameObject().setActive(false);
}

void SettingPanel::update() {
    if (!m_polling) return;
    // Unscaled: the game is paused while the panel is open.
    m_pollTimer.OnUpdate(engine::Time::unscaledDeltaTime());
    if (!m_pollTimer.IsFinish()) return;
    const bool apply = ConsentRulesApply();
    SetShown(m_Btn_Privacy, apply);
    if (apply) m_polling = false;  // once shown it stays
    m_pollTimer.ReStart();
}

bool SettingPanel::PrivacyShown() const { return m_Btn_Privacy && m_Btn_Privacy->gameObject().activeSelf(); }

void SettingPanel::OnEnter() {
    // 1. The pause, remembering the pace it found (entering again keeps the first one).
    if (!m_open) m_foundTimeScale = engine::Time::timeScale();
    m_open = true;
    engine::Time::setTimeScale(0.0f);
    // 2.-3. The switches as saved; a switch that changes runs its action as a tap would.
    auto& prefs = engine::prefs();
    if (m_Tog_Sound) m_Tog_Sound->setIsOn(prefs.getFloat(PrefKeys::SoundVolume, 1.0f) >= kSoundOnFrom);
    if (m_Tog_Vibration) m_Tog_Vibration->setIsOn(GameData::GetCanShake() != 0);
    ShowLanguage();
    // 4.
    if (!gameObject().activeSelf()) Overlays::Record("open", UIPanelType::SettingPanel);
    gameObject().setActive(true);
}

void SettingPanel::OnExit() {
    if (!m_open) return;
    m_open = false;
    engine::Time::setTimeScale(m_foundTimeScale);
    MatchPorts::get().Run().isOpenGPDR = false;
    gameObject().setActive(false);
    Overlays::Record("close", UIPanelType::SettingPanel);
}

void SettingPanel::ShowLanguage() {
    if (m_Txt_Language) m_Txt_Language->setText(Localization::GetString("LanguageName"));
}

void SettingPanel::NextLanguage() {
    const auto& codes = Localization::Languages();
    if (codes.empty()) return;
    size_t at = 0;
    while (at < codes.size() && codes[at] != Localization::CurrentLanguage()) ++at;
    Localization::ChangeLanguage(codes[(at + 1) % codes.size()]);
    ShowLanguage();
}
