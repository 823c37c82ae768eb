#pragma once
// What every panel of the stack implements. The stack calls, in this contract:
//   OnEnter   pushed, now on top (shows the panel and does its own set-up)
//   OnPause   another panel was pushed over it (stays visible and working)
//   OnResume  the panel above was popped; on top again
//   OnExit    popped (hides the panel)
namespace engine {
class Transform;
}

class BasePanel {
public:
    virtual ~BasePanel() = default;
    /// The panel's own scene node (its root object).
    virtual engine::Transform& trans() = 0;
    virtual void OnEnter() = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
    virtual void OnExit() = 0;
};
