#include "app/Taps.h"

#include <string>

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiQuery.h"
#include "ui/UIPanelManager.h"

namespace {
engine::Button* FindControl(std::string_view target) {
    size_t slash = target.find('/');
    if (slash == std::string_view::npos) return nullptr;
    BasePanel* panel = UIPanelManager::Instance().FindCreatedPanel(target.substr(0, slash));
    if (!panel) return nullptr;
    engine::GameObject& root = panel->trans().gameObject();
    if (!root.activeInHierarchy()) return nullptr;
    return engine::findButton(root, target.substr(slash + 1));
}
}  // namespace

bool CanTap(std::string_view target) {
    engine::Button* b = FindControl(target);
    return b && engine::isShown(b->gameObject()) && b->canClick();
}

bool TapControl(std::string_view target) {
    engine::Button* b = FindControl(target);
    bool ok = b && engine::isShown(b->gameObject()) && b->click();
    auto& log = engine::EventLog::get();
    if (log.enabled()) log.write("input", engine::Json{{"op", "tap"}, {"target", std::string(target)}, {"ok", ok}});
    return ok;
}
