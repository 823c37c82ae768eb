/*
 * Turns one press of the back key into at most one action on the top panel. The game panel can
 * only answer with a quit, which goes back to the caller to act on; another panel has its own
 * way-back button clicked, and that button's handler does the closing. The outcome is logged last,
 * a press that did nothing included.
 */
#include "ui/BackKey.h"

#include <string>
#include <string_view>

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/GamePanel.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
/// The panel's way back: the first of the names that is shown and takes a tap.
engine::Button* WayBack(engine::Transform& root) {
    // Names are the outer loop, so a usable m_Btn_Return wins over an m_Btn_Close found earlier in
    // the scene.
    for (const char* name : {"m_Btn_Return", "m_Btn_Back", "m_Btn_Close"}) {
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
        case BackResult::Quit: return "quit";
        case BackResult::Nothing: break;
    }
    return "none";
}
}  // namespace

BackResult PressBack() {
    UIPanelManager& panels = UIPanelManager::Instance();
    // Copied before the click, which may change the stack, so the log names the panel that got the
    // press.
    const std::string top(panels.TopPanelType());
    BackResult result = BackResult::Nothing;
    if (BasePanel* panel = panels.FindCreatedPanel(top)) {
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
