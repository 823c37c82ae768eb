#include "app/Taps.h"

#include <string>

#include "engine/log/EventLog.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiQuery.h"
#include "ui/UIPanelManager.h"

namespace {
engine::Button* FindControl(std::string_view target, std::string* nowhere = nullptr) {
    auto say = [nowhere](std::string why) {
        if (nowhere) *nowhere = std::move(why);
        return nullptr;
    };
    size_t slash = target.find('/');
    if (slash == std::string_view::npos) return say("a tap names \"Panel/control\"");
    BasePanel* panel = UIPanelManager::Instance().FindCreatedPanel(target.substr(0, slash));
    if (!panel) return say("no panel " + std::string(target.substr(0, slash)) + " has been opened");
    engine::GameObject& root = panel->trans().gameObject();
    if (!root.activeInHierarchy()) return nullptr;  // there, but closed: a tap that does nothing
    engine::Button* b = engine::findButton(root, target.substr(slash + 1));
    if (!b)
        return say("panel " + std::string(target.substr(0, slash)) + " has no button " +
                   std::string(target.substr(slash + 1)));
    return b;
}
}  // namespace

bool CanTap(std::string_view target) {
    engine::Button* b = FindControl(target);
    return b && engine::isShown(b->gameObject()) && b->canClick();
}

bool TapControl(std::string_view target, std::string* nowhere) {
    engine::Button* b = FindControl(target, nowhere);
    bool ok = b && engine::isShown(b->gameObject()) && b->click();
    auto& log = engine::EventLog::get();
    if (log.enabled()) log.write("input", engine::Json{{"op", "tap"}, {"target", std::string(target)}, {"ok", ok}});
    return ok;
}
