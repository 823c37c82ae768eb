#pragma once
// A loaded scene: the objects it owns. The scene manager keeps the active scene and one
// persistent scene for the objects that survive loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    /// Every object of the scene, children included, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }

    template <class T>
    T* findObjectOfType() const {
        for (auto& o : m_objects)
            if (o->activeInHierarchy() && !o->isDestroying())
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void findObjectsOfType(std::vector<T*>& out) const {
        for (auto& o : m_objects)
            if (o->activeInHierarchy() && !o->isDestroying())
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    GameObject* findByName(std::string_view name) const;

private:
    friend class SceneManager;
    friend struct SceneBuilder;
    GameObject* adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> release(GameObject* object);

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_objects;
};

}  // namespace engine
