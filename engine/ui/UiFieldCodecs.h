#pragma once
// Field codecs for the interface's value types, so that templates can set them:
//   Vec2     [x, y]
//   Padding  [left, right, top, bottom] or {"left": .., "right": .., "top": .., "bottom": ..}
// Include this before any describeFields that uses them.
#include "engine/math/Vec.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

template <>
struct FieldCodec<Vec2> {
    static bool read(const Json& j, Vec2& out, const FieldContext&, std::string& why);
    static void write(const Vec2& v, Json& out);
};

template <>
struct FieldCodec<Padding> {
    static bool read(const Json& j, Padding& out, const FieldContext&, std::string& why);
    static void write(const Padding& p, Json& out);
};

}  // namespace engine
