#include "engine/ui/UiFieldCodecs.h"

#include "engine/resources/Json.h"

namespace engine {

bool FieldCodec<Vec2>::read(const Json& j, Vec2& out, const FieldContext&, std::string& why) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return why = "expects a list of 2 numbers", false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

void FieldCodec<Vec2>::write(const Vec2& v, Json& out) { out = Json::array({v.x, v.y}); }

bool FieldCodec<Padding>::read(const Json& j, Padding& out, const FieldContext&, std::string& why) {
    if (j.is_array()) {
        if (j.size() != 4) return why = "expects [left, right, top, bottom]", false;
        for (auto& v : j)
            if (!v.is_number()) return why = "expects [left, right, top, bottom]", false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
        return true;
    }
    if (!j.is_object()) return why = "expects [left, right, top, bottom] or an object of them", false;
    Padding p;
    for (auto it = j.begin(); it != j.end(); ++it) {
        float* side = it.key() == "left"     ? &p.left
                      : it.key() == "right"  ? &p.right
                      : it.key() == "top"    ? &p.top
                      : it.key() == "bottom" ? &p.bottom
                                             : nullptr;
        if (!side) return why = "has no side '" + it.key() + "'", false;
        if (!it.value().is_number()) return why = "side '" + it.key() + "' expects a number", false;
        *side = it.value().get<float>();
    }
    out = p;
    return true;
}

void FieldCodec<Padding>::write(const Padding& p, Json& out) { out = Json::array({p.left, p.right, p.top, p.bottom}); }

}  // namespace engine
