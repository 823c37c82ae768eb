/*
 * Creates panels on demand and drives them as a stack. The constructor reads the panel list into
 * panelPathDict; PushPanel obtains an instance through GetPanel and enters it, and PopPanel exits
 * it and resumes the one below. An instance stays registered after it is popped, so a later push
 * of the same type enters the same object again. A type that cannot be shown is reported by an
 * exception, whereas trouble with the list is stored for BuiltInProblem.
 */
#include "ui/UIPanelManager.h"

#include "core/RunState.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneManager.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "ui/PanelList.h"

namespace {
// Notes a stack change in the event log, for example op "push" with name "SkinPanel"; the entry is
// not even built while the log is off.
void recordPanel(const char* op, std::string_view type) {
    auto& log = engine::EventLog::get();
    if (log.enabled()) log.write("panel", engine::Json{{"op", op}, {"name", std::string(type)}});
}
}  // namespace

namespace {
struct PanelsRun {
    std::unique_ptr<UIPanelManager> manager;
};
}  // namespace

UIPanelManager& UIPanelManager::Instance() {
    auto& run = RunState::get<PanelsRun>();
    if (!run.manager) run.manager = std::make_unique<UIPanelManager>(Key{});
    return *run.manager;
}

UIPanelManager::UIPanelManager(Key) { ParseUIPanelTypeJson(); }

void UIPanelManager::ParseUIPanelTypeJson() {
    panelPathDict.clear();
    std::string why;
    auto doc = engine::Resources::loadJson("UIPanelTypeJson", why);
    // Said by the launch, which ends on it (BuiltInProblem).
    if (!doc) {
        // panelPathDict stays empty in this case, so each GetPanel call would throw.
        m_listProblem = "panel list: " + why;
        return;
    }
    std::vector<std::string> problems;
    ParsePanelList(*doc, panelPathDict, problems);
    if (!problems.empty()) m_listProblem = problems.front();
}

std::string UIPanelManager::BuiltInProblem() const {
    if (!m_listProblem.empty()) return m_listProblem;
    // Templates are read and checked without being instantiated. The map is sorted by type, so the
    // problem reported is the first in alphabetical order.
    for (const auto& [type, path] : panelPathDict) {
        std::string why;
        auto doc = engine::Resources::loadJson(path, why);
        if (!doc) return "panel " + type + ": " + why;
        if (std::string bad = engine::checkSceneFile(*doc); !bad.empty())
            return "panel " + type + ": template " + path + ": " + bad;
    }
    return {};
}

engine::Transform& UIPanelManager::CanvasTransform() {
    if (!m_CanvasTransform) {
        auto& scenes = engine::SceneManager::get();
        engine::GameObject* root = scenes.createObject("CanvasTransform");
        scenes.markPersistent(root);
        m_CanvasTransform = engine::Ref<engine::GameObject>(root);
    }
    return m_CanvasTransform->transform();
}

BasePanel* UIPanelManager::FindCreatedPanel(std::string_view panelType) const {
    auto it = panelDict.find(panelType);
    if (it == panelDict.end()) return nullptr;
    // panelDict holds raw pointers, which cannot tell that their object is gone. The Ref kept
    // beside them can, so a destroyed panel counts as never created and GetPanel makes a new one.
    auto obj = panelObjects.find(panelType);
    return obj != panelObjects.end() && obj->second ? it->second : nullptr;
}

BasePanel* UIPanelManager::GetPanel(std::string_view panelType) {
    if (BasePanel* p = FindCreatedPanel(panelType)) return p;
    auto path = panelPathDict.find(panelType);
    if (path == panelPathDict.end())
        throw std::runtime_error("panel type " + std::string(panelType) + " is not in the panel list");
    engine::GameObject* root = engine::SceneManager::get().instantiate(path->second, &CanvasTransform());
    if (!root) {
        // A screen the game cannot show ends the run (exit 3) rather than holding it forever.
        MatchPorts::get().Run().loadFailed = true;
        throw std::runtime_error("panel " + std::string(panelType) + ": template " + path->second + " did not load");
    }
    BasePanel* panel = nullptr;
    // Looks only at the components of the template's root, so the panel component must sit there
    // and not on a child.
    for (auto& c : root->components())
        if ((panel = dynamic_cast<BasePanel*>(c.get()))) break;
    if (!panel) {
        engine::GameObject::destroy(root);
        throw std::runtime_error("panel " + std::string(panelType) + ": template " + path->second +
                                 " has no panel component");
    }
    panelDict[std::string(panelType)] = panel;
    panelObjects[std::string(panelType)] = engine::Ref<engine::GameObject>(root);
    return panel;
}

BasePanel* UIPanelManager::PushPanel(std::string_view panelType) {
    if (!panelStack.empty()) panelStack.back().panel->OnPause();
    BasePanel* panel = GetPanel(panelType);
    // On the stack before OnEnter, so TopPanelType already names this panel while it is being
    // entered.
    panelStack.push_back({panel, std::string(panelType)});
    recordPanel("push", panelType);
    panel->OnEnter();
    return panel;
}

void UIPanelManager::PopPanel() {
    if (panelStack.empty()) return;
    // Moved out because its type and panel are still needed after pop_back. With GamePanel below
    // WinPanel, WinPanel's OnExit runs with GamePanel already on top, and then GamePanel resumes.
    Open top = std::move(panelStack.back());
    panelStack.pop_back();
    recordPanel("pop", top.type);
    top.panel->OnExit();
    if (!panelStack.empty()) panelStack.back().panel->OnResume();
}

// The view points into the stack entry, so it must not be kept past the next push or pop.
std::string_view UIPanelManager::TopPanelType() const {
    return panelStack.empty() ? std::string_view() : std::string_view(panelStack.back().type);
}
