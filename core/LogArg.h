#pragma once
// How a bus event's argument appears in the event log. Numbers and flags as themselves, text
// as text, vectors as arrays, objects by name.
//
// To log a type of your own, declare beside it either
//   LogValue ToLogArg(const YourType&);           (a value), or
//   std::string_view LogName(const YourType*);    (an object reached by pointer)
// in the global namespace, so that the bus finds it where it is used. A pointed-to class with a
// `name()` member is logged by that name without either. Anything else logs as "?".
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/BindableProperty.h"
#include "engine/math/Vec.h"

/// One logged argument. Every unit that broadcasts builds these, so they stay clear of the JSON
/// library; the bus turns them into JSON in one place (Messenger.cpp), each kind as the JSON
/// value of the same C++ type would be.
struct LogValue {
    enum class Kind : uint8_t { Null, Bool, Int, Uint, Float, Text, Floats };
    Kind kind = Kind::Null;
    bool flag = false;
    int64_t whole = 0;
    uint64_t natural = 0;
    double number = 0.0;
    std::string text;
    float floats[3] = {};  ///< Floats: a vector's parts
    uint8_t count = 0;

    static LogValue Null() { return {}; }
    static LogValue Text(std::string s) {
        LogValue v;
        v.kind = Kind::Text;
        v.text = std::move(s);
        return v;
    }
    /// Signed whole numbers as integers, unsigned ones as unsigned, floating ones as doubles.
    template <class T>
    requires std::is_arithmetic_v<T>
    static LogValue Of(T x) {
        LogValue v;
        if constexpr (std::is_same_v<T, bool>) {
            v.kind = Kind::Bool;
            v.flag = x;
        } else if constexpr (std::is_floating_point_v<T>) {
            v.kind = Kind::Float;
            v.number = static_cast<double>(x);
        } else if constexpr (std::is_signed_v<T>) {
            v.kind = Kind::Int;
            v.whole = static_cast<int64_t>(x);
        } else {
            v.kind = Kind::Uint;
            v.natural = static_cast<uint64_t>(x);
        }
        return v;
    }
    static LogValue Floats(float a, float b) {
        LogValue v;
        v.kind = Kind::Floats;
        v.floats[0] = a;
        v.floats[1] = b;
        v.count = 2;
        return v;
    }
    static LogValue Floats(float a, float b, float c) {
        LogValue v = Floats(a, b);
        v.floats[2] = c;
        v.count = 3;
        return v;
    }
};

inline LogValue ToLogArg(std::string_view s) { return LogValue::Text(std::string(s)); }
inline LogValue ToLogArg(const std::string& s) { return LogValue::Text(s); }
inline LogValue ToLogArg(const char* s) { return s ? LogValue::Text(std::string(s)) : LogValue::Null(); }

inline LogValue ToLogArg(const engine::Vec2& v) { return LogValue::Floats(v.x, v.y); }
inline LogValue ToLogArg(const engine::Vec3& v) { return LogValue::Floats(v.x, v.y, v.z); }

template <class T>
requires std::is_arithmetic_v<T> LogValue ToLogArg(T v) { return LogValue::Of(v); }

template <class T>
requires std::is_enum_v<T> LogValue ToLogArg(T v) { return LogValue::Of(static_cast<std::underlying_type_t<T>>(v)); }

/// Objects by pointer: null, their LogName, their name(), or "?".
template <class T>
LogValue ToLogArg(const T* p) {
    if (p == nullptr) return LogValue::Null();
    if constexpr (bindable_detail::HasLogName<T>) {
        return LogValue::Text(std::string(std::string_view(LogName(p))));
    } else if constexpr (bindable_detail::HasName<T>) {
        return LogValue::Text(std::string(std::string_view(p->name())));
    } else {
        return LogValue::Text("?");
    }
}

/// Values of other types: their LogName if one is declared, else "?".
template <class T>
requires(!std::is_pointer_v<T> && !std::is_arithmetic_v<T> && !std::is_enum_v<T>) LogValue ToLogArg(const T& v) {
    if constexpr (requires {
                      { LogName(v) } -> std::convertible_to<std::string_view>;
                  }) {
        return LogValue::Text(std::string(std::string_view(LogName(v))));
    } else {
        return LogValue::Text("?");
    }
}

/// An observable value logs as its current value.
template <class T>
LogValue ToLogArg(const BindableProperty<T>& p) {
    return ToLogArg(p.Value());
}
template <class T>
LogValue ToLogArg(const BindableProperty<T>* p) {
    return p ? ToLogArg(p->Value()) : LogValue::Null();
}
