#include "ui/BackKey.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/GamePanel.h"
#include "ui/PausePanel.h"
#include "ui/SettingPanel.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
/// The panel's way back: the first of the names that is shown and takes a tap.
engine::Button* WayBack(engine::Transform& root, std::initializer_list<const char*> names = {
                                                     "m_Btn_Return", "m_Btn_Back", "m_Btn_Close", "m_Btn_Resume"}) {
    for (const char* name : names) {
        std::vector<engine::Button*> buttons;
        root.gameObject().getComponentsInChildren(buttons, false);
        for (engine::Button* b : buttons)
            if (b->gameObject().name() == name && b->gameObject().activeInHierarchy() && b->canClick()) return b;
    }
    return nullptr;
}

const char* Spell(BackResult r) {
    switch (r) {
        case BackResult::Closed: return "closed";
        case BackResult::Paused: return "paused";
        case BackResult::Quit: return "quit";
        case BackResult::Nothing: break;
    }
    return "none";
}
}  // namespace

BackResult PressBack() {
    UIPanelManager& panels = UIPanelManager::Instance();
    std::string top(panels.TopPanelType());
    BackResult result = BackResult::Nothing;
    SettingPanel* settings = SettingPanel::instance();
    if (settings && settings->IsOpen()) {
        // The settings panel opens over the stack, not on it: while it is open it is on top, and
        // the key closes it (it never quits the game from under it).
        top = UIPanelType::SettingPanel;
        if (engine::Button* back = WayBack(settings->trans(), {"m_Btn_Exit"})) {
            back->click();
            result = BackResult::Closed;
        }
    } else if (PausePanel::CanPause()) {
        // A running match stands still under the pause panel (a hint bubble on top or not).
        if (panels.PushPanel(UIPanelType::PausePanel)) result = BackResult::Paused;
    } else if (BasePanel* panel = panels.FindCreatedPanel(top)) {
        if (top == UIPanelType::GamePanel) {
            if (auto* game = dynamic_cast<GamePanel*>(panel); game && game->IsStartScreen()) result = BackResult::Quit;
        } else if (engine::Button* back = WayBack(panel->trans())) {
            back->click();
            result = BackResult::Closed;
        }
    }
    if (auto& log = engine::EventLog::get(); log.enabled())
        log.write("ui", engine::Json{{"op", "back"}, {"panel", top}, {"result", Spell(result)}});
    return result;
}
