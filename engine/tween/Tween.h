#pragma once
// Tweens of plain values: a value eased from one number to another over some seconds of game
// time, applied through a setter each frame (positions, field of view, fills, colours are built
// on it by their callers). Bound to an owner like delayed calls (dropped when it is destroyed)
// and tagged with a target so that "kill the tweens of this target" works. Stepped once a
// frame, in the tweens step of the frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic };
enum class Loop { None, Restart, Yoyo };

float applyEase(Ease ease, float t);

class Tweens {
public:
    using Handle = uint64_t;
    struct Spec {
        float from = 0, to = 1, seconds = 1;
        Ease ease = Ease::OutQuad;  ///< the tween kit's usual default
        Loop loop = Loop::None;
        const void* target = nullptr;  ///< what kill() finds it by
    };
    static Tweens& get();

    Handle start(const Object* owner, const Spec& spec, std::function<void(float)> apply,
                 std::function<void()> onComplete = {});
    /// Stops every tween of `target` where it stands (no completion call).
    void kill(const void* target);
    void cancel(Handle h);
    bool running(const void* target) const;
    void tick(float dt);
    void clear() {
        m_items.clear();
        m_added.clear();
    }

private:
    struct Item {
        Handle handle;
        ObjectId owner;
        bool hasOwner;
        Spec spec;
        float elapsed;
        bool forward;
        bool dead;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };
    std::vector<Item> m_items, m_added;
    bool m_ticking = false;
    Handle m_next = 1;
};

}  // namespace engine
