/*
 * Checks a parsed scene document before anything is built from it and returns the first problem as
 * text, or an empty text when it passes. checkSceneFile first checks each object by itself and
 * indexes the ids, then checks that parents and field references name known ids, and last looks
 * for loops in the parent links. The order matters, because each pass relies on what the earlier
 * ones have established. Component type names and field names are not compared with the registry
 * here.
 */
#include "engine/scene/SceneFileCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {

// The JSON library stores unsigned and signed integers as different kinds, so both are handled. An
// unsigned value above the int64 maximum, such as 9223372036854775808, is refused because the cast
// would turn it negative. Zero, negative numbers and fractions such as 1.0 give nothing as well.
std::optional<std::int64_t> positiveInteger(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > 0 && u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(u);
        }
        return std::nullopt;
    }
    if (v.is_number_integer() && v.get<std::int64_t>() > 0) return v.get<std::int64_t>();
    return std::nullopt;
}

// Null means the key is absent. A key with an explicit JSON null still gives a pointer, so an
// optional member written as null fails its caller's type check and is not treated as left out.
const Json* member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The limit is inclusive, and the comparison is negated so that a NaN fails too. The type is
// tested first because get<double> throws on a value that is not a number.
bool isVector3(const Json& v) {
    if (!v.is_array() || v.size() != 3) return false;
    for (const Json& n : v) {
        // Beyond this a coordinate is no room's, and the physics' hull code fails on it.
        if (!n.is_number() || !(std::fabs(n.get<double>()) <= kMaxSceneNumber)) return false;
    }
    return true;
}

// The parts of one object that the later passes need.
struct ObjectInfo {
    std::int64_t id = 0;
    std::int64_t parent = 0;  // 0: root
    // Points into the document, so it is usable only while that document lives unchanged; null
    // when the object lists no components.
    const Json* components = nullptr;
};

// Shape of one object, without looking at other objects.
std::string checkObjectShape(const Json& obj, const std::string& label, ObjectInfo& info) {
    if (const Json* name = member(obj, "name"); name && !name->is_string()) {
        return label + ": 'name' must be a text";
    }
    if (const Json* parent = member(obj, "parent")) {
        // Zero needs its own test because positiveInteger refuses it. The root test takes integers
        // only, so 0.0 is an error.
        const bool root = parent->is_number_integer() && parent->get<std::int64_t>() == 0;
        const auto id = positiveInteger(*parent);
        if (!root && !id) return label + ": 'parent' must be 0 or an object id";
        info.parent = root ? 0 : *id;
    }
    if (const Json* active = member(obj, "active"); active && !active->is_boolean()) {
        return label + ": 'active' must be true or false";
    }
    if (const Json* tpl = member(obj, "template")) {
        if (!tpl->is_string() || !Resources::isSafePath(tpl->get<std::string>())) {
            return label + ": 'template' must be a resource path inside the resource folder";
        }
    }
    for (const char* key : {"position", "rotation", "scale"}) {
        if (const Json* v = member(obj, key); v && !isVector3(*v)) {
            return label + ": '" + key + "' must be a list of 3 numbers from -1000000 to 1000000";
        }
    }
    const Json* components = member(obj, "components");
    if (!components) return {};
    if (!components->is_array()) return label + ": 'components' must be a list";
    for (std::size_t c = 0; c < components->size(); ++c) {
        const Json& comp = (*components)[c];
        const std::string where = label + ": component " + std::to_string(c + 1);
        if (!comp.is_object()) return where + " is not an object";
        const Json* type = member(comp, "type");
        if (!type || !type->is_string() || type->get_ref<const std::string&>().empty()) {
            return where + " needs a text 'type'";
        }
        if (const Json* enabled = member(comp, "enabled"); enabled && !enabled->is_boolean()) {
            return where + ": 'enabled' must be true or false";
        }
        if (const Json* fields = member(comp, "fields"); fields && !fields->is_object()) {
            return where + ": 'fields' must be an object";
        }
    }
    // Set only once the whole list has passed. The later passes can then take for granted that
    // each entry is an object with a text type and that its fields, if present, are an object.
    info.components = components;
    return {};
}

using IdIndex = std::unordered_map<std::int64_t, std::size_t>;

