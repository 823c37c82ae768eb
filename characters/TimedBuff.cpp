/*
 * Applies a speed increase for a limited time, then takes it back. Activate applies the effect and
 * sets the time; Tick runs it down and calls End. EffectStacks links the two, counting the
 * applications End must undo.
 */
#include "characters/TimedBuff.h"

#include "characters/MovementComponent.h"
#include "characters/ScriptableBuff.h"
#include "engine/scene/GameObject.h"

TimedBuff::TimedBuff(const ScriptableBuff& buff, engine::GameObject* obj) : m_buff(&buff), m_obj(obj) {}

void TimedBuff::Tick(float delta) {
    if (IsFinished) return;
    Duration -= delta;
    if (Duration <= 0) {
        End();
        IsFinished = true;
    }
}

void TimedBuff::Activate() {
    const ScriptableBuff& def = Buff();
    if (def.IsEffectStacked || Duration <= 0) {
        ApplyEffect();
        ++EffectStacks;
    }
    if (Duration <= 0) {
        Duration += def.Duration;
        return;
    }
    // Reached only while time is left: with a 5 s definition and 2 s to go, Reset gives 5, Keep 2
    // and Add 7.
    switch (def.durationStackedType) {
        case DurationStackedType::Reset: Duration = def.Duration; break;
        case DurationStackedType::Keep: break;
        case DurationStackedType::Add: Duration += def.Duration; break;
    }
}

TimedSpeedBuff::TimedSpeedBuff(const ScriptableBuff& buff, engine::GameObject* obj) : TimedBuff(buff, obj) {
    if (obj) _movementComponent = obj->getComponent<MovementComponent>();
}

float TimedSpeedBuff::Increase() const {
    const auto* speed = dynamic_cast<const ScriptableSpeedBuff*>(&Buff());
    return speed ? speed->SpeedIncrease : 0.0f;
}

void TimedSpeedBuff::ApplyEffect() {
    if (MovementComponent* m = _movementComponent.get()) m->MovementSpeed += Increase();
}

void TimedSpeedBuff::End() {
    // The increase is read afresh from the definition, so it must not change while the buff runs;
    // three stacks of 0.5 take back 1.5.
    if (MovementComponent* m = _movementComponent.get())
        m->MovementSpeed -= Increase() * static_cast<float>(EffectStacks);
    EffectStacks = 0;
}
