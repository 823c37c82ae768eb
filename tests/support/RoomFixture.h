#pragma once
// A small room for character tests: a match controller, a floor on the "Ground" layer, the
// walkable-mesh builder, and whatever templates a test places, all loaded as one scene. The
// scene is built in RoomFixture.cpp, so that the tests do not each compile its JSON.
#include <string>
#include <vector>

#include "engine/log/EventLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/GameFixture.h"

class RoomFixture : public GameFixture {
protected:
    struct Placed {
        std::string templ, name;
        engine::Vec3 pos;
        float yaw = 0;
    };
    /// A wall (layer 8, a walkable-mesh source) standing on the floor.
    struct Wall {
        engine::Vec3 at, size;
    };
    /// Loads the room with `placed` (in order) and runs one frame so that first frames ran.
    void LoadRoom(const std::vector<Placed>& placed, float size = 10, const std::vector<Wall>& walls = {});
    engine::GameObject* Obj(const std::string& name) { return engine::SceneManager::get().findByName(name); }
    template <class T>
    T* Get(const std::string& name) {
        auto* o = Obj(name);
        return o ? o->getComponent<T>() : nullptr;
    }
};
