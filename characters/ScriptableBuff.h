#pragma once
// Buff definitions: data assets (content/resources/Buffs/NAME.json, read once a run) that say
// how long a buff lasts, how a repeated one stacks, and what it does. A running buff is a
// TimedBuff made from its definition.
//
//   {"type": "ScriptableSpeedBuff", "Duration": 5, "durationStackedType": 0,
//    "IsEffectStacked": false, "SpeedIncrease": 0.5}
//
// durationStackedType: 0 Reset (a repeat restarts the time), 1 Keep (it leaves the time as it
// is), 2 Add (it adds a whole duration). IsEffectStacked: a repeat applies the effect again.
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}
class TimedBuff;

enum class DurationStackedType { Reset = 0, Keep = 1, Add = 2 };

class ScriptableBuff {
public:
    virtual ~ScriptableBuff() = default;

    /// The asset's resource path, which names it in the event log.
    std::string name;
    float Duration = 0;
    DurationStackedType durationStackedType = DurationStackedType::Reset;
    bool IsEffectStacked = false;

    /// A fresh running buff of this definition acting on `obj`.
    virtual std::unique_ptr<TimedBuff> InitializeBuff(engine::GameObject* obj) const = 0;

    /// The definition at `path`, read on first use and kept for the run (one object a path, so
    /// that two pick-ups of one asset refresh one running buff). Null, with a warning naming the
    /// file, when it cannot be read or is no buff.
    static const ScriptableBuff* Load(std::string_view path);
};

class ScriptableSpeedBuff : public ScriptableBuff {
public:
    /// Added to the character's movement factor while the buff runs.
    float SpeedIncrease = 0;

    std::unique_ptr<TimedBuff> InitializeBuff(engine::GameObject* obj) const override;
};
