#pragma once
// A value that tells its listeners when it changes: the countdown, the level number, the coin
// count, a character's player flag and many more are held in one.
#include <cmath>
#include <concepts>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/FloatText.h"

/// A list of no-argument handlers run in the order they were added. Owners either replace the
/// whole list (`=`) or append to it (`+=`). The list itself is immutable and shared: a change
/// builds a new one, so running it only copies a handle and never allocates, and a handler that
/// replaces the list while it runs does not change who runs this time.
class BindableMulticast {
public:
    using Handler = std::function<void()>;

    BindableMulticast() = default;

    /// Appends; an empty handler is ignored.
    BindableMulticast& operator+=(Handler h) {
        if (!h) return *this;
        auto next = m_list ? std::make_shared<List>(*m_list) : std::make_shared<List>();
        next->push_back(std::move(h));
        m_list = std::move(next);
        return *this;
    }
    /// Replaces the whole list with this one handler (an empty handler clears it).
    BindableMulticast& operator=(Handler h) {
        if (!h) {
            clear();
            return *this;
        }
        auto next = std::make_shared<List>();
        next->push_back(std::move(h));
        m_list = std::move(next);
        return *this;
    }
    BindableMulticast& operator=(std::nullptr_t) {
        clear();
        return *this;
    }
    void clear() { m_list.reset(); }

    explicit operator bool() const { return m_list && !m_list->empty(); }
    std::size_t size() const { return m_list ? m_list->size() : 0; }

    /// Runs every handler of the list as it is now.
    void operator()() const { Run(Snapshot()); }

    /// The current list, for a caller that must take it before it runs it.
    using Taken = std::shared_ptr<const std::vector<Handler>>;
    Taken Snapshot() const { return m_list; }
    static void Run(const Taken& taken) {
        if (!taken) return;
        for (const auto& h : *taken) h();
    }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> m_list;
};

namespace bindable_detail {

template <class T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        // A NaN written over a NaN is no change.
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}

template <class F>
std::string FloatText(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return engine::shortestText(v);  // shortest text that reads back the same
}

template <class T>
concept HasMemberToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class P>
concept HasLogName = requires(const P* p) {
    { LogName(p) } -> std::convertible_to<std::string_view>;
};
template <class P>
concept HasName = requires(const P* p) {
    { p->name() } -> std::convertible_to<std::string_view>;
};

template <class T>
std::string Text(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
        return FloatText(v);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(v);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (v == nullptr) return "null";
        if constexpr (HasLogName<P>) {
            return std::string(std::string_view(LogName(static_cast<const P*>(v))));
        } else if constexpr (HasName<P>) {
            return std::string(std::string_view(v->name()));
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%p", static_cast<const void*>(v));
            return buf;
        }
    } else if constexpr (requires {
                             v == nullptr;
                             static_cast<bool>(v);
                         }) {
        // Smart pointers: "null" when empty, else the pointee's text.
        if (!v) return "null";
        return Text(&*v);
    } else {
        static_assert(HasMemberToString<T>, "give the value type a ToString() for its text form");
        return v.ToString();
    }
}

}  // namespace bindable_detail

/// Read with `Value()` (or by the implicit conversion), write with `SetValue(v)`. Copying is
/// disabled: a copy would silently share or drop the listeners of the original.
template <class T>
class BindableProperty {
public:
    using Multicast = BindableMulticast;

    /// Run after the value has changed.
    Multicast OnChange;
    /// Run before a change is stored, while the old value is still in place.
    Multicast OnChangeBefore;

    BindableProperty() : _value{} {}
    explicit BindableProperty(T value) : _value(std::move(value)) {}
    BindableProperty(const BindableProperty&) = delete;
    BindableProperty& operator=(const BindableProperty&) = delete;

    const T& Value() const { return _value; }

    /// Equal values change nothing. Otherwise: OnChangeBefore, take OnChange as it is now,
    /// store, run what was taken. A handler may write again; that write takes the same steps.
    void SetValue(T v) {
        if (bindable_detail::SameValue(_value, v)) return;
        OnChangeBefore();
        Multicast::Taken taken = OnChange.Snapshot();
        _value = std::move(v);
        Multicast::Run(taken);
    }

    /// The empty value of T (0, false, null), without running any callback.
    void Clear() { _value = T{}; }

    /// "null" for an empty pointer; numbers in their short form.
    std::string ToString() const { return bindable_detail::Text(_value); }

    operator const T&() const { return _value; }

private:
    T _value;
};
