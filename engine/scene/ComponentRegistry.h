#pragma once
// The registry of component types: creates them by name and reads their fields from scene and
// template JSON. A type declares its fields once, with their code defaults as the members'
// initialisers:
//
//   static void describeFields(engine::Fields<Spinner>& f) {
//       f.add("speed", &Spinner::speed);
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
#include "engine/resources/JsonFwd.h"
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

/// The largest size a scene's number may have: far beyond any room, well inside what physics and
/// the walkable mesh can compute with (the same bound as every content file's, kMaxContentNumber).
inline constexpr double kMaxSceneNumber = 1e6;
inline constexpr const char* kSceneNumberRange = "expects numbers from -1000000 to 1000000";

/// The JSON steps the field codecs are made of, defined in ComponentRegistry.cpp: every
/// component header declares its fields through this header, and none of those units should
/// compile the JSON library for it. Each read returns false with `why` when the value does not fit.
namespace fieldjson {
bool readBool(const Json& j, bool& out, std::string& why);
/// A whole number from `lo` to `hi`: scene numbers come from a file, and one that does not fit
/// is refused, never wrapped.
bool readWhole(const Json& j, int64_t lo, uint64_t hi, int64_t& out, std::string& why);
/// A number within plus or minus kMaxSceneNumber.
bool readNumber(const Json& j, double& out, std::string& why);
bool readText(const Json& j, std::string& out, std::string& why);
bool isNull(const Json& j);
/// A list: its length in `size`.
bool readListSize(const Json& j, size_t& size, std::string& why);
const Json& listItem(const Json& j, size_t i);

void writeNull(Json& out);
void writeBool(Json& out, bool v);
void writeWhole(Json& out, int64_t v);
void writeNatural(Json& out, uint64_t v);
void writeNumber(Json& out, double v);
void writeText(Json& out, const std::string& v);
/// Makes `out` an empty list; `appendItem` adds a null item to it and returns it.
void writeList(Json& out);
Json& appendItem(Json& list);
/// {"object": name}, how a reference is shown.
void writeObjectName(Json& out, const std::string& name);
}  // namespace fieldjson

/// Reads and writes one field type. `read` returns false (with `why`) when the JSON does not
/// fit; `write` sets `out` to the field's value. A codec of your own declares both and defines
/// them where the JSON library is included.
template <class M, class = void>
struct FieldCodec;

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M> || std::is_enum_v<M>>> {
    static bool read(const Json& j, M& out, const FieldContext&, std::string& why) {
        if constexpr (std::is_same_v<M, bool>) {
            return fieldjson::readBool(j, out, why);
        } else if constexpr (std::is_enum_v<M> || std::is_integral_v<M>) {
            using Int = std::conditional_t<std::is_enum_v<M>, int, M>;
            int64_t v = 0;
            if (!fieldjson::readWhole(j, static_cast<int64_t>(std::numeric_limits<Int>::min()),
                                      static_cast<uint64_t>(std::numeric_limits<Int>::max()), v, why))
                return false;
            out = static_cast<M>(v);
        } else {
            double d = 0;
            if (!fieldjson::readNumber(j, d, why)) return false;
            out = static_cast<M>(d);
        }
        return true;
    }
    static void write(const M& v, Json& out) {
        if constexpr (std::is_same_v<M, bool>)
            fieldjson::writeBool(out, v);
        else if constexpr (std::is_enum_v<M>)
            fieldjson::writeWhole(out, static_cast<int64_t>(v));
        else if constexpr (std::is_floating_point_v<M>)
            fieldjson::writeNumber(out, v);
        else if constexpr (std::is_signed_v<M>)
            fieldjson::writeWhole(out, v);
        else
            fieldjson::writeNatural(out, v);
    }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const Json& j, std::string& out, const FieldContext&, std::string& why) {
        return fieldjson::readText(j, out, why);
    }
    static void write(const std::string& v, Json& out) { fieldjson::writeText(out, v); }
};

template <>
struct FieldCodec<Vec3> {
    static bool read(const Json& j, Vec3& out, const FieldContext&, std::string& why);
    static void write(const Vec3& v, Json& out);
};

template <>
struct FieldCodec<Color> {
    static bool read(const Json& j, Color& out, const FieldContext&, std::string& why);
    static void write(const Color& c, Json& out);
};

template <>
struct FieldCodec<TemplateRef> {
    static bool read(const Json& j, TemplateRef& out, const FieldContext&, std::string& why);
    static void write(const TemplateRef& t, Json& out);
};

bool readRefId(const Json& j, int64_t& id, std::string& why);

template <class T>
struct FieldCodec<Ref<T>> {
    static bool read(const Json& j, Ref<T>& out, const FieldContext& ctx, std::string& why) {
        if (fieldjson::isNull(j)) {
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
    static void write(const Ref<T>& r, Json& out) {
        auto* p = r.get();
        if (!p)
            fieldjson::writeNull(out);
        else if constexpr (std::is_same_v<T, GameObject>)
            fieldjson::writeObjectName(out, p->name());
        else
            fieldjson::writeObjectName(out, p->gameObject().name());
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static bool read(const Json& j, std::vector<E>& out, const FieldContext& ctx, std::string& why) {
        size_t n = 0;
        if (!fieldjson::readListSize(j, n, why)) return false;
        std::vector<E> tmp;
        tmp.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            E e{};
            if (!FieldCodec<E>::read(fieldjson::listItem(j, i), e, ctx, why))
                return why = "item " + std::to_string(i) + " " + why, false;
            tmp.push_back(std::move(e));
        }
        out = std::move(tmp);
        return true;
    }
    static void write(const std::vector<E>& v, Json& out) {
        fieldjson::writeList(out);
        for (auto& e : v) FieldCodec<E>::write(e, fieldjson::appendItem(out));
    }
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, const FieldContext&, std::string&)> read;
    std::function<void(const Component&, Json& out)> write;
};

/// The field table of component type T, filled by T::describeFields.
template <class T>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& table) : m_table(table) {}

    template <class M, class B>
    Fields& add(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        m_table.push_back(FieldInfo{
            std::move(name),
            [member](Component& c, const Json& j, const FieldContext& ctx, std::string& why) {
                return FieldCodec<M>::read(j, static_cast<T&>(c).*member, ctx, why);
            },
            [member](const Component& c, Json& out) { FieldCodec<M>::write(static_cast<const T&>(c).*member, out); }});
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
        entry->create = [] { return std::unique_ptr<Component>(makeComponent<T>()); };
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
