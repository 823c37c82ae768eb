/*
 * Reads and writes the entries of a binding list and lets code build the same list by hand.
 * Reading turns an object id and a type name into references once, so later fetches by index need
 * no search. Both ways of appending add one entry even for null, because panels find their widgets
 * by position.
 */
#include "engine/ui/ComponentAutoBindTool.h"

#include "engine/resources/Json.h"

namespace engine {

// The entry is built in a local and moved to `out` at the end, so a failed read leaves `out`
// untouched and the reason in `why`.
bool FieldCodec<BindEntry>::read(const Json& j, BindEntry& out, const FieldContext& ctx, std::string& why) {
    int64_t id = 0;
    if (!readRefId(j, id, why)) return why = "expects {\"ref\": id, \"type\": component type}", false;
    std::string type;
    if (auto t = j.find("type"); t != j.end()) {
        if (!t->is_string()) return why = "has a 'type' that is not text", false;
        type = t->get<std::string>();
    }
    GameObject* o = ctx.resolveRef ? ctx.resolveRef(id) : nullptr;
    if (!o) return why = "refers to object " + std::to_string(id) + ", which does not exist", false;
    BindEntry e{Ref<GameObject>(o), type, {}};
    if (!e.isNode()) {
        const auto& registry = ComponentRegistry::get();
        // The first component whose registered name equals the type wins, so with two Buttons on
        // an object only the earlier one can be bound.
        for (auto& c : o->components())
            if (registry.nameOf(*c) == type) {
                e.component = Ref<Component>(c.get());
                break;
            }
        if (!e.component) return why = "object '" + o->name() + "' has no component " + type, false;
    }
    out = std::move(e);
    return true;
}

void FieldCodec<BindEntry>::write(const BindEntry& e, Json& out) {
    GameObject* o = e.object.get();
    if (!o) {
        out = nullptr;
        return;
    }
    out = Json{{"object", o->name()}, {"type", e.isNode() ? std::string("Transform") : e.type}};
}

void ComponentAutoBindTool::describeFields(Fields<ComponentAutoBindTool>& f) {
    f.add("m_BindComs", &ComponentAutoBindTool::m_BindComs);
}

void ComponentAutoBindTool::add(Component* component) {
    BindEntry e;
    if (component) {
        e.object = Ref<GameObject>(&component->gameObject());
        e.type = std::string(component->typeName());
        e.component = Ref<Component>(component);
    } else {
        e.type = "?";  // neither a node nor a widget: fetching it reports the wrong kind
    }
    m_BindComs.push_back(std::move(e));
}

void ComponentAutoBindTool::addNode(GameObject* object) {
    BindEntry e;
    e.object = Ref<GameObject>(object);
    e.type = "Transform";
    m_BindComs.push_back(std::move(e));
}

}  // namespace engine
