#pragma once
// A pool of template instances for what comes and goes often (a pick-up's sparkle): Spawn takes
// an instance given back earlier, or makes a new one; Despawn hides it for the next Spawn.
// Instances live in the active scene like any other object, so a scene load destroys them; the
// pool forgets what is gone. One per process (an engine registry); main thread only.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;

class ObjectPool {
public:
    static ObjectPool& get();

    /// An active instance of the template at `position`, with the rotation the template gives
    /// it; null (logged by the loader) when the template cannot be made.
    GameObject* Spawn(std::string_view templatePath, const Vec3& position);
    /// Hides an instance for reuse. Nothing for null, for an instance given back already, or
    /// for an object the pool did not make.
    void Despawn(GameObject* instance);
    /// Instances of the template waiting for reuse (still alive).
    size_t idleCount(std::string_view templatePath) const;
    /// Forgets every instance (they stay where they are).
    void clear();

private:
    ObjectPool() = default;
    struct Made {
        Ref<GameObject> object;
        std::string path;
        bool idle = false;
    };
    std::vector<Made> m_made;
};

}  // namespace engine
