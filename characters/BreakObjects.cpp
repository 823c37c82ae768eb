/*
 * Collects the colliders and bodies of a broken object's pieces in awake, then pushes them and
 * times their end. AddForce therefore reaches no piece before awake has run. The separate AddForce
 * component pushes a single body from start.
 */
#include "characters/BreakObjects.h"

#include "engine/log/EventLog.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/time/DelayedCalls.h"

void BreakObjects::awake() {
    mcs.clear();
    rigis.clear();
    gameObject().getComponentsInChildren(mcs);
    gameObject().getComponentsInChildren(rigis);
}

void BreakObjects::AddForce(const engine::Vec3& force) {
    for (auto* r : rigis) r->addForce(force);
}

void BreakObjects::SetTriggerAndDestroy(float desTime) {
    // m_scheduled covers the two seconds before isSetTrigger is set, so a second request cannot
    // start another countdown.
    if (isSetTrigger || m_scheduled) return;
    m_scheduled = true;
    engine::DelayedCalls::get().add(this, kLieFor, [this, desTime] {
        isSetTrigger = true;
        // Triggers hold nothing up: the pieces fall through the floor.
        for (auto* c : mcs) c->setTrigger(true);
        // desTime counts from the sinking, not from the request: 2.5 means destroyed after 4.5 s.
        engine::DelayedCalls::get().add(this, desTime, [this] {
            if (auto& log = engine::EventLog::get(); log.enabled())
                log.write("prop", engine::Json{{"op", "gone"}, {"object", gameObject().name()}});
            engine::GameObject::destroy(&gameObject());
        });
    });
}

void AddForce::start() {
    if (auto* r = gameObject().getComponent<engine::Rigidbody>()) r->addForce(force);
}
