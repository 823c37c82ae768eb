#pragma once
// The base of every character (children, snakes, animals). This is the part the match
// controller relies on: registration with the match, the player flag, the side and the hooks
// the controller calls at the end of a match and on a revive. Movement, animation and the
// character kinds build on it.
#include <string_view>

#include "core/BindableProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "match/ChildOrSnack.h"

class BaseControl : public engine::Component {
public:
    BaseControl();

    /// The player steers this character. Turning it on makes it the match's player.
    BindableProperty<bool> IsLocalPlayer{false};
    bool IsInvincible = false;
    /// Eaten (the scene object is deactivated as well).
    bool BeEat = false;

    virtual ChildOrSnack Side() const { return ChildOrSnack::Child; }
    bool IsSnack() const { return Side() == ChildOrSnack::Snack; }

    /// Visible to seekers; snakes hide under furniture.
    virtual bool IsShow() const { return true; }
    /// Back to its behaviour after a revive.
    virtual void SetAction() {}
    /// Moves to a random place of the level.
    virtual void RandomPos() {}
    virtual void SetWinAnim() {}
    virtual void SetAnimTrigger(std::string_view trigger) { (void)trigger; }
    /// Switches the navigation agent (a stopped character stays where it is).
    virtual void SetAgentEnabled(bool enabled) { m_agentEnabled = enabled; }
    bool AgentEnabled() const { return m_agentEnabled; }

    /// A template so that every character kind reads these fields too.
    template <class T>
    static void describeFields(engine::Fields<T>& f) {
        f.add("IsLocalPlayer", &BaseControl::m_localPlayerFlag).add("IsInvincible", &BaseControl::IsInvincible);
    }

protected:
    void awake() override;
    void start() override;

private:
    bool m_agentEnabled = true;
    bool m_localPlayerFlag = false;  ///< scene field; applied to IsLocalPlayer on awake
};

/// Characters log on the event bus by their object's name.
std::string_view LogName(const BaseControl* c);
