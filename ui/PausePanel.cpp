/*
 * Freezes the match by holding the engine's time scale at zero while the panel is entered. OnEnter
 * stores the scale it finds and OnExit writes it back, so the two must come in pairs: a second
 * enter without an exit would store zero and leave the game standing still.
 */
#include "ui/PausePanel.h"

#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "match/GameManager.h"
#include "match/LevelFlow.h"
#include "ui/GamePanel.h"
#include "ui/SettingPanel.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

void PausePanel::awake() {
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>()) {
        m_Btn_Resume = bind->get<engine::Button>(0);
        m_Btn_Setting = bind->get<engine::Button>(1);
        m_Btn_Home = bind->get<engine::Button>(2);
    }
    if (m_Btn_Resume) m_Btn_Resume->addListener([this] { Resume(); });
    if (m_Btn_Setting) m_Btn_Setting->addListener([] { SettingPanel::Open(); });
    if (m_Btn_Home) m_Btn_Home->addListener([this] { Home(); });
}

bool PausePanel::CanPause() {
    GameManager* gm = GameManager::Existing();
    if (!gm || gm->IsGameOver() || gm->GameSpeed() <= 0.0f) return false;
    UIPanelManager& panels = UIPanelManager::Instance();
    const std::string_view top = panels.TopPanelType();
    if (top == UIPanelType::GuidePanel) return true;
    // The HUD is also on top at the start screen, so its type alone does not prove that play has
    // begun; the panel itself is asked.
    auto* game = dynamic_cast<GamePanel*>(panels.FindCreatedPanel(UIPanelType::GamePanel));
    return top == UIPanelType::GamePanel && game && !game->IsStartScreen();
}

void PausePanel::OnEnter() {
    m_foundTimeScale = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    gameObject().setActive(true);
}

void PausePanel::OnExit() {
    gameObject().setActive(false);
    engine::Time::setTimeScale(m_foundTimeScale);
}

void PausePanel::Resume() {
    // PopPanel names no panel, so this test keeps a click from closing some other panel on top.
    if (UIPanelManager::Instance().TopPanelType() == UIPanelType::PausePanel) UIPanelManager::Instance().PopPanel();
}

void PausePanel::Home() {
    // The match is given up: the level again from its start screen, as it stood.
    Resume();
    // Resume goes first so that the exit can restore the time scale before the level opens.
    LevelFlow::OpenCurrentLevel();
}
