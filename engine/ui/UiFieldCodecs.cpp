/*
 * Converts Vec2 and Padding between JSON and C++ values for template fields. A read fills a local
 * copy and assigns it last, so a refused value leaves the field as it was and puts the reason in
 * `why`.
 */
#include "engine/ui/UiFieldCodecs.h"

#include "engine/resources/Json.h"
#include "engine/resources/JsonNumbers.h"

namespace engine {

bool FieldCodec<Vec2>::read(const Json& j, Vec2& out, const FieldContext&, std::string& why) {
    Vec2 v;
    if (!j.is_array() || j.size() != 2 || !contentFloat(j[0], v.x) || !contentFloat(j[1], v.y))
        return why = "expects a list of 2 numbers from -1000000 to 1000000", false;
    out = v;
    return true;
}

void FieldCodec<Vec2>::write(const Vec2& v, Json& out) { out = Json::array({v.x, v.y}); }

bool FieldCodec<Padding>::read(const Json& j, Padding& out, const FieldContext&, std::string& why) {
    if (j.is_array()) {
        if (j.size() != 4) return why = "expects [left, right, top, bottom]", false;
        Padding p;
        if (!contentFloat(j[0], p.left) || !contentFloat(j[1], p.right) || !contentFloat(j[2], p.top) ||
            !contentFloat(j[3], p.bottom))
            return why = "expects [left, right, top, bottom]", false;
        out = p;
        return true;
    }
    if (!j.is_object()) return why = "expects [left, right, top, bottom] or an object of them", false;
    // Sides the object leaves out stay 0: {"left": 8} gives 8, 0, 0, 0. An unknown key is refused,
    // so a misspelt side is reported instead of ignored.
    Padding p;
    for (auto it = j.begin(); it != j.end(); ++it) {
        float* side = it.key() == "left"     ? &p.left
                      : it.key() == "right"  ? &p.right
                      : it.key() == "top"    ? &p.top
                      : it.key() == "bottom" ? &p.bottom
                                             : nullptr;
        if (!side) return why = "has no side '" + it.key() + "'", false;
        if (!contentFloat(it.value(), *side)) return why = "side '" + it.key() + "' expects a number", false;
    }
    out = p;
    return true;
}

// Writes the list form whichever form was read; read takes it back in the same order.
void FieldCodec<Padding>::write(const Padding& p, Json& out) { out = Json::array({p.left, p.right, p.top, p.bottom}); }

}  // namespace engine
