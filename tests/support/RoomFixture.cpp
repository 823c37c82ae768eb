/*
 * Composes one scene as JSON and loads it through GameFixture::LoadScene, then steps a single
 * frame. One running id numbers the objects in the order controller, floor, walls, placed
 * templates, mesh builder, so adding walls shifts the ids of what follows; tests look objects up
 * by name instead.
 */
#include "support/RoomFixture.h"

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"

void RoomFixture::LoadRoom(const std::vector<Placed>& placed, float size, const std::vector<Wall>& walls) {
    using engine::Json;
    engine::EventLog::get().keepInMemory(true);
    Json objects = Json::array();
    int id = 1;
    objects.push_back({{"id", id++}, {"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
    // A box 0.2 high centred at y = -0.1 has its top at y = 0, so things placed at y = 0 stand on
    // the floor.
    objects.push_back({{"id", id++},
                       {"name", "Floor"},
                       {"position", {0, -0.1, 0}},
                       {"layer", "Ground"},
                       {"components",
                        {{{"type", "FurnitureTag"}},
                         {{"type", "BoxCollider"}, {"fields", {{"size", {size, 0.2, size}}}}},
                         {{"type", "MeshFilter"}, {"fields", {{"kind", "box"}, {"size", {size, 0.2, size}}}}}}}});
    // The name is built after id++ has run, so the first wall has id 3 but is called "Wall4".
    for (auto& w : walls)
        objects.push_back(
            {{"id", id++},
             {"name", "Wall" + std::to_string(id)},
             {"position", {w.at.x, w.at.y, w.at.z}},
             {"layer", 8},
             {"components",
              {{{"type", "FurnitureTag"}},
               {{"type", "BoxCollider"}, {"fields", {{"size", {w.size.x, w.size.y, w.size.z}}}}},
               {{"type", "MeshFilter"}, {"fields", {{"kind", "box"}, {"size", {w.size.x, w.size.y, w.size.z}}}}}}}});
    for (auto& p : placed)
        objects.push_back({{"id", id++},
                           {"name", p.name},
                           {"template", p.templ},
                           {"position", {p.pos.x, p.pos.y, p.pos.z}},
                           {"rotation", {0, p.yaw, 0}}});
    // The builder's area is 2 larger than the floor, so a size of 10 gives 12.
    objects.push_back(
        {{"id", id++},
         {"name", "NavBuilder"},
         {"components", {{{"type", "LocalNavMeshBuilder"}, {"fields", {{"m_Size", {size + 2, 10, size + 2}}}}}}}});
    LoadScene("room", objects);
    RunFrames(1);
}
