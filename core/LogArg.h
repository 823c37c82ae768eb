#pragma once
// How a bus event's argument appears in the event log. Numbers and flags as themselves, text
// as text, vectors as arrays, objects by name.
//
// To log a type of your own, declare beside it either
//   engine::Json ToLogArg(const YourType&);       (a value), or
//   std::string_view LogName(const YourType*);    (an object reached by pointer)
// in the global namespace, so that the bus finds it where it is used. A pointed-to class with a
// `name()` member is logged by that name without either. Anything else logs as "?".
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/BindableProperty.h"
#include "engine/math/Vec.h"
#include "engine/resources/Json.h"

inline engine::Json ToLogArg(std::string_view s) { return engine::Json(std::string(s)); }
inline engine::Json ToLogArg(const std::string& s) { return engine::Json(s); }
inline engine::Json ToLogArg(const char* s) { return s ? engine::Json(std::string(s)) : engine::Json(nullptr); }

inline engine::Json ToLogArg(const engine::Vec2& v) { return engine::Json::array({v.x, v.y}); }
inline engine::Json ToLogArg(const engine::Vec3& v) { return engine::Json::array({v.x, v.y, v.z}); }

template <class T>
requires std::is_arithmetic_v<T> engine::Json ToLogArg(T v) { return engine::Json(v); }

template <class T>
requires std::is_enum_v<T> engine::Json ToLogArg(T v) {
    return engine::Json(static_cast<std::underlying_type_t<T>>(v));
}

/// Objects by pointer: null, their LogName, their name(), or "?".
template <class T>
engine::Json ToLogArg(const T* p) {
    if (p == nullptr) return engine::Json(nullptr);
    if constexpr (bindable_detail::HasLogName<T>) {
        return engine::Json(std::string(std::string_view(LogName(p))));
    } else if constexpr (bindable_detail::HasName<T>) {
        return engine::Json(std::string(std::string_view(p->name())));
    } else {
        return engine::Json("?");
    }
}

/// Values of other types: their LogName if one is declared, else "?".
template <class T>
requires(!std::is_pointer_v<T> && !std::is_arithmetic_v<T> && !std::is_enum_v<T>) engine::Json ToLogArg(const T& v) {
    if constexpr (requires {
                      { LogName(v) } -> std::convertible_to<std::string_view>;
                  }) {
        return engine::Json(std::string(std::string_view(LogName(v))));
    } else {
        return engine::Json("?");
    }
}

/// An observable value logs as its current value.
template <class T>
engine::Json ToLogArg(const BindableProperty<T>& p) {
    return ToLogArg(p.Value());
}
template <class T>
engine::Json ToLogArg(const BindableProperty<T>* p) {
    return p ? ToLogArg(p->Value()) : engine::Json(nullptr);
}
