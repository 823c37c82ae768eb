#pragma once
// Numbers of content files as floats: a number beyond any room's or any timer's size (and so
// one a float cannot hold) is refused, never turned into an infinity.
#include <cmath>

#include "engine/resources/Json.h"

namespace engine {

/// The largest size a content file's number may have.
inline constexpr double kMaxContentNumber = 1e6;

/// True, with the value in `out`, when `v` is a number within ±kMaxContentNumber.
inline bool contentFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!(std::fabs(d) <= kMaxContentNumber)) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace engine
