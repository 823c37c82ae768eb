/*
 * Keeps a list of timed callbacks that tick() advances, runs when due and then prunes. Cancelling,
 * finishing and losing the owner all just set a flag; entries leave the list after the loop. Calls
 * added during a tick wait in a second list, so references into the first stay valid while
 * callbacks run.
 */
#include "engine/time/DelayedCalls.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/time/CallbackError.h"

namespace engine {

DelayedCalls& DelayedCalls::get() {
    static DelayedCalls calls;
    return calls;
}

DelayedCalls::Handle DelayedCalls::add(const Object* owner, float seconds, std::function<void()> onComplete,
                                       Options options) {
    Handle handle = m_next++;
    Call c{handle,
           owner ? owner->id() : ObjectId{},
           owner != nullptr,
           seconds < 0 ? 0 : seconds,
           0.0f,
           std::move(onComplete),
           std::move(options),
           false};
    (m_ticking ? m_added : m_calls).push_back(std::move(c));
    return handle;
}

// Only marks the call, since this may run from inside a callback whose entry must not be erased
// yet. An unknown handle does nothing.
void DelayedCalls::cancel(Handle handle) {
    for (auto* list : {&m_calls, &m_added})
        for (auto& c : *list)
            if (c.handle == handle) c.cancelled = true;
}

void DelayedCalls::tick(float scaledDelta, float unscaledDelta) {
    m_ticking = true;
    // By index: a callback may register more calls (they go to m_added) but never erases here.
    for (size_t i = 0; i < m_calls.size(); ++i) {
        Call& c = m_calls[i];
        if (c.cancelled) continue;
        // The owner is looked up by id, so a destroyed one is never dereferenced.
        if (c.hasOwner && !ObjectRegistry::resolve(c.owner)) {
            c.cancelled = true;
            continue;
        }
        c.elapsed += c.options.useRealTime ? unscaledDelta : scaledDelta;
        std::string_view step = "update";
        try {
            if (c.options.onUpdate) c.options.onUpdate(c.elapsed);
            if (c.elapsed + 1e-6f >= c.duration) {
                // Settled before the callback runs, so a one-shot call that throws is still
                // removed. A loop restarts from zero and drops any overshoot.
                if (c.options.looped)
                    c.elapsed = 0;
                else
                    c.cancelled = true;
                step = {};
                // Safe to call in place: calls added meanwhile wait in m_added.
                if (c.onComplete) c.onComplete();
            }
        } catch (...) {
            logCallbackError("delayed call", std::current_exception(), c.owner, step);
        }
    }
    m_ticking = false;
    m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(), [](const Call& c) { return c.cancelled; }),
                  m_calls.end());
    // Joined only now, so a new call first accumulates time on the next tick.
    for (auto& c : m_added) m_calls.push_back(std::move(c));
    m_added.clear();
}

}  // namespace engine
