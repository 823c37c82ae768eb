#include "engine/time/Routine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/time/CallbackError.h"

namespace engine {
using Wait = Routine::promise_type::Wait;

Routines& Routines::get() {
    static Routines routines;
    return routines;
}

void Routines::resume(Item& item) {
    auto& p = item.handle.promise();
    p.wait = Wait::None;
    item.handle.resume();
    if (p.error) {
        // Done either way: a routine that threw cannot be resumed, and the log line may throw.
        item.done = true;
        std::exception_ptr error = std::exchange(p.error, nullptr);
        logCallbackError("routine", error, item.owner);
    }
    if (item.handle.done()) item.done = true;
}

void Routines::start(const Object* owner, Routine routine) {
    Item item{routine.release(), owner ? owner->id() : ObjectId{}, owner != nullptr, false};
    if (!item.handle) return;
    resume(item);
    if (item.done) {
        item.handle.destroy();
        return;
    }
    (m_ticking ? m_added : m_items).push_back(item);
}

bool Routines::alive(Item& item) {
    if (item.done) return false;
    if (item.hasOwner && !ObjectRegistry::resolve(item.owner)) item.done = true;
    return !item.done;
}

void Routines::tickTimed(float scaledDelta) {
    m_ticking = true;
    for (auto& item : m_items) {
        if (!alive(item)) continue;
        auto& p = item.handle.promise();
        if (p.wait == Wait::Seconds) {
            p.seconds -= scaledDelta;
            if (p.seconds <= 1e-6f) resume(item);
        } else if (p.wait == Wait::Op && p.op.isDone()) {
            resume(item);
        }
    }
    m_ticking = false;
    sweep();
}

void Routines::tickEndOfFrame() {
    m_ticking = true;
    for (auto& item : m_items) {
        if (!alive(item)) continue;
        // Only those that were already waiting when the step began; a routine that waits for
        // the end of the frame again now resumes at the next frame's end.
        if (item.handle.promise().wait == Wait::EndOfFrame) resume(item);
    }
    m_ticking = false;
    sweep();
}

void Routines::sweep() {
    for (auto& item : m_items)
        if (item.done) item.handle.destroy();
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [](const Item& i) { return i.done; }), m_items.end());
    for (auto& item : m_added) m_items.push_back(item);
    m_added.clear();
}

void Routines::clear() {
    for (auto& item : m_items) item.handle.destroy();
    for (auto& item : m_added) item.handle.destroy();
    m_items.clear();
    m_added.clear();
}

}  // namespace engine
