/*
 * Finds a control from a "Panel/control" name and acts on it as a player would. CanTap, TapControl
 * and TypeInto share one lookup, FindControl, which gives null when the control cannot be reached.
 * CanTap only asks; the other two act and, while the event log is enabled, record the outcome,
 * refusals included.
 */
#include "app/Taps.h"

#include <string>

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiQuery.h"
#include "ui/UIPanelManager.h"

namespace {
engine::Selectable* FindControl(std::string_view target, std::string* nowhere = nullptr) {
    // The reason is worded only for a caller that wants it: autoplay asks every frame.
    size_t slash = target.find('/');
    if (slash == std::string_view::npos) {
        if (nowhere) *nowhere = "a tap names \"Panel/control\"";
        return nullptr;
    }
    // Split at the first slash: "GamePanel/m_Btn_Play" has it at 9, giving the owner "GamePanel"
    // and the control "m_Btn_Play". A created panel is preferred to a scene object of the same
    // name.
    std::string_view owner = target.substr(0, slash);
    engine::GameObject* root = nullptr;
    if (BasePanel* panel = UIPanelManager::Instance().FindCreatedPanel(owner))
        root = &panel->trans().gameObject();
    else
        root = engine::SceneManager::get().findByName(owner);
    if (!root) {
        if (nowhere) *nowhere = "no panel or overlay " + std::string(owner) + " has been opened";
        return nullptr;
    }
    if (!root->activeInHierarchy()) return nullptr;  // there, but closed: a tap that does nothing
    engine::Selectable* w = engine::findSelectable(*root, target.substr(slash + 1));
    if (!w && nowhere) *nowhere = std::string(owner) + " has no control " + std::string(target.substr(slash + 1));
    return w;
}

bool Tap(engine::Selectable* w) {
    // A null from the lookup ends here, so callers can pass its result straight in.
    if (!w || !engine::isShown(w->gameObject())) return false;
    if (auto* b = dynamic_cast<engine::Button*>(w)) return b->click();
    if (auto* t = dynamic_cast<engine::Toggle*>(w)) return t->click();
    if (auto* f = dynamic_cast<engine::InputField*>(w)) return f->beginEdit();
    return false;
}
}  // namespace

bool CanTap(std::string_view target) {
    engine::Selectable* w = FindControl(target);
    return w && engine::isShown(w->gameObject()) && w->acceptsInput();
}

bool TapControl(std::string_view target, std::string* nowhere) {
    bool ok = Tap(FindControl(target, nowhere));
    auto& log = engine::EventLog::get();
    if (log.enabled()) log.write("input", engine::Json{{"op", "tap"}, {"target", std::string(target)}, {"ok", ok}});
    return ok;
}

bool TypeInto(std::string_view target, std::string_view text) {
    auto* field = dynamic_cast<engine::InputField*>(FindControl(target));
    // The cast gives null for a missing control or one that is no input field, and beginEdit()
    // runs only once the field is known to be shown.
    bool ok = field && engine::isShown(field->gameObject()) && field->beginEdit();
    auto& log = engine::EventLog::get();
    if (log.enabled())
        log.write(
            "input",
            engine::Json{{"op", "type"}, {"target", std::string(target)}, {"text", std::string(text)}, {"ok", ok}});
    // Placed after the record, so that refused typing is logged too, and before the text is
    // touched.
    if (!ok) return false;
    field->setText(std::string(text));
    field->endEdit();
    return true;
}
