#pragma once
// The binding list of a panel template: its widgets in the order the panel binds them. A panel
// fetches them by position once, when it is created; a wrong position or kind is an authoring
// slip, so it is logged and the panel goes on with that widget missing.
//
// In a template each entry names an object of the same file and the registered type of the
// component on it: {"ref": 12, "type": "Button"}. A plain scene node is {"ref": 12} or
// {"ref": 12, "type": "Transform"} and is fetched as a Transform or a GameObject.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {

struct BindEntry {
    Ref<GameObject> object;
    std::string type;          ///< registered type name, or "Transform" for a plain node
    Ref<Component> component;  ///< empty for a plain node

    bool isNode() const { return type.empty() || type == "Transform" || type == "GameObject"; }
};

/// Reads {"ref": id, "type": name}: the component of that registered type on that object.
template <>
struct FieldCodec<BindEntry> {
    static bool read(const Json& j, BindEntry& out, const FieldContext& ctx, std::string& why);
    static void write(const BindEntry& e, Json& out);
};

class ComponentAutoBindTool final : public Component {
public:
    static constexpr const char* kBadIndex = "索引无效";
    static constexpr const char* kBadType = "类型无效";

    static void describeFields(Fields<ComponentAutoBindTool>& f);

    size_t size() const { return m_BindComs.size(); }
    const std::vector<BindEntry>& entries() const { return m_BindComs; }
    /// Appends a widget (building a list in code); null is kept as an empty entry.
    void add(Component* component);
    /// Appends a plain scene node.
    void addNode(GameObject* object);

    /// The widget at `index` when it is a K; else logs kBadType (another kind, or gone) or
    /// kBadIndex (past the end) as an error and returns null. K may also be Transform or
    /// GameObject, which only a plain node entry gives.
    template <class K>
    K* get(size_t index) const {
        if (index >= m_BindComs.size()) {
            log::error(kBadIndex);
            return nullptr;
        }
        const BindEntry& e = m_BindComs[index];
        if constexpr (std::is_same_v<K, GameObject> || std::is_same_v<K, Transform>) {
            if (GameObject* o = e.isNode() ? e.object.get() : nullptr) {
                if constexpr (std::is_same_v<K, GameObject>)
                    return o;
                else
                    return &o->transform();
            }
        } else {
            static_assert(std::is_base_of_v<Component, K>, "a binding list holds components or scene nodes");
            if (auto* k = dynamic_cast<K*>(e.component.get())) return k;
        }
        log::error(kBadType);
        return nullptr;
    }

private:
    std::vector<BindEntry> m_BindComs;
};

}  // namespace engine
