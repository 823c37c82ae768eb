#include "characters/TriggerBuff.h"

#include "characters/CharacterSounds.h"
#include "core/SoundIds.h"

#include "characters/BuffableEntity.h"
#include "characters/MatchContext.h"
#include "characters/ScriptableBuff.h"
#include "characters/TimedBuff.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {
void Log(const char* op, const engine::GameObject& pickup, const engine::GameObject* by = nullptr) {
    auto& log = engine::EventLog::get();
    if (!log.enabled()) return;
    engine::Json r{{"op", op}, {"pickup", pickup.name()}};
    if (by) r["by"] = by->name();
    log.write("pickup", r);
}

BaseControl* PlayerAt(engine::GameObject& node) {
    auto* c = node.getComponent<BaseControl>();
    return c && c->IsLocalPlayer.Value() ? c : nullptr;
}
}  // namespace

void TriggerBuff::start() {
    if (LifeTime > 0) timer = std::make_unique<MyTimer>(LifeTime);
}

void TriggerBuff::NoDestroy() {
    LifeTime = -1;
    timer.reset();
}

void TriggerBuff::update() {
    if (!timer) return;
    if (timer->IsFinish()) {
        Log("expire", gameObject());
        timer.reset();
        engine::GameObject::destroy(&gameObject());
        return;
    }
    timer->OnUpdate(engine::Time::deltaTime());
}

void TriggerBuff::onTriggerEnter(engine::Collider& other) {
    // Two characters may enter in one step: the pick-up goes to the first.
    if (m_taken) return;
    engine::GameObject& node = other.gameObject();
    if (!Take(node)) return;
    m_taken = true;
    CharacterSounds::Play(SoundIds::Pickup);
    Log("take", gameObject(), &node);
    engine::GameObject::destroy(&gameObject());
}

bool HammerTriggerBuff::Take(engine::GameObject& node) {
    auto* child = dynamic_cast<ChildControl*>(PlayerAt(node));
    if (!child) return false;
    child->WeapomType().SetValue(weaponType);
    // A weapon in hand already is put away first, so that the new one shows and its time restarts.
    if (child->IsHammer().Value()) child->IsHammer().SetValue(false);
    child->IsHammer().SetValue(true);
    return true;
}

bool PepperTriggerBuff::Take(engine::GameObject& node) {
    BaseControl* c = PlayerAt(node);
    if (!c || !c->IsSnack()) return false;
    // A second pepper does not stack.
    c->PlayerHealth = 2;
    return true;
}

bool SpeedTriggerBuff::Take(engine::GameObject& node) {
    auto* entity = node.getComponent<BuffableEntity>();
    if (!entity || !PlayerAt(node)) return false;
    const std::string_view path = MatchContext::Current()->SpeedBuffPath();
    const ScriptableBuff* def = ScriptableBuff::Load(path);
    // Without a definition there is nothing to give: the boost stays where it lies.
    if (!def) return false;
    entity->AddBuff(def->InitializeBuff(&node));
    return true;
}
