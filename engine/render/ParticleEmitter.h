#pragma once
// Simple particles for effects (fire, dust, sparkles): a fixed pool of small spheres made once
// as children of the emitter, each flying up and outwards, shrinking and fading over its life,
// then starting again. Drawn by the renderer like any other part; nothing is made per frame.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class MeshRenderer;

class ParticleEmitter : public Component {
public:
    int count = 12;
    float lifetime = 0.6f;
    float speed = 1.2f;    ///< metres a second, mostly along the emitter's up
    float spread = 0.35f;  ///< sideways share of the speed
    float size = 0.08f;
    Color startColor{1, 0.85f, 0.2f, 1};
    Color endColor{1, 0.2f, 0.05f, 0};

    static void describeFields(Fields<ParticleEmitter>& f);

protected:
    void awake() override;
    void update() override;

private:
    struct Particle {
        Ref<GameObject> object;
        MeshRenderer* renderer = nullptr;
        Vec3 velocity;
        float age = 0;
    };
    void respawn(Particle& p, float age);
    std::vector<Particle> m_pool;
    uint32_t m_seed = 12345;  ///< its own sequence: effects must not move the game's random draws
    float nextRandom();
};

}  // namespace engine
