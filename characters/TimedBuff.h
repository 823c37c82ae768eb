#pragma once
// A running buff: the time it has left and how many times its effect has been applied. Made
// from its definition (ScriptableBuff) and ticked by the BuffableEntity that holds it.
#include "engine/scene/Object.h"

class MovementComponent;
class ScriptableBuff;
namespace engine {
class GameObject;
}

class TimedBuff {
public:
    TimedBuff(const ScriptableBuff& buff, engine::GameObject* obj);
    virtual ~TimedBuff() = default;
    TimedBuff(const TimedBuff&) = delete;
    TimedBuff& operator=(const TimedBuff&) = delete;

    /// Seconds left.
    float Duration = 0;
    int EffectStacks = 0;
    bool IsFinished = false;
    const ScriptableBuff& Buff() const { return *m_buff; }
    engine::GameObject* Obj() const { return m_obj.get(); }

    /// Counts down; at 0 or below, ends the buff once.
    void Tick(float delta);
    /// Starts the buff, or refreshes it by its definition's stacking rule.
    void Activate();

protected:
    virtual void ApplyEffect() = 0;
    virtual void End() = 0;

private:
    const ScriptableBuff* m_buff;
    engine::Ref<engine::GameObject> m_obj;
};

class TimedSpeedBuff final : public TimedBuff {
public:
    TimedSpeedBuff(const ScriptableBuff& buff, engine::GameObject* obj);

protected:
    /// Adds the definition's increase to the character's movement factor.
    void ApplyEffect() override;
    /// Takes back every increase applied.
    void End() override;

private:
    float Increase() const;
    engine::Ref<MovementComponent> _movementComponent;
};
