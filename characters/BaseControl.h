#pragma once
// The base of every character (children, snakes, animals): movement on its navigation agent
// (joystick velocity for the player, destinations for the brains), the animation controller on
// its "Model" node with the smoothed "Speed", the visibility that says whether a snake is
// hidden, the flags the rest of the game reads, the eat animation, swallowing a small snake,
// random placement and the emoji anchors. Registers in the match's character list on its first
// frame.
#include <optional>
#include <string_view>
#include <vector>

#include "core/BindableProperty.h"
#include "core/ChildOrSnack.h"
#include "core/SignedTimer.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Animator;
class CapsuleCollider;
class NavMeshAgent;
class Transform;
}  // namespace engine
class MovementComponent;

class BaseControl : public engine::Component {
public:
    BaseControl();
    ~BaseControl() override;

    // --- scene fields ---
    /// How long an eat, a lift or a swallow keeps the agent off.
    float eatTime = 0.5f;
    bool IsInvincible = false;
    /// Came out of a toilet: the dirty texture.
    bool IsDirty = false;
    /// Eaten by a child (the scene object is deactivated as well).
    bool BeEat = false;
    /// Set on the winner's pose: its last steps no longer turn it (the close-up shows its front).
    bool KeepFacing = false;
    /// Factor on the player's joystick speed.
    float FatRace = 1.0f;
    /// Bites needed before this character is eaten.
    int PlayerHealth = 1;
    engine::Ref<engine::GameObject> rightHandRoot;

    /// The player steers this character. Turning it on makes it the match's player.
    BindableProperty<bool> IsLocalPlayer{false};
    BindableProperty<bool> IsCharge{false};
    /// Visibility: 1 in the open, 0 fully hidden. Only snakes change it.
    float NowState = 1.0f;
    float animSpeed = 0.0f;
    /// Emoji anchors, relative to "EmojiPos"; empty when the character has none.
    std::vector<engine::Vec3> emojiPoss;
    bool hasEmojiPos = false;
    static constexpr float baseSpeed = 3.5f;

    virtual ChildOrSnack Side() const { return m_isSnack ? ChildOrSnack::Snack : ChildOrSnack::Child; }
    bool IsSnack() const { return Side() == ChildOrSnack::Snack; }
    void SetIsSnack(bool snack) { m_isSnack = snack; }

    bool IsHiding() const { return NowState <= 0.3f; }
    /// Active and not below the hiding threshold (at exactly 0.3 both hiding and shown).
    virtual bool IsShow() const;
    /// The agent is off, or has arrived.
    bool IsStop() const;

    engine::NavMeshAgent* agent() const;
    engine::Animator* anim() const;
    engine::Transform* Model() const;
    MovementComponent* moveComp();

    void Move(const engine::Vec3& pos);
    void SetStop();
    /// Back to its behaviour after a revive.
    virtual void SetAction();
    /// Moves to a random free spot within 3 m; warns and stays after 3 failed tries.
    virtual void RandomPos();
    void EatSnakeAnim();
    virtual void EatSmallSnake(engine::GameObject* target);

    virtual void SetWinAnim();
    void SetJumpAnim();
    void SetDeadAnim();
    void SetFearingAnim();
    virtual void SetAnimTrigger(std::string_view trigger);
    std::string_view GetAnimState() const;
    /// Switches the navigation agent (a stopped character stays where it is).
    virtual void SetAgentEnabled(bool enabled);
    bool AgentEnabled() const;

    /// The player's joystick moved.
    void JoystickValueChange(engine::Vec2 dir);
    virtual void OnFOVEnter() {}
    virtual void OnFOVLeave() {}

    template <class T>
    static void describeFields(engine::Fields<T>& f) {
        f.add("IsLocalPlayer", &BaseControl::m_localPlayerFlag)
            .add("IsInvincible", &BaseControl::IsInvincible)
            .add("eatTime", &BaseControl::eatTime)
            .add("FatRace", &BaseControl::FatRace)
            .add("PlayerHealth", &BaseControl::PlayerHealth)
            .add("rightHandRoot", &BaseControl::rightHandRoot);
    }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    /// Turns the character towards `dir` (world, any length) by `factor` of the way.
    void TurnTowards(const engine::Vec3& dir, float factor);
    /// The character's own trigger capsule and a kinematic body that carries it: what a
    /// pick-up's trigger and a guard's eyes find. Puts the character on `layer`. A capsule the
    /// character has is kept (sized to the agent only with `sizeToAgent`); a missing one is made
    /// to the agent's size. Returns the capsule.
    engine::CapsuleCollider* MakeTriggerBody(int layer, bool sizeToAgent);

    SignedTimer hideSigned;

private:
    void OnLocalPlayerChanged();

    engine::Ref<engine::NavMeshAgent> m_agent;
    engine::Ref<engine::Animator> m_anim;
    engine::Ref<engine::GameObject> m_model;
    engine::Ref<MovementComponent> m_moveComp;
    bool m_isSnack = true;
    bool m_localPlayerFlag = false;  ///< scene field; applied to IsLocalPlayer on awake
    bool m_listeningJoystick = false;
    bool m_agentFlag = true;  ///< what was asked, for a character without an agent
};

/// Characters log on the event bus by their object's name.
std::string_view LogName(const BaseControl* c);
