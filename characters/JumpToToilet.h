#pragma once
// The toilet escape of a snake: once a match, when the snake comes near a toilet in the open
// it dives in, cannot be eaten while it is away, and comes out dirty 4.7 s later with one bite
// more (the next child that bites it vomits instead and cleans it). For the player's snake the
// camera swings over to the toilet and back and the joystick is hidden meanwhile. Also a
// scripted parabolic jump to a set point (JumpToPoint), which nothing in play calls.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Routine.h"

class SnackControl;

/// Marks a toilet of the level (the toilet escape looks for these).
class Toilet : public engine::Component {
public:
    static void describeFields(engine::Fields<Toilet>&) {}
};

class JumpToToilet : public engine::Component {
public:
    static constexpr float kDirtyAt = 2.0f;
    static constexpr float kBackAt = 4.7f;

    // --- scene fields ---
    engine::Ref<engine::GameObject> jumpPoint;
    float UpSpeed = 2.4f;
    float MaxH = 2.0f;
    /// The scripted jump's gravity, from its start speed and apex height.
    float addA = 0;

    /// How near a toilet must be to dive in: 1.5 for an unscaled snake.
    float TriggerDistance() const;
    /// Watching for toilets (from the first frame until the dive, the match's end, or a dirty
    /// snake).
    bool Watching() const { return m_phase != Phase::Off; }
    /// The toilet currently checked, 0 based.
    int CheckIndex() const { return m_check; }
    const std::vector<engine::Ref<engine::GameObject>>& toilets() const { return m_toilets; }

    /// The scripted jump to `jumpPoint`: up, a spin, and back; logs its figures.
    void JumpToPoint();
    /// The rise, fall and total time of the last scripted jump.
    float RiseTime() const { return m_rise; }
    float TotalTime() const { return m_total; }

    static void describeFields(engine::Fields<JumpToToilet>& f);

protected:
    void start() override;
    void update() override;

private:
    enum class Phase { Off, Look, Toilets, Rest };
    void FindNearToilet();
    void Dive(engine::GameObject& toilet);
    engine::Routine Arc(float allTime);

    SnackControl* control = nullptr;
    std::vector<engine::Ref<engine::GameObject>> m_toilets;
    Phase m_phase = Phase::Off;
    int m_check = 0;
    float m_dis = 1.5f;
    float m_rise = 0, m_total = 0;
};
