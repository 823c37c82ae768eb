/*
 * Builds a fixed pool of sphere objects in awake and animates them in update, recycling each one
 * through respawn when its age reaches the lifetime. Position is computed afresh as velocity times
 * age, so the paths are straight and no error builds up. Count and size are read only in awake;
 * later changes to them do not alter the pool.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleEmitter::describeFields(Fields<ParticleEmitter>& f) {
    f.add("count", &ParticleEmitter::count)
        .add("lifetime", &ParticleEmitter::lifetime)
        .add("speed", &ParticleEmitter::speed)
        .add("spread", &ParticleEmitter::spread)
        .add("size", &ParticleEmitter::size)
        .add("startColor", &ParticleEmitter::startColor)
        .add("endColor", &ParticleEmitter::endColor);
}

float ParticleEmitter::nextRandom() {
    m_seed = m_seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at least 0
    // and stays below 1.
    return static_cast<float>(m_seed >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::awake() {
    // Mixing in the object's index gives emitters with different indices different sequences.
    m_seed ^= static_cast<uint32_t>(id().index * 2654435761u);
    m_pool.clear();
    const int n = std::clamp(count, 0, 64);
    for (int i = 0; i < n; ++i) {
        GameObject* o = SceneManager::get().createObject("Particle", &transform());
        auto* mf = o->addComponent<MeshFilter>();
        mf->kind = PrimitiveKind::Sphere;
        mf->size = {size, size, size};
        auto* r = o->addComponent<MeshRenderer>();
        // With the default 12 particles and 0.6 seconds, the starting ages run from 0 to 0.55 in
        // steps of 0.05.
        Particle p{o, r, {}, 0};
        // Spread over a life so that the effect starts full rather than in one puff.
        respawn(p, lifetime * static_cast<float>(i) / static_cast<float>(std::max(n, 1)));
        m_pool.push_back(p);
    }
}

void ParticleEmitter::respawn(Particle& p, float age) {
    const float a = nextRandom() * 6.2831853f;
    const float s = spread * speed * nextRandom();
    // The upward part varies from 0.7 to 1.3 times speed: 0.84 to 1.56 at the default 1.2, with at
    // most 0.42 sideways.
    p.velocity = {std::cos(a) * s, speed * (0.7f + 0.6f * nextRandom()), std::sin(a) * s};
    p.age = age;
    if (auto* o = p.object.get()) o->transform().setLocalPosition(p.velocity * age);
}

void ParticleEmitter::update() {
    const float dt = Time::deltaTime();
    // The floor keeps the division by life below valid for a zero or negative lifetime.
    const float life = lifetime > 0.01f ? lifetime : 0.01f;
    for (Particle& p : m_pool) {
        GameObject* o = p.object.get();
        // This test also guards the raw renderer pointer used below, which belongs to a component
        // of the same object.
        if (!o) continue;
        p.age += dt;
        if (p.age >= life) respawn(p, 0);
        float k = std::clamp(p.age / life, 0.0f, 1.0f);
        o->transform().setLocalPosition(p.velocity * p.age);
        // Shrinks from full size to 0.4 at the end of the life.
        float scale = 1.0f - 0.6f * k;
        o->transform().setLocalScale({scale, scale, scale});
        Color c{startColor.r + (endColor.r - startColor.r) * k, startColor.g + (endColor.g - startColor.g) * k,
                startColor.b + (endColor.b - startColor.b) * k, startColor.a + (endColor.a - startColor.a) * k};
        p.renderer->material().setColor("_DiffuseColor", c);
    }
}

}  // namespace engine
