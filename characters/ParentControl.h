#pragma once
// The parent guard: an adult who walks a patrol route (AIPatrol) and watches with a cone of
// vision (FieldOfView). Whoever it sees while it stands inside its action area it runs after;
// a caught snake is carried for a moment and thrown across the room (it lands and plays on), a
// caught child is spanked, which ends the match: the player fails as a child and wins as a
// snake. A weapon strike dazes it for 4 s. Always computer-driven and never in the match's
// character list; it is the match's parentCtrl from its first frame on.
#include <memory>
#include <string_view>

#include "characters/BaseControl.h"
#include "core/MyTimer.h"

class AIPatrol;
class FieldOfView;
class SnackControl;

class ParentControl : public BaseControl {
public:
    // --- scene fields ---
    /// The centre of the action area; detached at creation so that it stays put.
    engine::Ref<engine::GameObject> ActionCenterObj;
    float actionArea = 5.0f;
    engine::Ref<AIPatrol> aiPatrol;
    float walkSpeed = 1.5f;
    float runSpeed = 3.0f;
    bool isPlayKnackDoorAnim = false;
    /// Dizzy stars shown while dazed.
    engine::Ref<engine::GameObject> vertigoEffect;

    static constexpr float kCatchDistance = 0.6f;
    static constexpr float kDazeSeconds = 4.0f;
    static constexpr float kCarrySeconds = 0.8f;

    /// The character chased this frame.
    engine::GameObject* target() const { return m_target.get(); }
    BaseControl* targetContrl() const { return m_targetContrl.get(); }
    FieldOfView* seeView() const;
    engine::Vec3 actionAreaPoint() const { return m_actionAreaPoint; }
    /// Inside the action area (along the floor).
    bool InActionArea() const;
    bool IsDazed() const { return m_dazed; }

    void KnackDoor(bool _true);
    /// A weapon strike: dazed for 4 s (agent off, the eyes shut, the stars shown).
    void BeHit();

    static void describeFields(engine::Fields<ParentControl>& f);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void Animate(float dt);
    void Chase();
    void Catch();
    void Patrol(float dt);
    void Throw(SnackControl& s);
    void Spank(BaseControl& c);
    void Log(std::string_view op, const BaseControl* about = nullptr) const;

    engine::Ref<engine::GameObject> m_target;
    engine::Ref<BaseControl> m_targetContrl;
    engine::Ref<FieldOfView> m_seeView;
    engine::Vec3 m_actionAreaPoint{};
    std::unique_ptr<MyTimer> checkPatrolTime;
    bool m_dazed = false;
};
