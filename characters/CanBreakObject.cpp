/*
 * Swaps an intact object for its broken template, once. Break checks and schedules, then BreakNow
 * spawns the replacement at the same position and scale, pushes its pieces down, starts their
 * countdown and removes the original.
 */
#include "characters/CanBreakObject.h"

#include "characters/BreakObjects.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"

void CanBreakObject::Break(float delayTime) {
    if (breakObjects.empty() || !m_canBreak) return;
    // Cleared at the request, not at the break, so canBreak is already false during the delay.
    m_canBreak = false;
    engine::DelayedCalls::get().add(this, delayTime, [this] { BreakNow(); });
}

void CanBreakObject::BreakNow() {
    engine::Transform& t = transform();
    engine::GameObject* broken = engine::SceneManager::get().instantiate(breakObjects.path);
    if (broken) {
        broken->transform().setPosition(t.position());
        if (UseThisRotation) broken->transform().setRotation(t.rotation());
        broken->transform().setLocalScale(t.localScale());
        // A template without BreakObjects on its root still appears, but is neither pushed nor
        // removed from here.
        if (auto* pieces = broken->getComponent<BreakObjects>()) {
            pieces->AddForce({0, -kPushDown, 0});
            pieces->SetTriggerAndDestroy(kSinkAfter);
        }
    }
    if (auto& log = engine::EventLog::get(); log.enabled())
        log.write("prop", engine::Json{{"op", "break"}, {"object", gameObject().name()}});
    // Its children go with it, a furniture tag among them: it leaves the hiding registry and
    // the walkable mesh follows.
    if (isDestroy)
        engine::GameObject::destroy(&gameObject());
    else
        gameObject().setActive(false);
}
