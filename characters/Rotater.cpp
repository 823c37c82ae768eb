/*
 * Multiplies each frame's small turn on the right, which keeps it about local axes.
 */
#include "characters/Rotater.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void Rotater::update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * engine::Quat::fromEuler(angles * dt));
}
