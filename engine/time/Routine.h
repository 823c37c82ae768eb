#pragma once
// Routines: C++20 coroutines resumed by the frame loop on the main thread.
//
//   engine::Routine Door::openSlowly() {
//       co_await engine::WaitForEndOfFrame{};
//       co_await engine::WaitForSeconds{0.5f};
//       co_await engine::WaitFor{someOp};
//   }
//   engine::Routines::get().start(this, firstFrame());
//
// A routine started with an owner is dropped (its frame destroyed, never resumed) once the
// owner is destroyed. Seconds are scaled game time; end-of-frame waits resume after the
// frame's late updates.
#include <exception>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/AsyncOp.h"
#include "engine/time/Coroutine.h"

namespace engine {

class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        enum class Wait { None, EndOfFrame, Seconds, Op } wait = Wait::None;
        float seconds = 0;
        AsyncOp op;
        std::exception_ptr error;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = o.m_handle;
            o.m_handle = {};
        }
        return *this;
    }
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }
    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

private:
    Handle m_handle;
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::promise_type::Wait::EndOfFrame; }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits until an operation is done; check the operation's `ok()` afterwards.
/// Holds only a pointer: g++ 12 may destroy a co_await operand with non-trivial members twice,
/// so pass a named operation (`co_await WaitFor{op};`), never a temporary one.
struct WaitFor {
    const AsyncOp* op;
    explicit WaitFor(const AsyncOp& o) : op(&o) {}
    bool await_ready() const noexcept { return op->isDone(); }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::Wait::Op;
        h.promise().op = *op;
    }
    void await_resume() const noexcept {}
};

class Routines {
public:
    static Routines& get();

    /// Runs the routine up to its first wait now. `owner` may be null.
    void start(const Object* owner, Routine routine);
    /// Resumes routines waiting for seconds or for an operation (the timer step).
    void tickTimed(float scaledDelta);
    /// Resumes routines waiting for the end of the frame.
    void tickEndOfFrame();
    size_t running() const { return m_items.size(); }
    void clear();

private:
    struct Item {
        Routine::Handle handle;
        ObjectId owner;
        bool hasOwner;
        bool done;
    };
    void resume(Item& item);
    /// Not finished and its owner (if any) still exists; marks it done otherwise.
    static bool alive(Item& item);
    void sweep();

    std::vector<Item> m_items;
    std::vector<Item> m_added;
    bool m_ticking = false;
};

}  // namespace engine
