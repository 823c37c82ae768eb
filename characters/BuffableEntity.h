#pragma once
// On a character that can take timed buffs: the buffs running on it, one per definition, ticked
// every frame by the frame time times `BuffSpeed`. A buff taken again while it runs is refreshed
// by its definition's stacking rule instead of running twice.
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class ScriptableBuff;
class TimedBuff;

class BuffableEntity : public engine::Component {
public:
    BuffableEntity();
    ~BuffableEntity() override;

    /// Time factor of every buff of this character.
    float BuffSpeed = 1.0f;
    float DeltaTime() const;

    /// Starts `buff`, or refreshes the one already running for its definition (then `buff` is
    /// dropped).
    void AddBuff(std::unique_ptr<TimedBuff> buff);
    /// The buff running for `def`, or none.
    TimedBuff* Running(const ScriptableBuff* def) const;
    size_t RunningCount() const { return _buffs.size(); }

    static void describeFields(engine::Fields<BuffableEntity>& f) { f.add("BuffSpeed", &BuffableEntity::BuffSpeed); }

protected:
    void update() override;

private:
    void Log(const char* op, const TimedBuff& buff) const;

    std::map<const ScriptableBuff*, std::unique_ptr<TimedBuff>> _buffs;
    std::vector<const ScriptableBuff*> deleteList;
};
