#include "SceneExpand.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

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

// A box the characters walk on or bump into: a walkable-mesh source, a collider and a model,
// its texture (when given) laid by the world every `repeat` metres.
Json solidBox(const std::string& name, int parent, const engine::Vec3& at, const engine::Vec3& size,
              const engine::Color& color, const Json& layer, const std::string& texture = {}, float repeat = 0) {
    Json o = named(name, parent);
    o["position"] = vec(at);
    o["layer"] = layer;
    Json look{{"color", rgba(color)}};
    if (!texture.empty()) look["texture"] = texture, look["uvScale"] = tidy(repeat);
    o["components"] = Json::array({comp("FurnitureTag"), comp("BoxCollider", {{"size", vec(size)}}),
                                   comp("MeshFilter", {{"kind", "box"}, {"size", vec(size)}}),
                                   comp("MeshRenderer", std::move(look))});
    return o;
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

void addRoom(Builder& b, const Room& r, const LevelSource& s) {
    const float yard = std::max(r.width, r.depth) + 40;
    b.add(shape("Yard", 0, {0, -0.3f, 0}, "box", {yard, 0.2f, yard}, r.yardColor));
    b.add(solidBox("Floor", 0, {0, -0.1f, 0}, {r.width, 0.2f, r.depth}, r.floorColor, "Ground", r.floorTexture,
                   r.floorRepeat));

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
    const std::string& tex = r.wallTexture;
    constexpr float kWallRepeat = 1.0f;
    b.add(
        solidBox("WallN", walls, {0, h / 2, -(hd + t / 2)}, {r.width + 2 * t, h, t}, r.wallColor, 8, tex, kWallRepeat));
    b.add(solidBox("WallS", walls, {0, h / 2, hd + t / 2}, {r.width + 2 * t, h, t}, r.wallColor, 8, tex, kWallRepeat));
    b.add(solidBox("WallW", walls, {-(hw + t / 2), h / 2, 0}, {t, h, r.depth}, r.wallColor, 8, tex, kWallRepeat));
    b.add(solidBox("WallE", walls, {hw + t / 2, h / 2, 0}, {t, h, r.depth}, r.wallColor, 8, tex, kWallRepeat));
    int n = 0;
    for (const InnerWall& w : s.innerWalls) {
        const bool alongX = w.from.y == w.to.y;
        // Half a thickness past each end, so that two walls meeting at a point close the corner.
        const float length = (alongX ? std::abs(w.to.x - w.from.x) : std::abs(w.to.y - w.from.y)) + w.thickness;
        const engine::Vec3 at{(w.from.x + w.to.x) / 2, h / 2, (w.from.y + w.to.y) / 2};
        const engine::Vec3 size = alongX ? engine::Vec3{length, h, w.thickness} : engine::Vec3{w.thickness, h, length};
        b.add(solidBox("InnerWall" + std::to_string(n++), walls, at, size, w.color.value_or(r.wallColor), 8, tex,
                       kWallRepeat));
    }
}

void addPieces(Builder& b, const LevelSource& s, const SideOf& sideOf, int& presetId) {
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
        if (c.name == s.player) presetId = id;
    }
}

void addScripts(Builder& b, const LevelSource& s) {
    for (const Json& script : s.scripts) b.add(holder(script["type"].get<std::string>(), Json::array({script})));
}

void addCamera(Builder& b, const CameraSpec& c) {
    Json cam = named("Main Camera");
    cam["position"] = vec(c.place.at);
    cam["rotation"] = vec(c.place.rot);
    cam["components"] = Json::array({comp("Camera", {{"fieldOfView", tidy(c.fieldOfView)}}), comp("ScreenMaterial"),
                                     comp("PostProcessing"), comp("FllowObject", c.follow)});
    b.add(std::move(cam));
}

void addAnchors(Builder& b, const LevelSource& s) {
    if (s.anchors.empty()) return;
    const int root = b.add(named("Anchors"));
    for (const AnchorGroup& g : s.anchors) {
        const int group = b.add(named(g.name, root));
        for (const AnchorPoint& p : g.points) {
            Json o = named(p.name, group);
            if (!p.templatePath.empty()) o["template"] = p.templatePath;
            o["position"] = vec(p.place.at);
            o["rotation"] = vec(p.place.rot);
            if (!p.components.empty()) o["components"] = p.components;
            b.add(std::move(o));
        }
    }
}

Json expandLevel(const LevelSource& s, const SideOf& sideOf) {
    Builder b;
    const Room& r = *s.room;
    addGameManager(b, s);
    addRoom(b, r, s);
    int preset = 0;
    addPieces(b, s, sideOf, preset);

    Json bind{{"control", Json{{"ref", preset}}}};
    if (s.playerKeepsModel) bind["isUseThisModel"] = true;
    b.add(holder("SetLocalPlayer", Json::array({comp("SetLocalPlayer", bind)})));
    addCamera(b, s.camera);
    b.add(holder("WallTransparent", Json::array({comp("WallTransparent")})));
    b.add(holder("ChargeUIManager", Json::array({comp("ChargeUIManager")})));
    addScripts(b, s);
    addAnchors(b, s);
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
    addCamera(b, s.camera);
    addScripts(b, s);
    addAnchors(b, s);
    return Json{{"name", s.name}, {"objects", b.take()}};
}

}  // namespace

engine::Json expandScene(const LevelSource& level, const SideOf& sideOf) {
    return level.room ? expandLevel(level, sideOf) : expandShowroom(level);
}

}  // namespace levelbake
