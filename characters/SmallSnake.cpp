/*
 * Spins about the vertical axis and offers itself to the characters in list order, so the first
 * child or animal in reach eats it, not the nearest. It then disables itself, which ends both.
 * Without a child player it only spins.
 */
#include "characters/SmallSnake.h"

#include "characters/BaseControl.h"
#include "characters/MatchContext.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void SmallSnake::start() { angle = static_cast<float>(engine::Random::range(150, 200)); }

void SmallSnake::update() {
    auto& t = transform();
    t.setRotation(engine::Quat::yaw(angle * engine::Time::deltaTime()) * t.rotation());
    MatchContext* gm = MatchContext::Current();
    if (!gm->childPlayer()) return;
    const engine::Vec3 me = t.position();
    for (BaseControl* c : gm->SnackList()) {
        if (c->IsSnack()) continue;
        if (engine::Vec3::distance(c->transform().position(), me) < 0.4f) {
            c->EatSmallSnake(&gameObject());
            setEnabled(false);
            return;
        }
    }
}
