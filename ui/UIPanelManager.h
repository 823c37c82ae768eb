#pragma once
// The stack of full-screen panels. A panel type maps to a template path through the panel list
// "UIPanelTypeJson"; the first time a type is needed its template is instantiated under one root
// that survives scene loads, and that instance lives for the rest of the run. The manager itself
// is the run's: a new run starts with none.
// Main thread only.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "ui/BasePanel.h"

struct UIPanelInfo {
    std::string panelType;
    std::string path;
};

class UIPanelManager {
public:
    /// The run's manager, created on first use (reading the panel list then).
    static UIPanelManager& Instance();

    /// The root for panel instances: "CanvasTransform", created persistent when missing.
    engine::Transform& CanvasTransform();

    /// Pauses the top, enters the panel of that type and returns it. Throws when the panel list
    /// has no usable template for the type (the top has already been paused then).
    BasePanel* PushPanel(std::string_view panelType);
    /// Exits the top and resumes the one below; nothing on an empty stack.
    void PopPanel();
    /// The instance for a type, created on first use.
    BasePanel* GetPanel(std::string_view panelType);

    /// The instance if it was ever created (no creation).
    BasePanel* FindCreatedPanel(std::string_view panelType) const;
    /// The type on top of the stack, "" when empty.
    std::string_view TopPanelType() const;
    size_t StackSize() const { return panelStack.size(); }
    const std::map<std::string, std::string, std::less<>>& PanelPaths() const { return panelPathDict; }
    /// What is wrong with the built-in screens, for the launch to end on: the panel list's first
    /// problem, or the first panel template that cannot be read or is not a panel file ("panel
    /// WinPanel: resource 'UIPanel/WinPanel' is not a regular file ..."); empty when all are sound.
    std::string BuiltInProblem() const;

    struct Key {
        explicit Key() = default;
    };
    /// Only Instance() makes one (the key is private to it).
    explicit UIPanelManager(Key);

private:
    void ParseUIPanelTypeJson();

    struct Open {
        BasePanel* panel;
        std::string type;
    };
    engine::Ref<engine::GameObject> m_CanvasTransform;
    std::map<std::string, std::string, std::less<>> panelPathDict;
    std::string m_listProblem;
    std::map<std::string, BasePanel*, std::less<>> panelDict;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> panelObjects;
    std::vector<Open> panelStack;
};
