/*
 * Moves component fields between JSON and C++ values, and finds component types by name or by
 * runtime type. The fieldjson functions and the codecs convert single values; on a mismatch they
 * return false with the reason in `why` and leave the target as it was. applyFields() and
 * fieldsOf() walk the fields of a type's entry and call each field's own reader or writer. Reading
 * collects problems as text instead of stopping at the first.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cmath>

#include "engine/resources/Json.h"
#include "engine/resources/JsonNumbers.h"

namespace engine {

static_assert(kMaxSceneNumber == kMaxContentNumber, "scenes and other content files share one bound");

namespace fieldjson {
bool readBool(const Json& j, bool& out, std::string& why) {
    // The comma operator sets the reason first and then returns false; the readers below use the
    // same form.
    if (!j.is_boolean()) return why = "expects true or false", false;
    out = j.get<bool>();
    return true;
}

bool readWhole(const Json& j, int64_t lo, uint64_t hi, int64_t& out, std::string& why) {
    if (!j.is_number()) return why = "expects a number", false;
    if (!j.is_number_integer()) return why = "expects a whole number", false;
    // Compared in the type the value is stored in, since reading -1 as unsigned would give a huge
    // number. With a range of 0 to 255, 300 fails the unsigned test and -1 the signed one. A value
    // written as 1.0 has already been refused as not whole.
    const bool fits =
        j.is_number_unsigned() ? j.get<uint64_t>() <= hi : j.get<int64_t>() >= lo && j.get<int64_t>() <= int64_t(hi);
    if (!fits) return why = "expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi), false;
    out = j.get<int64_t>();
    return true;
}

bool readNumber(const Json& j, double& out, std::string& why) {
    if (!j.is_number()) return why = "expects a number", false;
    const double d = j.get<double>();
    // Written as a negated `<=` so that a NaN, which fails every comparison, is refused too.
    if (!(std::fabs(d) <= kMaxSceneNumber)) return why = kSceneNumberRange, false;
    out = d;
    return true;
}

bool readText(const Json& j, std::string& out, std::string& why) {
    if (!j.is_string()) return why = "expects text", false;
    out = j.get<std::string>();
    return true;
}

bool isNull(const Json& j) { return j.is_null(); }

bool readListSize(const Json& j, size_t& size, std::string& why) {
    if (!j.is_array()) return why = "expects a list", false;
    size = j.size();
    return true;
}

// Does no range check of its own: `i` must be below the size readListSize() gave.
const Json& listItem(const Json& j, size_t i) { return j[i]; }

void writeNull(Json& out) { out = nullptr; }
void writeBool(Json& out, bool v) { out = v; }
void writeWhole(Json& out, int64_t v) { out = v; }
void writeNatural(Json& out, uint64_t v) { out = v; }
void writeNumber(Json& out, double v) { out = v; }
void writeText(Json& out, const std::string& v) { out = v; }
// Makes `out` an array before items are added, so an empty list is written as [] and not as null.
void writeList(Json& out) { out = Json::array(); }
// Adds a null for the caller to fill in. The reference holds only until the next append, which may
// move the items.
Json& appendItem(Json& list) {
    list.push_back(nullptr);
    return list.back();
}
void writeObjectName(Json& out, const std::string& name) { out = Json{{"object", name}}; }
}  // namespace fieldjson

namespace {
// Fills `out` as it goes, so a bad third number leaves the first two written. Callers pass a local
// array and copy it over only on success.
bool readFloats(const Json& j, float* out, size_t n, std::string& why) {
    if (!j.is_array() || j.size() != n) return why = "expects a list of " + std::to_string(n) + " numbers", false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return why = "expects a list of " + std::to_string(n) + " numbers", false;
        const double d = j[i].get<double>();
        if (!(std::fabs(d) <= kMaxSceneNumber)) return why = kSceneNumberRange, false;
        out[i] = static_cast<float>(d);
    }
    return true;
}
}  // namespace

bool FieldCodec<Vec3>::read(const Json& j, Vec3& out, const FieldContext&, std::string& why) {
    float v[3];
    if (!readFloats(j, v, 3, why)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

void FieldCodec<Vec3>::write(const Vec3& v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

bool FieldCodec<Color>::read(const Json& j, Color& out, const FieldContext&, std::string& why) {
    // Alpha starts at 1, so a list of three numbers gives an opaque colour: [0.5, 0, 0] becomes
    // 0.5, 0, 0, 1.
    float v[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3) {
        if (!readFloats(j, v, 3, why)) return false;
    } else if (!readFloats(j, v, 4, why)) {
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

void FieldCodec<Color>::write(const Color& c, Json& out) { out = Json::array({c.r, c.g, c.b, c.a}); }

// Accepts null for no template, a bare path, or an object with a "template" path; write() below
// produces only the object form.
bool FieldCodec<TemplateRef>::read(const Json& j, TemplateRef& out, const FieldContext&, std::string& why) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (j.is_string()) {
        out.path = j.get<std::string>();
        return true;
    }
    if (j.is_object() && j.contains("template") && j["template"].is_string()) {
        out.path = j["template"].get<std::string>();
        return true;
    }
    why = "expects {\"template\": path}";
    return false;
}

void FieldCodec<TemplateRef>::write(const TemplateRef& t, Json& out) { out = Json{{"template", t.path}}; }

bool readRefId(const Json& j, int64_t& id, std::string& why) {
    // contains() has to come before the lookup, because operator[] on a const object must not be
    // given an absent key.
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_number_integer())
        return why = "expects {\"ref\": id}", false;
    id = j["ref"].get<int64_t>();
    return true;
}

ComponentRegistry& ComponentRegistry::get() {
    static ComponentRegistry registry;
    return registry;
}

// Gives null for a name nobody registered, so callers must test the result.
std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second->create();
}

const ComponentRegistry::Entry* ComponentRegistry::entryOf(const Component& c) const {
    // typeid of a reference to a polymorphic class gives the object's real type. The match is
    // exact: a class derived from a registered one is not found through its base.
    auto it = m_byType.find(std::type_index(typeid(c)));
    return it == m_byType.end() ? nullptr : it->second;
}

std::string_view ComponentRegistry::nameOf(const Component& c) const {
    const Entry* e = entryOf(c);
    return e ? std::string_view(e->name) : std::string_view("?");
}

void ComponentRegistry::applyFields(Component& c, const Json& fields, const FieldContext& ctx,
                                    std::vector<std::string>& problems) const {
    if (fields.is_null()) return;
    const Entry* e = entryOf(c);
    std::string type(nameOf(c));
    if (!fields.is_object()) {
        problems.push_back("component " + type + ": \"fields\" is not an object");
        return;
    }
    // Follows the order of the keys in the JSON. One bad field is reported and the rest are still
    // applied; for an unregistered type every key is reported as unknown, under the name "?".
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* info = nullptr;
        if (e)
            for (auto& f : e->fields)
                if (f.name == it.key()) info = &f;
        if (!info) {
            problems.push_back("component " + type + " has no field '" + it.key() + "'");
            continue;
        }
        std::string why;
        if (!info->read(c, it.value(), ctx, why))
            problems.push_back("component " + type + " field '" + it.key() + "' " + why);
    }
}

Json ComponentRegistry::fieldsOf(const Component& c) const {
    Json out = Json::object();
    // out[f.name] inserts the key, so keys come in the order of the entry's field list. An
    // unregistered type gives an empty object.
    if (const Entry* e = entryOf(c))
        for (auto& f : e->fields) f.write(c, out[f.name]);
    return out;
}

}  // namespace engine
