/*
 * Keeps a character's running buffs in a map keyed by the address of their definition. AddBuff
 * starts or refreshes an entry, and update ticks the entries and removes the finished ones. Start,
 * stack and end each go to the event log.
 */
#include "characters/BuffableEntity.h"

#include "characters/MovementComponent.h"
#include "characters/ScriptableBuff.h"
#include "characters/TimedBuff.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

BuffableEntity::BuffableEntity() { deleteList.reserve(4); }
// Defined here, where TimedBuff is complete, as the map's unique_ptrs need that to delete their
// buffs.
BuffableEntity::~BuffableEntity() = default;

float BuffableEntity::DeltaTime() const { return engine::Time::deltaTime() * BuffSpeed; }

TimedBuff* BuffableEntity::Running(const ScriptableBuff* def) const {
    auto it = _buffs.find(def);
    return it == _buffs.end() ? nullptr : it->second.get();
}

void BuffableEntity::AddBuff(std::unique_ptr<TimedBuff> buff) {
    if (!buff) return;
    const ScriptableBuff* def = &buff->Buff();
    TimedBuff* running = Running(def);
    const bool fresh = !running;
    if (fresh) running = _buffs.emplace(def, std::move(buff)).first->second.get();
    // Activate is called on the stored buff in both cases, so its own code has to tell a start
    // from a refresh.
    running->Activate();
    Log(fresh ? "start" : "stack", *running);
}

void BuffableEntity::update() {
    if (_buffs.empty()) return;
    const float dt = DeltaTime();
    for (auto& [def, buff] : _buffs) {
        buff->Tick(dt);
        // Only noted here, since erasing from the map inside the loop would invalidate its
        // iterator.
        if (buff->IsFinished) deleteList.push_back(def);
    }
    for (const ScriptableBuff* def : deleteList) {
        // Logged first, because the erase destroys the buff.
        Log("end", *_buffs[def]);
        _buffs.erase(def);
    }
    deleteList.clear();
}

void BuffableEntity::Log(const char* op, const TimedBuff& buff) const {
    auto& log = engine::EventLog::get();
    if (!log.enabled()) return;
    const auto* move = gameObject().getComponent<MovementComponent>();
    log.write("buff", engine::Json{{"op", op},
                                   {"buff", buff.Buff().name},
                                   {"target", gameObject().name()},
                                   {"left", buff.Duration},
                                   {"stacks", buff.EffectStacks},
                                   {"speed", move ? move->MovementSpeed : 1.0f}});
}
