#include "SceneExpand.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "engine/ui/Canvas.h"

namespace levelbake {

namespace {

using engine::Json;

// Four decimals: enough for a level, and the baked file reads 4.1 rather than 4.0999999.
double tidy(float v) {
    const double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    return r == 0 ? 0.0 : r;  // no "-0.0"
}
Json vec(const engine::Vec3& v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }
Json vec(float x, float y, float z) { return vec(engine::Vec3{x, y, z}); }
Json rgba(const engine::Color& c) { return Json::array({tidy(c.r), tidy(c.g), tidy(c.b), tidy(c.a)}); }

class Builder {
public:
    /// Appends an object and returns its id.
    int add(Json obj) {
        const int id = static_cast<int>(m_objects.size()) + 1;
        Json withId = Json::object();
        withId["id"] = id;
        for (auto it = obj.begin(); it != obj.end(); ++it) withId[it.key()] = it.value();
        m_objects.push_back(std::move(withId));
        return id;
    }
    Json take() { return std::move(m_objects); }
    /// Sets a member of an object added before.
    void set(int id, const std::string& key, Json value) {
        m_objects[static_cast<size_t>(id - 1)][key] = std::move(value);
    }

private:
    Json m_objects = Json::array();
};

Json named(const std::string& name, int parent = 0) {
    Json o{{"name", name}};
    if (parent) o["parent"] = parent;
    return o;
}

// An object that holds only components (a manager, a script).
Json holder(const std::string& name, Json components) {
    return Json{{"name", name}, {"components", std::move(components)}};
}

Json comp(const std::string& type, Json fields = Json::object()) {
    Json c{{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

// A box the characters walk on or bump into: a walkable-mesh source, a collider and, when
// `drawn`, its plain box.
Json solidBox(const std::string& name, int parent, const engine::Vec3& at, const engine::Vec3& size,
              const engine::Color& color, const Json& layer, bool drawn = true) {
    Json o = named(name, parent);
    o["position"] = vec(at);
    o["layer"] = layer;
    o["components"] = Json::array({comp("FurnitureTag"), comp("BoxCollider", {{"size", vec(size)}}),
                                   comp("MeshFilter", {{"kind", "box"}, {"size", vec(size)}})});
    if (drawn) o["components"].push_back(comp("MeshRenderer", {{"color", rgba(color)}}));
    return o;
}

// A surface of tiles: `model` laid `count` times along the object's x and z, the object scaled
// so that they cover `size` (x and z; y the tiles' height scale).
Json tiledLook(const std::string& name, int parent, const engine::Vec3& at, const engine::Vec3& rot,
               const std::string& model, const engine::Color& color, int nx, int nz, const engine::Vec3& size) {
    Json o = named(name, parent);
    o["position"] = vec(at);
    o["rotation"] = vec(rot);
    o["scale"] = vec(size.x / static_cast<float>(nx), size.y, size.z / static_cast<float>(nz));
    // Flat colour a face and drawn behind what stands on it: the cheapest pixels of the frame.
    o["components"] = Json::array({comp("MeshRenderer", {{"model", model},
                                                         {"color", rgba(color)},
                                                         {"tiles", Json::array({nx, nz})},
                                                         {"flat", true},
                                                         {"background", true}})});
    return o;
}

int tilesFor(float length, float tile) { return std::max(1, static_cast<int>(std::lround(length / tile))); }

// The papered face of a wall, a hair in front of it, `facing` its turn about the vertical
// (0: towards +z).
Json wallFace(const std::string& name, int wall, const engine::Vec3& offset, float facing, float length, float height,
              const Room& r, const engine::Color& color) {
    return tiledLook(name, wall, offset, {0, facing, 0}, r.wallModel, color, tilesFor(length, 1.0f), 1,
                     {length, height, 1});
}

Json shape(const std::string& name, int parent, const engine::Vec3& at, const char* kind, const engine::Vec3& size,
           const engine::Color& color) {
    Json o = named(name, parent);
    o["position"] = vec(at);
    o["components"] = Json::array(
        {comp("MeshFilter", {{"kind", kind}, {"size", vec(size)}}), comp("MeshRenderer", {{"color", rgba(color)}})});
    return o;
}

Json instance(const Piece& p, int parent, Json extra = Json::array()) {
    Json o{{"name", p.name}, {"template", p.templatePath}, {"parent", parent}};
    o["position"] = vec(p.place.at);
    o["rotation"] = vec(p.place.rot);
    for (const Json& c : p.components) extra.push_back(c);
    if (!extra.empty()) o["components"] = std::move(extra);
    return o;
}

int addGameManager(Builder& b, const LevelSource& s) {
    const int gm = b.add(holder("GameManager", Json::array({comp("GameManager", s.gameManager)})));
    Json light = named("DLight", gm);
    light["rotation"] = vec(s.lightRot);
    b.add(std::move(light));
    return gm;
}

// Whether the camera looks out of the room at some time (a duel's podium in the sky, the way out
// to the garden): then the level has a yard to see and a sky behind it.
bool looksOutside(const LevelSource& s) {
    if (s.podium) return true;
    for (const AnchorGroup& g : s.anchors)
        if (g.kind == "exit" && !g.points.empty()) return true;
    return false;
}

void addRoom(Builder& b, const Room& r, const LevelSource& s) {
    if (looksOutside(s)) {
        const float yard = std::max(r.width, r.depth) + 40;
        b.add(shape("Yard", 0, {0, -0.3f, 0}, "box", {yard, 0.2f, yard}, r.yardColor));
    }
    // The floor's box is the ground the characters stand on; its look is the style's tiles, on
    // its top.
    const int floor =
        b.add(solidBox("Floor", 0, {0, -0.1f, 0}, {r.width, 0.2f, r.depth}, r.floorColor, "Ground", false));
    // Painted by the renderer on one quad, a tile of the pattern every floorTile metres.
    Json look = tiledLook("FloorLook", floor, {0, 0.1f, 0}, {}, "", r.floorColor, tilesFor(r.width, r.floorTile),
                          tilesFor(r.depth, r.floorTile), {r.width, 1, r.depth});
    Json& fields = look["components"][0]["fields"];
    fields.erase("model");
    fields["pattern"] = r.floorPattern;
    b.add(std::move(look));

    if (!s.rugs.empty()) {
        const int rugs = b.add(named("Rugs"));
        int n = 0;
        for (const Rug& g : s.rugs)
            b.add(shape("Rug" + std::to_string(n++), rugs, {g.at.x, 0.005f, g.at.y}, "box", {g.size.x, 0.01f, g.size.y},
                        g.color));
    }

    const int walls = b.add(named("Walls"));
    const float h = r.wallHeight, hw = r.width / 2, hd = r.depth / 2;
    constexpr float t = 0.2f;
    // North and south run past the corners, so that the corners are closed.
    // The walls: their boxes stop the characters; what shows is their faces, papered towards the
    // room and plain outside (a hair in front of the box), and a strip on top.
    constexpr float kFace = t / 2 + 0.004f;
    const engine::Color outside = r.wallColor;
    auto outerWall = [&](const char* name, const engine::Vec3& at, const engine::Vec3& size, float facing) {
        const int wall = b.add(solidBox(name, walls, at, size, r.wallColor, 8, false));
        const bool alongX = size.x > size.z;
        const float length = alongX ? size.x : size.z, inner = alongX ? r.width : r.depth;
        const engine::Vec3 in = alongX ? engine::Vec3{0, -h / 2, facing == 0 ? kFace : -kFace}
                                       : engine::Vec3{facing == 90 ? kFace : -kFace, -h / 2, 0};
        b.add(wallFace(std::string(name) + "Face", wall, in, facing, inner, h, r, r.wallColor));
        Json plain =
            wallFace(std::string(name) + "Back", wall, {-in.x, in.y, -in.z}, facing + 180, length, h, r, outside);
        plain["components"][0]["fields"]["model"] = "Models/Room/Plaster";
        b.add(std::move(plain));
        b.add(tiledLook(std::string(name) + "Top", wall, {0, h / 2 + 0.001f, 0}, {}, "Models/Room/Top", r.wallColor, 1,
                        1, {size.x, 1, size.z}));
    };
    outerWall("WallN", {0, h / 2, -(hd + t / 2)}, {r.width + 2 * t, h, t}, 0);
    outerWall("WallS", {0, h / 2, hd + t / 2}, {r.width + 2 * t, h, t}, 180);
    outerWall("WallW", {-(hw + t / 2), h / 2, 0}, {t, h, r.depth}, 90);
    outerWall("WallE", {hw + t / 2, h / 2, 0}, {t, h, r.depth}, -90);
    int n = 0;
    for (const InnerWall& w : s.innerWalls) {
        const bool alongX = w.from.y == w.to.y;
        // Half a thickness past each end, so that two walls meeting at a point close the corner.
        const float length = (alongX ? std::abs(w.to.x - w.from.x) : std::abs(w.to.y - w.from.y)) + w.thickness;
        const engine::Vec3 at{(w.from.x + w.to.x) / 2, h / 2, (w.from.y + w.to.y) / 2};
        const engine::Vec3 size = alongX ? engine::Vec3{length, h, w.thickness} : engine::Vec3{w.thickness, h, length};
        const engine::Color color = w.color.value_or(r.wallColor);
        const std::string id = std::to_string(n++);
        const int wall = b.add(solidBox("InnerWall" + id, walls, at, size, color, 8));
        // Papered on both sides, the length between the walls it meets.
        const float face = w.thickness / 2 + 0.004f, inner = length - w.thickness;
        if (alongX) {
            b.add(wallFace("FaceA" + id, wall, {0, -h / 2, face}, 0, inner, h, r, color));
            b.add(wallFace("FaceB" + id, wall, {0, -h / 2, -face}, 180, inner, h, r, color));
        } else {
            b.add(wallFace("FaceA" + id, wall, {face, -h / 2, 0}, 90, inner, h, r, color));
            b.add(wallFace("FaceB" + id, wall, {-face, -h / 2, 0}, -90, inner, h, r, color));
        }
    }
}

void addPieces(Builder& b, const LevelSource& s, const SideOf& sideOf, int& presetId,
               std::map<std::string, int>& characterIds) {
    const int furniture = b.add(named("Furniture"));
    for (const Piece& p : s.furniture) b.add(instance(p, furniture));
    const int characters = b.add(named("Characters"));
    for (const Character& c : s.characters) {
        // A character's own values win over the level's.
        std::optional<float> speed = c.speed, aiSpeed = c.aiSpeed;
        switch (sideOf(c.templatePath)) {
            case TemplateSide::Snake:
                if (!speed) speed = s.tunables.snakeSpeed;
                break;
            case TemplateSide::Child:
                if (!speed) speed = s.tunables.childSpeed;
                if (!aiSpeed) aiSpeed = s.tunables.childAISpeed;
                break;
            case TemplateSide::Other: break;
        }
        Json extra = Json::array();
        if (speed) extra.push_back(comp("NavMeshAgent", {{"speed", tidy(*speed)}}));
        if (aiSpeed) extra.push_back(comp("TestAISpeed", {{"speed", tidy(*aiSpeed)}}));
        const int id = b.add(instance(c, characters, std::move(extra)));
        characterIds[c.name] = id;
        if (c.name == s.player) presetId = id;
    }
}

void addScripts(Builder& b, const LevelSource& s) {
    for (const Json& script : s.scripts) b.add(holder(script["type"].get<std::string>(), Json::array({script})));
}

// The camera; `ground` is what it clears to (a room's yard, which is all it sees outside the
// walls, looking down: no picture of a yard to draw).
void addCamera(Builder& b, const CameraSpec& c, const std::optional<engine::Color>& ground = std::nullopt) {
    Json cam = named("Main Camera");
    cam["position"] = vec(c.place.at);
    cam["rotation"] = vec(c.place.rot);
    Json camera{{"fieldOfView", tidy(c.fieldOfView)}};
    if (c.fitAspect > 0) camera["fitAspect"] = tidy(c.fitAspect);
    if (ground) camera["clearColor"] = rgba(*ground);
    Json components = Json::array({comp("Camera", std::move(camera)), comp("ScreenMaterial"), comp("PostProcessing"),
                                   comp("FllowObject", c.follow)});
    // A level's camera table: the follow camera takes its offsets from it, which is how the snake
    // side gets a view of its own (closer: a snake is small).
    if (c.follow.contains("childOffset") && c.follow.contains("snakeOffset") && c.follow.contains("cameraRot"))
        components.push_back(comp("CameraSetting", {{"parmId", 0},
                                                    {"camEulers", Json::array({c.follow["cameraRot"]})},
                                                    {"childOffsets", Json::array({c.follow["childOffset"]})},
                                                    {"snackOffsets", Json::array({c.follow["snakeOffset"]})}}));
    cam["components"] = std::move(components);
    b.add(std::move(cam));
}

/// Adds the anchors; returns the id of the group of `kind` ("guardPatrol"), 0 when none.
int addAnchors(Builder& b, const LevelSource& s, std::string_view kind = {}) {
    if (s.anchors.empty()) return 0;
    int wanted = 0;
    const int root = b.add(named("Anchors"));
    for (const AnchorGroup& g : s.anchors) {
        const int group = b.add(named(g.name, root));
        if (g.kind == kind) wanted = group;
        for (const AnchorPoint& p : g.points) {
            Json o = named(p.name, group);
            if (!p.templatePath.empty()) o["template"] = p.templatePath;
            o["position"] = vec(p.place.at);
            o["rotation"] = vec(p.place.rot);
            if (!p.components.empty()) o["components"] = p.components;
            b.add(std::move(o));
        }
    }
    return wanted;
}

// The guard, its route (the patrol anchors' group) and the marker of its action area.
void addGuard(Builder& b, const Guard& g, int route) {
    const int group = b.add(named("Guard"));
    Json area = named("GuardArea", group);
    area["position"] = vec(g.areaCenter.x, 0, g.areaCenter.y);
    const int areaId = b.add(std::move(area));
    Json fields{{"ActionCenterObj", Json{{"ref", areaId}}}};
    if (g.areaRadius) fields["actionArea"] = tidy(*g.areaRadius);
    if (g.knockDoor) fields["isPlayKnackDoorAnim"] = true;
    Json extra = Json::array({comp("ParentControl", fields)});
    if (route) extra.push_back(comp("AIPatrol", {{"PathObj", Json{{"ref", route}}}, {"isBackToStart", g.loop}}));
    b.add(instance(g, group, std::move(extra)));
}

// A score over a podium figure: a label whose text shows the kills.
int addScore(Builder& b, const std::string& name, int figure) {
    Json label = named(name + "Label", figure);
    label["position"] = vec(0, 2, 0);
    label["components"] =
        Json::array({comp("Canvas", {{"sortingOrder", -1}}),
                     comp("CanvasGroup", {{"interactable", false}, {"blocksRaycasts", false}}), comp("WorldLabel")});
    const int l = b.add(std::move(label));
    Json score = named(name, l);
    score["components"] =
        Json::array({comp("RectTransform", {{"anchorMin", Json::array({0.5, 0.5})},
                                            {"anchorMax", Json::array({0.5, 0.5})},
                                            {"pivot", Json::array({0.5, 0})},
                                            {"sizeDelta", Json::array({170, 120})}}),
                     comp("Image", {{"sprite", "Sprites/TimeBg"}, {"raycastTarget", false}}),
                     comp("Text", {{"text", "0"}, {"fontSize", 84}, {"color", Json::array({1, 0.9, 0.3, 1})}}),
                     comp("Outline", {{"effectColor", Json::array({0.3, 0.15, 0, 1})}, {"effectDistance", 3}})});
    return b.add(std::move(score));
}

// A figure on the podium: the look of a character, standing still (its character script and
// agent off from the start, so that it never joins the match).
int addFigure(Builder& b, const std::string& name, const std::string& templatePath, int parent, float x) {
    Json o{{"name", name}, {"template", templatePath}, {"parent", parent}};
    o["position"] = vec(x, 0, 1.6f);
    o["components"] = Json::array(
        {Json{{"type", "ChildControl"}, {"enabled", false}}, Json{{"type", "NavMeshAgent"}, {"enabled", false}}});
    return b.add(std::move(o));
}

// The duel's end: the podium set (hidden until the end, on its own ground away from the room),
// the counters over the player and the rival, and the name tags over the snakes.
void addPodium(Builder& b, const LevelSource& s, const SideOf& sideOf, const std::map<std::string, int>& ids) {
    const PodiumSpec& p = *s.podium;
    const Character* player = nullptr;
    const Character* rival = nullptr;
    for (const Character& c : s.characters) {
        if (c.name == s.player) player = &c;
        if (c.name == p.rival) rival = &c;
    }
    Json root = named("Podium");
    root["position"] = vec(p.place.at);
    root["rotation"] = vec(p.place.rot);
    const int podium = b.add(std::move(root));
    Json stage = named("Stage", podium);
    stage["active"] = false;
    const int set = b.add(std::move(stage));
    b.add(shape("Ground", set, {0, -0.1f, 0}, "cylinder", {10, 0.2f, 10}, {0.93f, 0.9f, 0.98f, 1}));
    // The steps are drawn by their models (numbered, rounded); the boxes keep their places.
    const auto step = [&](const char* name, const engine::Vec3& at, const engine::Vec3& size, const char* model) {
        Json o = shape(name, set, at, "box", size, {1, 1, 1, 1});
        o["components"][1]["fields"] = Json{{"model", model}};
        b.add(std::move(o));
    };
    step("FirstPlace", {0, 0.35f, 0}, {1.2f, 0.7f, 1.2f}, "Models/PodiumFirst");
    step("SecondPlace", {-1.25f, 0.22f, 0}, {1.2f, 0.44f, 1.2f}, "Models/PodiumSecond");
    step("ThirdPlace", {1.25f, 0.14f, 0}, {1.2f, 0.28f, 1.2f}, "Models/PodiumThird");
    Json one = named("One", set);
    one["position"] = vec(0, 0.7f, 0);
    const int oneId = b.add(std::move(one));
    Json two = named("Two", set);
    two["position"] = vec(-1.25f, 0.44f, 0);
    const int twoId = b.add(std::move(two));
    Json cam = named("CameraRoot", set);
    cam["position"] = vec(0, 2.6f, 6.4f);
    cam["rotation"] = vec(12, 180, 0);
    const int camId = b.add(std::move(cam));
    const int playerFigure = addFigure(b, "PlayerFigure", player->templatePath, set, 2.6f);
    const int rivalFigure = addFigure(b, "AIFigure", rival->templatePath, set, -2.6f);
    const int playerText = addScore(b, "PlayerText", playerFigure);
    const int rivalText = addScore(b, "AIText", rivalFigure);
    b.set(podium, "components",
          Json::array({comp("GameEndPodium", {{"player", Json{{"ref", playerFigure}}},
                                              {"ai", Json{{"ref", rivalFigure}}},
                                              {"PlayerText", Json{{"ref", playerText}}},
                                              {"AIText", Json{{"ref", rivalText}}},
                                              {"one", Json{{"ref", oneId}}},
                                              {"two", Json{{"ref", twoId}}},
                                              {"cameraRoot", Json{{"ref", camId}}},
                                              {"stage", Json{{"ref", set}}}})}));
    // The counters follow the player's preset and the rival.
    const int labels = b.add(named("Labels"));
    const char* counter = p.flags ? "CountryUI" : "KillSnackUI";
    for (const auto& [name, who] : {std::pair{"PlayerCounter", s.player}, std::pair{"RivalCounter", p.rival}}) {
        Json o{{"name", name}, {"template", std::string("UI/") + counter}, {"parent", labels}};
        o["components"] = Json::array({comp(counter, {{"fllowObject", Json{{"ref", ids.at(who)}}}})});
        b.add(std::move(o));
    }
    if (!p.snakeTags) return;
    for (const Character& c : s.characters) {
        if (sideOf(c.templatePath) != TemplateSide::Snake) continue;
        Json o{{"name", c.name + "Tag"}, {"template", "UI/SnackHeadUI"}, {"parent", labels}};
        o["components"] = Json::array({comp("SnackHeadUI", {{"fllowObject", Json{{"ref", ids.at(c.name)}}}})});
        b.add(std::move(o));
    }
}

Json expandLevel(const LevelSource& s, const SideOf& sideOf) {
    Builder b;
    const Room& r = *s.room;
    addGameManager(b, s);
    addRoom(b, r, s);
    int preset = 0;
    std::map<std::string, int> characterIds;
    addPieces(b, s, sideOf, preset, characterIds);

    Json bind{{"control", Json{{"ref", preset}}}};
    if (s.playerKeepsModel) bind["isUseThisModel"] = true;
    b.add(holder("SetLocalPlayer", Json::array({comp("SetLocalPlayer", bind)})));
    addCamera(b, s.camera, looksOutside(s) ? std::nullopt : std::optional<engine::Color>(r.yardColor));
    b.add(holder("WallTransparent", Json::array({comp("WallTransparent")})));
    b.add(holder("ChargeUIManager", Json::array({comp("ChargeUIManager")})));
    addScripts(b, s);
    const int route = addAnchors(b, s, "guardPatrol");
    if (s.guard) addGuard(b, *s.guard, route);
    if (s.podium) addPodium(b, s, sideOf, characterIds);
    if (!s.coins.empty()) {
        const int coins = b.add(named("Coins"));
        int n = 0;
        for (const engine::Vec3& at : s.coins) {
            Json o{{"name", "Coin" + std::to_string(n++)}, {"template", "Coin"}, {"parent", coins}};
            o["position"] = vec(at);
            b.add(std::move(o));
        }
    }
    // Last: its first mesh is built from what has registered before it.
    const Json size = vec(r.width + 2, 10, r.depth + 2);
    b.add(holder("NavBuilder", Json::array({comp("LocalNavMeshBuilder", {{"m_Size", size}})})));
    return Json{{"name", s.name}, {"objects", b.take()}};
}

Json expandShowroom(const LevelSource& s) {
    Builder b;
    const Showroom& room = *s.showroom;
    addGameManager(b, s);
    // The podium's top is the origin, where the skin models stand.
    b.add(shape("Floor", 0, {0, -room.podiumHeight - 0.1f, 0}, "box", {room.floorSize, 0.2f, room.floorSize},
                room.floorColor));
    b.add(shape("Podium", 0, {0, -room.podiumHeight / 2, 0}, "cylinder",
                {2 * room.podiumRadius, room.podiumHeight, 2 * room.podiumRadius}, room.podiumColor));
    b.add(holder("SetLocalPlayer", Json::array({comp("SetLocalPlayer")})));
    // The shop's and the rewards' panels leave the model a band of their 9:16 box: a taller
    // screen shows more floor and sky around it, never a bigger model under the panels.
    CameraSpec camera = s.camera;
    camera.fitAspect = engine::Canvas::kDefaultResolution.x / engine::Canvas::kDefaultResolution.y;
    addCamera(b, camera);
    addScripts(b, s);
    addAnchors(b, s);
    return Json{{"name", s.name}, {"objects", b.take()}};
}

}  // namespace

engine::Json expandScene(const LevelSource& level, const SideOf& sideOf) {
    return level.room ? expandLevel(level, sideOf) : expandShowroom(level);
}

}  // namespace levelbake
