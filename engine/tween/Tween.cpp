/*
 * Steps eased values from start to end and hands each one to a setter. start() applies the first
 * value and queues the item, and tick() advances, applies, then completes or loops it. Stopping a
 * tween only sets its dead flag; tick() erases dead items after its loop, so callbacks may start
 * or stop tweens while it runs.
 */
#include "engine/tween/Tween.h"

#include <tweeny/easing.h>
#include <algorithm>
#include <cstdint>  // tweeny needs it before its own headers with g++ 12
#include <exception>
#include <string_view>

#include "engine/time/CallbackError.h"

namespace engine {
namespace {
// Runs one of a tween's callbacks: what it throws is logged and stops there, so the other
// tweens of the frame still step and this one still finishes on time.
template <class F>
void guarded(ObjectId owner, std::string_view step, F&& call) {
    try {
        call();
    } catch (...) {
        logCallbackError("tween", std::current_exception(), owner, step);
    }
}
}  // namespace

float applyEase(Ease ease, float t) {
    // Keeps progress within the curve even if a caller passes a value outside 0 to 1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return tweeny::easing::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad: return tweeny::easing::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return tweeny::easing::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::OutCubic: return tweeny::easing::cubicOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

Tweens& Tweens::get() {
    static Tweens t;
    return t;
}

Tweens::Handle Tweens::start(const Object* owner, const Spec& spec, std::function<void(float)> apply,
                             std::function<void()> onComplete) {
    Item item{m_next++,
              owner ? owner->id() : ObjectId{},
              owner != nullptr,
              spec,
              0.0f,
              true,
              false,
              std::move(apply),
              std::move(onComplete)};
    // The start value shows at once, as a tween's first frame would.
    if (item.apply) guarded(item.owner, {}, [&] { item.apply(spec.from); });
    Handle h = item.handle;
    (m_ticking ? m_added : m_items).push_back(std::move(item));
    return h;
}

// Searches both lists, so a tween started earlier in the same tick is stopped too. No callback is
// destroyed here, as one of them may be the caller.
void Tweens::kill(const void* target) {
    for (auto* list : {&m_items, &m_added})
        for (auto& i : *list)
            if (i.spec.target == target) i.dead = true;
}

void Tweens::cancel(Handle h) {
    for (auto* list : {&m_items, &m_added})
        for (auto& i : *list)
            if (i.handle == h) i.dead = true;
}

bool Tweens::running(const void* target) const {
    for (auto* list : {&m_items, &m_added})
        for (auto& i : *list)
            if (!i.dead && i.spec.target == target) return true;
    return false;
}

void Tweens::tick(float dt) {
    m_ticking = true;
    for (size_t n = 0; n < m_items.size(); ++n) {
        Item& i = m_items[n];
        if (i.dead) continue;
        if (i.hasOwner && !ObjectRegistry::resolve(i.owner)) {
            i.dead = true;
            continue;
        }
        i.elapsed += dt;
        // The floor avoids dividing by zero when the duration is zero or negative; such a tween
        // ends on the first tick of ordinary length.
        const float len = std::max(i.spec.seconds, 1e-6f);
        bool done = i.elapsed >= len;
        float t = std::min(i.elapsed / len, 1.0f);
        // On a yoyo's way back the curve is read in reverse: a quarter of the way through, t =
        // 0.25 is eased as 0.75.
        float k = applyEase(i.spec.ease, i.forward ? t : 1.0f - t);
        if (i.apply) guarded(i.owner, {}, [&] { i.apply(i.spec.from + (i.spec.to - i.spec.from) * k); });
        // Checked again because the setter may have killed this tween, in which case its
        // completion must not run.
        if (!done || i.dead) continue;
        if (i.spec.loop == Loop::None) {
            // Marked before the completion call, so running() no longer counts this tween there.
            i.dead = true;
            if (i.onComplete) guarded(i.owner, "completion", [&] { i.onComplete(); });
        } else {
            // Carries the overshoot into the next pass: at 1.05 s of a 1 s loop, 0.05 s remains.
            // One tick takes off at most one length.
            i.elapsed -= len;
            if (i.spec.loop == Loop::Yoyo) i.forward = !i.forward;
        }
    }
    m_ticking = false;
    std::erase_if(m_items, [](const Item& i) { return i.dead; });
    for (auto& a : m_added) m_items.push_back(std::move(a));
    m_added.clear();
}

}  // namespace engine
