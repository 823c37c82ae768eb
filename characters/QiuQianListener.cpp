/*
 * Holds its bodies kinematic until a ChargeObject message names the awaited piece, then releases
 * them all and pushes the last. It listens only while enabled.
 */
#include "characters/QiuQianListener.h"

#include "characters/BaseControl.h"
#include "characters/MatchContext.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/log/EventLog.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"

void QiuQianListener::awake() {
    for (auto& r : rigis)
        if (auto* b = r.get()) b->setKinematic(true);
}

void QiuQianListener::onEnable() {
    // The flag pairs each registration with one removal, so a repeated enable does not add a
    // second listener.
    if (m_listening) return;
    Messenger::AddListener(ConstDefine::Listener::ChargeObject, this, &QiuQianListener::OnChargeObject);
    m_listening = true;
}

void QiuQianListener::onDisable() {
    if (!m_listening) return;
    Messenger::RemoveListener(ConstDefine::Listener::ChargeObject, this, &QiuQianListener::OnChargeObject);
    m_listening = false;
}

void QiuQianListener::OnChargeObject(engine::GameObject* go) {
    if (!go) return;
    // The flipped tag sits on its piece: the piece is what a swing is tied to.
    if (engine::Transform* p = go->transform().parent()) go = &p->gameObject();
    if (go != listenerGo.get()) return;
    // Released before the push, because a kinematic body does not answer to forces.
    for (auto& r : rigis)
        if (auto* b = r.get()) b->setKinematic(false);
    if (!rigis.empty())
        if (auto* last = rigis.back().get()) {
            const BaseControl* child = MatchContext::Current()->childPlayer();
            const engine::Vec3 forward = child ? child->transform().forward() : engine::Vec3{};
            // Scaled by 600 this is 1800 upwards, 600 along the child's facing and up to 360 of
            // random scatter. Without a child only the lift and the scatter remain.
            last->addForce((engine::Vec3{0, 3, 0} + forward + engine::Random::insideUnitSphere() * 0.6f) * kPush);
        }
    m_released = true;
    if (auto& log = engine::EventLog::get(); log.enabled())
        log.write("prop", engine::Json{{"op", "swing"}, {"object", gameObject().name()}});
}
