#pragma once
// Callbacks run once after some seconds of scaled game time, on the main thread, during the
// frame's timer step. A call bound to an owner never runs once the owner is destroyed;
// disabling the owner does not cancel it. A call without an owner always runs.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

struct DelayedCallOptions {
    std::function<void(float elapsed)> onUpdate;  ///< optional, every frame until done
    bool looped = false;                          ///< restart after each completion
    bool useRealTime = false;                     ///< count unscaled time
};

class DelayedCalls {
public:
    static DelayedCalls& get();

    using Options = DelayedCallOptions;
    using Handle = uint64_t;

    /// [Limit: seconds >= 0] `owner` may be null (then the call always runs).
    Handle add(const Object* owner, float seconds, std::function<void()> onComplete, Options options = {});
    void cancel(Handle handle);
    /// Advances every call by this frame's time and runs those that are due.
    void tick(float scaledDelta, float unscaledDelta);
    size_t pending() const { return m_calls.size(); }
    void clear() { m_calls.clear(); }

private:
    struct Call {
        Handle handle;
        ObjectId owner;
        bool hasOwner;
        float duration;
        float elapsed;
        std::function<void()> onComplete;
        Options options;
        bool cancelled;
    };
    std::vector<Call> m_calls;
    std::vector<Call> m_added;  ///< registered during a tick; join after it
    bool m_ticking = false;
    Handle m_next = 1;
};

}  // namespace engine
