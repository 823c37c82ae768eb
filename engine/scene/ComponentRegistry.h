#pragma once
// The registry of component types: creates them by name and reads their fields from scene and
// template JSON. A type declares its fields once, with their code defaults as the members'
// initialisers:
//
//   static void describeFields(engine::Fields<GameManager>& f) {
//       f.add("MoveSpeed", &GameManager::MoveSpeed);
//   }
//
// A field value in JSON is a plain value, {"ref": id} for an object of the same file (a
// Ref<GameObject> or a Ref<SomeComponent> found on that object), or {"template": "path"}.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/resources/Json.h"
#include "engine/resources/JsonNumbers.h"
#include "engine/scene/GameObject.h"

namespace engine {

/// A reference to a built-in template by its resource path.
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
};

struct FieldContext {
    std::function<GameObject*(int64_t id)> resolveRef;
};

/// Reads and writes one field type. Returns false (with `why`) when the JSON does not fit.
/// The largest size a scene's number may have: far beyond any room, well inside what physics and
/// the walkable mesh can compute with.
inline constexpr double kMaxSceneNumber = kMaxContentNumber;
inline constexpr const char* kSceneNumberRange = "expects numbers from -1000000 to 1000000";

template <class M, class = void>
struct FieldCodec;

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M> || std::is_enum_v<M>>> {
    static bool read(const Json& j, M& out, const FieldContext&, std::string& why) {
        if constexpr (std::is_same_v<M, bool>) {
            if (!j.is_boolean()) return why = "expects true or false", false;
            out = j.get<bool>();
        } else {
            if (!j.is_number()) return why = "expects a number", false;
            if constexpr (std::is_enum_v<M> || std::is_integral_v<M>) {
                // Scene numbers come from a file: one that does not fit is refused, never wrapped.
                using Int = std::conditional_t<std::is_enum_v<M>, int, M>;
                constexpr auto lo = static_cast<int64_t>(std::numeric_limits<Int>::min());
                constexpr auto hi = static_cast<uint64_t>(std::numeric_limits<Int>::max());
                if (!j.is_number_integer()) return why = "expects a whole number", false;
                const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= hi
                                                         : j.get<int64_t>() >= lo && j.get<int64_t>() <= int64_t(hi);
                if (!fits)
                    return why = "expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
                           false;
                out = static_cast<M>(j.get<int64_t>());
            } else {
                const double d = j.get<double>();
                if (!(std::fabs(d) <= kMaxSceneNumber)) return why = kSceneNumberRange, false;
                out = static_cast<M>(d);
            }
        }
        return true;
    }
    static Json write(const M& v) {
        if constexpr (std::is_enum_v<M>)
            return static_cast<int64_t>(v);
        else
            return v;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const Json& j, std::string& out, const FieldContext&, std::string& why) {
        if (!j.is_string()) return why = "expects text", false;
        out = j.get<std::string>();
        return true;
    }
    static Json write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec3> {
    static bool read(const Json& j, Vec3& out, const FieldContext&, std::string& why);
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
    static bool read(const Json& j, Color& out, const FieldContext&, std::string& why);
    static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldCodec<TemplateRef> {
    static bool read(const Json& j, TemplateRef& out, const FieldContext&, std::string& why);
    static Json write(const TemplateRef& t) { return Json{{"template", t.path}}; }
};

bool readRefId(const Json& j, int64_t& id, std::string& why);

template <class T>
struct FieldCodec<Ref<T>> {
    static bool read(const Json& j, Ref<T>& out, const FieldContext& ctx, std::string& why) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        int64_t id = 0;
        if (!readRefId(j, id, why)) return false;
        GameObject* o = ctx.resolveRef ? ctx.resolveRef(id) : nullptr;
        if (!o) return why = "refers to object " + std::to_string(id) + ", which does not exist", false;
        if constexpr (std::is_same_v<T, GameObject>) {
            out = Ref<GameObject>(o);
        } else {
            T* c = o->getComponent<T>();
            if (!c) return why = "object " + std::to_string(id) + " has no component of the expected type", false;
            out = Ref<T>(c);
        }
        return true;
    }
    static Json write(const Ref<T>& r) {
        auto* p = r.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return Json{{"object", p->name()}};
        else
            return Json{{"object", p->gameObject().name()}};
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static bool read(const Json& j, std::vector<E>& out, const FieldContext& ctx, std::string& why) {
        if (!j.is_array()) return why = "expects a list", false;
        std::vector<E> tmp;
        tmp.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            E e{};
            if (!FieldCodec<E>::read(j[i], e, ctx, why)) return why = "item " + std::to_string(i) + " " + why, false;
            tmp.push_back(std::move(e));
        }
        out = std::move(tmp);
        return true;
    }
    static Json write(const std::vector<E>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<E>::write(e));
        return a;
    }
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, const FieldContext&, std::string&)> read;
    std::function<Json(const Component&)> write;
};

/// The field table of component type T, filled by T::describeFields.
template <class T>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& table) : m_table(table) {}

    template <class M, class B>
    Fields& add(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        m_table.push_back(
            FieldInfo{std::move(name),
                      [member](Component& c, const Json& j, const FieldContext& ctx, std::string& why) {
                          return FieldCodec<M>::read(j, static_cast<T&>(c).*member, ctx, why);
                      },
                      [member](const Component& c) { return FieldCodec<M>::write(static_cast<const T&>(c).*member); }});
        return *this;
    }

private:
    std::vector<FieldInfo>& m_table;
};

class ComponentRegistry {
public:
    /// The process's registry (an engine registry); types are added once at start-up.
    static ComponentRegistry& get();

    template <class T>
    void add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto entry = std::make_unique<Entry>();
        entry->name = name;
        entry->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (requires(Fields<T> & f) { T::describeFields(f); }) {
            Fields<T> f(entry->fields);
            T::describeFields(f);
        }
        m_byType[std::type_index(typeid(T))] = entry.get();
        m_byName[std::move(name)] = std::move(entry);
    }

    /// add<T>, unless a type is already registered under the name (units register themselves
    /// from more than one start-up path).
    template <class T>
    void addOnce(std::string name) {
        if (!has(name)) add<T>(std::move(name));
    }

    bool has(std::string_view name) const { return m_byName.find(name) != m_byName.end(); }
    std::unique_ptr<Component> create(std::string_view name) const;
    std::string_view nameOf(const Component& c) const;
    /// Applies the JSON object `fields` to `c`. Problems are collected in `problems`, one line each;
    /// fields that fit are applied regardless.
    void applyFields(Component& c, const Json& fields, const FieldContext& ctx,
                     std::vector<std::string>& problems) const;
    /// The current field values (for debugging and tests).
    Json fieldsOf(const Component& c) const;

private:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        std::vector<FieldInfo> fields;
    };
    const Entry* entryOf(const Component& c) const;

    std::map<std::string, std::unique_ptr<Entry>, std::less<>> m_byName;
    std::unordered_map<std::type_index, Entry*> m_byType;
};

}  // namespace engine
