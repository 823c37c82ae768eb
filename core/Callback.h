#pragma once
// A listener of the event bus: a call with 0 to 3 typed arguments that knows who it is. Two
// callbacks are equal when they call the same method on the same object, so a listener can be
// removed with a freshly made callback instead of the one that was added.
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

template <class... Args>
class Callback {
public:
    /// `method` of `obj`; `obj` is kept as a plain pointer, so the listener must be removed
    /// before the object goes away.
    template <class Obj, class C, class R, class... P>
    requires std::is_base_of_v<C, Obj>
    static Callback Bind(Obj* obj, R (C::*method)(P...)) {
        using M = R (C::*)(P...);
        static_assert(std::is_invocable_v<M, C*, const Args&...>, "the method cannot take the event's arguments");
        C* target = obj;  // the method's own class, so every path to one object gives one address
        return Callback(static_cast<void*>(target), typeid(M), method, &CallMember<C, M>);
    }
    template <class Obj, class C, class R, class... P>
    requires std::is_base_of_v<C, Obj>
    static Callback Bind(const Obj* obj, R (C::*method)(P...) const) {
        using M = R (C::*)(P...) const;
        static_assert(std::is_invocable_v<M, const C*, const Args&...>, "the method cannot take the event's arguments");
        const C* target = obj;
        return Callback(const_cast<void*>(static_cast<const void*>(target)), typeid(M), method,
                        &CallMember<const C, M>);
    }

    /// A free function; its identity is the function itself.
    template <class R, class... P>
    static Callback Free(R (*function)(P...)) {
        using F = R (*)(P...);
        static_assert(std::is_invocable_v<F, const Args&...>, "the function cannot take the event's arguments");
        return Callback(nullptr, typeid(F), function, &CallFree<F>);
    }

    /// Any callable under an explicit identity: every callback made with the same key is
    /// equal, whatever it calls.
    static Callback Make(const void* key, std::function<void(const Args&...)> fn) {
        Callback cb(const_cast<void*>(key), typeid(KeyTag), nullptr, &CallFunction);
        cb.m_fn = std::move(fn);
        return cb;
    }

    void operator()(const Args&... args) const { m_invoke(*this, args...); }

    /// The object the callback calls (the key for Make, null for a free function).
    const void* Target() const { return m_target; }

    friend bool operator==(const Callback& a, const Callback& b) {
        return a.m_target == b.m_target && *a.m_kind == *b.m_kind && a.m_method == b.m_method;
    }

private:
    struct KeyTag {};
    // Wide enough for a member-function pointer (two words in the ABIs we build for).
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    using Invoke = void (*)(const Callback&, const Args&...);

    template <class M>
    Callback(void* target, const std::type_info& kind, M method, Invoke invoke)
        : m_target(target), m_kind(&kind), m_invoke(invoke) {
        if constexpr (!std::is_null_pointer_v<M>) {
            static_assert(sizeof(M) <= sizeof(MethodBytes) && std::is_trivially_copyable_v<M>);
            std::memcpy(m_method.data(), &method, sizeof(M));
        }
    }

    template <class C, class M>
    static void CallMember(const Callback& self, const Args&... args) {
        M method;
        std::memcpy(&method, self.m_method.data(), sizeof(M));
        (static_cast<C*>(self.m_target)->*method)(args...);
    }
    template <class F>
    static void CallFree(const Callback& self, const Args&... args) {
        F function;
        std::memcpy(&function, self.m_method.data(), sizeof(F));
        function(args...);
    }
    static void CallFunction(const Callback& self, const Args&... args) {
        if (self.m_fn) self.m_fn(args...);
    }

    void* m_target;
    const std::type_info* m_kind;  // the method's type, so equal bytes of two kinds never match
    MethodBytes m_method{};
    Invoke m_invoke;
    std::function<void(const Args&...)> m_fn;  // Make only
};
