/*
 * Carries out the match's screen requests on the panel stack, translating each screen into a panel
 * type. OpenScene empties the stack and lays the joystick under the first screen, Show puts a
 * further screen on top, and CloseMatch takes panels off without opening another. Sound changes
 * that belong to a screen are made just before its panel is pushed.
 */
#include "ui/MatchPanels.h"

#include <string_view>

#include "characters/BaseControl.h"
#include "characters/CharacterSounds.h"
#include "core/SoundIds.h"
#include "ui/GamePanel.h"
#include "ui/JoystickPanel.h"
#include "ui/LocalPlayerSetting.h"
#include "ui/SetLocalPlayer.h"
#include "ui/SkinManager.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
std::string_view PanelOf(MatchScreens::Screen s) {
    using S = MatchScreens::Screen;
    // There is no default case, so a compiler can warn when a new screen is not handled. The
    // return below covers values outside the enumeration.
    switch (s) {
        case S::Start: return UIPanelType::GamePanel;
        case S::SkinShop: return UIPanelType::SkinPanel;
        case S::SkinReward: return UIPanelType::GetNewSkinPanel;
        case S::PropReward: return UIPanelType::GetNewPropPanel;
        case S::Win: return UIPanelType::WinPanel;
        case S::Lose: return UIPanelType::LosePanel;
    }
    return UIPanelType::GamePanel;
}
}  // namespace

void MatchPanels::Prepare() {
    // Both calls are made only so that the objects exist; the results are not needed.
    LocalPlayerSetting::Instance();
    SkinManager::Instance();
}

void MatchPanels::OpenScene(Screen first) {
    auto& panels = UIPanelManager::Instance();
    // More than any scene stacks: whatever the previous scene left goes.
    for (int i = 0; i < 10; ++i) panels.PopPanel();
    // Pushed first so that it lies below the screen, and hidden at once: it stays on the stack
    // until SetJoystickShown(true) reveals it.
    panels.PushPanel(UIPanelType::JoystickPanel);
    SetJoystickShown(false);
    // The showroom's screens have the menus' music (the start screen starts it itself).
    if (first != Screen::Start) CharacterSounds::Music(SoundIds::MenuMusic);
    panels.PushPanel(PanelOf(first));
}

void MatchPanels::SetJoystickShown(bool shown) {
    if (JoystickPanel* j = JoystickPanel::Instance()) j->gameObject().setActive(shown);
}

bool MatchPanels::JoystickShown() {
    // A query goes through Existing and answers false when there is no joystick panel.
    JoystickPanel* j = JoystickPanel::Existing();
    return j && j->gameObject().activeSelf();
}

void MatchPanels::ShowSnakeCount() {
    // The cast gives null when the game panel has not been created yet, and the call then does
    // nothing.
    if (auto* hud = dynamic_cast<GamePanel*>(UIPanelManager::Instance().FindCreatedPanel(UIPanelType::GamePanel)))
        hud->SetSnakeCount();
}

void MatchPanels::CloseMatch() {
    auto& panels = UIPanelManager::Instance();
    for (int i = 0; i < 5; ++i) panels.PopPanel();
}

void MatchPanels::Show(Screen screen) {
    // The result's jingle takes the music's place; the next start screen brings the loop back.
    if (screen == Screen::Win || screen == Screen::Lose) {
        // Silence comes before Play, so that it ends the music and not the jingle.
        CharacterSounds::Silence();
        CharacterSounds::Play(screen == Screen::Win ? SoundIds::Win : SoundIds::Lose);
    }
    UIPanelManager::Instance().PushPanel(PanelOf(screen));
}

BaseControl* MatchPanels::PresetPlayer() {
    SetLocalPlayer* binder = SetLocalPlayer::Existing();
    // Null both when there is no binder and when the binder has no character.
    return binder ? binder->control.get() : nullptr;
}