// Every {"ref": N} under a component's fields, at any depth. An explicit stack, so that a
// deeply nested hostile file cannot exhaust the call stack, and paths are only spelled out
// for the message, so that depth costs no more than linear memory.
std::string checkRefs(const Json& fields, const std::string& label, const IdIndex& known) {
    // One link of the way down to a value. Each step names its parent step, so a path can be
    // rebuilt from any value without storing a text per value.
    struct Step {
        std::size_t parent;
        const std::string* key;  // nullptr: an index into a list
        std::size_t index;
    };
    std::vector<Step> steps{{0, nullptr, 0}};  // steps[0]: the fields object itself
    std::vector<std::pair<const Json*, std::size_t>> pending;

    // Walks from the value up to steps[0], then joins the parts in reverse. For {"Targets":
    // [{"ref": 9}]} the parts are "[0]" and "Targets", which gives "Targets[0]". A long path keeps
    // its last 120 characters, the end nearest the faulty value.
    auto pathOf = [&](std::size_t step) {
        std::vector<std::string> parts;
        for (; step != 0; step = steps[step].parent) {
            const Step& s = steps[step];
            parts.push_back(s.key ? (s.parent == 0 ? "" : ".") + *s.key : "[" + std::to_string(s.index) + "]");
        }
        std::string path;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += *it;
        constexpr std::size_t kShown = 120;
        if (path.size() > kShown) path = "..." + path.substr(path.size() - kShown);
        return path;
    };
    // Children are pushed reversed, so that problems are reported in file order.
    auto pushChildren = [&](const Json& v, std::size_t step) {
        const std::size_t first = pending.size();
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                // The key is kept as a pointer into the document, not copied.
                steps.push_back({step, &it.key(), 0});
                pending.emplace_back(&it.value(), steps.size() - 1);
            }
        } else if (v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                steps.push_back({step, nullptr, i});
                pending.emplace_back(&v[i], steps.size() - 1);
            }
        }
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    };

    // Starts with the children, so the fields object itself is never taken for a reference: a
    // field that happens to be called "ref" is an ordinary field.
    pushChildren(fields, 0);
    while (!pending.empty()) {
        // Copied out, not bound by reference, because the pop and the pushes below invalidate
        // references into the vector.
        const auto [value, step] = pending.back();
        pending.pop_back();
        // An object with a "ref" key is treated as a reference whatever else it holds, and its
        // other members are not searched.
        const Json* ref = value->is_object() ? member(*value, "ref") : nullptr;
        if (!ref) {
            pushChildren(*value, step);
            continue;
        }
        const auto id = positiveInteger(*ref);
        if (!id) return label + " field '" + pathOf(step) + "' has a 'ref' that is not an object id";
        if (!known.contains(*id)) {
            return label + " field '" + pathOf(step) + "' refers to missing object " + std::to_string(*id);
        }
    }
    return {};
}

// A loop in the parent links, as "object 3: parent chain loops (3 -> 5 -> 3)".
std::string findParentLoop(const std::vector<ObjectInfo>& objects, const IdIndex& byId) {
    // Unseen objects have not been visited, OnPath ones belong to the current climb, and Done ones
    // are known to lead to a root. Stopping at Done means each object is climbed through once, so
    // long chains shared by many children stay cheap.
    enum : char { Unseen, OnPath, Done };
    std::vector<char> state(objects.size(), Unseen);
    for (std::size_t start = 0; start < objects.size(); ++start) {
        std::vector<std::size_t> path;
        std::size_t at = start;
        while (state[at] == Unseen) {
            state[at] = OnPath;
            path.push_back(at);
            if (objects[at].parent == 0) break;
            // at() throws for an unknown id, so parents must have been checked for existence
            // before this function runs.
            at = byId.at(objects[at].parent);
        }
        // A climb that ends at a root also stops on an OnPath object, so the parent test tells the
        // two apart. An object that is its own parent is caught here too, as "3 -> 3".
        if (state[at] == OnPath && objects[at].parent != 0) {
            std::string chain;
            bool inLoop = false;
            for (std::size_t i : path) {
                // Leaves out the objects that only lead into the loop: climbing 1, 3, 5 and back
                // to 3 reports "3 -> 5 -> 3", without the 1.
                inLoop = inLoop || i == at;
                if (inLoop) chain += std::to_string(objects[i].id) + " -> ";
            }
            chain += std::to_string(objects[at].id);
            return "object " + std::to_string(objects[at].id) + ": parent chain loops (" + chain + ")";
        }
        for (std::size_t i : path) state[i] = Done;
    }
    return {};
}

}  // namespace

std::string checkSceneFile(const Json& doc) {
    if (!doc.is_object()) return "the file is not a JSON object";
    if (const Json* name = member(doc, "name");
        name && (!name->is_string() || name->get_ref<const std::string&>().empty())) {
        return "'name' must be a non-empty text";
    }
    const Json* list = member(doc, "objects");
    if (!list || !list->is_array()) return "'objects' must be a list";

    std::vector<ObjectInfo> objects;
    IdIndex byId;
    objects.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& obj = (*list)[i];
        // Until its id is known, an object is named by its place in the list, counted from 0;
        // afterwards messages use the id.
        const std::string at = "objects[" + std::to_string(i) + "]";
        if (!obj.is_object()) return at + " is not an object";
        const Json* idValue = member(obj, "id");
        const auto id = idValue ? positiveInteger(*idValue) : std::nullopt;
        if (!id) return at + ": 'id' must be a positive integer";
        // Stores the list position, which is also the index in the objects vector, because each
        // turn of the loop either appends one entry or returns. findParentLoop depends on the two
        // matching.
        if (!byId.emplace(*id, i).second) return "duplicate id " + std::to_string(*id);

        ObjectInfo info;
        info.id = *id;
        const std::string label = "object " + std::to_string(*id);
        if (std::string why = checkObjectShape(obj, label, info); !why.empty()) return why;
        objects.push_back(info);
    }

    // A separate pass, since a parent or a reference may name an object that comes later in the
    // file.
    for (const ObjectInfo& obj : objects) {
        const std::string label = "object " + std::to_string(obj.id);
        if (obj.parent != 0 && !byId.contains(obj.parent)) {
            return label + ": parent " + std::to_string(obj.parent) + " does not exist";
        }
        if (!obj.components) continue;
        for (const Json& comp : *obj.components) {
            const Json* fields = member(comp, "fields");
            if (!fields) continue;
            const std::string where = label + ": " + comp["type"].get<std::string>();
            if (std::string why = checkRefs(*fields, where, byId); !why.empty()) return why;
        }
    }
    // Runs last because it follows parent ids without checking that they exist.
    return findParentLoop(objects, byId);
}

}  // namespace engine
