#pragma once
// A level as a level designer writes it (content/levels/NAME.json): the room, the pieces, the
// characters, the player's preset and the level's tunables, without the scene plumbing that
// every level repeats. content/levels/README.md describes the format; SceneExpand turns it
// into a scene file.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelRules.h"
#include "engine/math/Vec.h"
#include "engine/resources/Json.h"

namespace levelbake {

/// Where a thing stands: a position and Euler angles in degrees.
struct Placement {
    engine::Vec3 at;
    engine::Vec3 rot;
};

/// A template instance: a furniture piece, a character, or a piece standing on an anchor.
struct Piece {
    std::string name;
    std::string templatePath;  ///< a built-in resource path, "Furniture/Table"
    Placement place;
    /// Extra components of the instance's root, scene-file form ({"type", "fields"}).
    engine::Json components = engine::Json::array();
};

struct Character : Piece {
    std::optional<float> speed;    ///< navigation agent speed, m/s
    std::optional<float> aiSpeed;  ///< a computer child's speed factor while the player hunts
};

/// Level-wide values for the characters that do not set their own.
struct Tunables {
    std::optional<float> snakeSpeed;    ///< agent speed of every snake, m/s
    std::optional<float> childSpeed;    ///< agent speed of every child, m/s
    std::optional<float> childAISpeed;  ///< speed factor of every computer child while the player hunts
};

/// An axis-aligned wall inside the room, from one point of the floor to another.
struct InnerWall {
    engine::Vec2 from, to;  ///< (x, z)
    float thickness = 0.2f;
    std::optional<engine::Color> color;
};

/// A coloured patch on the floor (no collider, no walkable-mesh source).
struct Rug {
    engine::Vec2 at, size;  ///< centre and extent on (x, z)
    engine::Color color;
};

struct Room {
    float width = 0, depth = 0;  ///< inner floor, metres along x and z
    std::string wallStyle;
    engine::Color wallColor;
    float wallHeight = 2.0f;
    engine::Color floorColor;
    engine::Color yardColor;
    std::string wallModel;     ///< the walls' tile model (one metre wide), tinted by wallColor
    std::string floorPattern;  ///< the floor's pattern ("boards", "tiles"), tinted by floorColor
    float floorTile = 1.0f;    ///< metres one floor tile covers
};

/// One point reserved for a piece that a later feature places (a guard's patrol point...).
struct AnchorPoint {
    std::string name;
    Placement place;
    std::string templatePath;  ///< empty: an empty marker
    engine::Json components = engine::Json::array();
};

struct AnchorGroup {
    std::string kind;  ///< the source key, "guardPatrol"
    std::string name;  ///< the scene object, "GuardPatrol"
    std::vector<AnchorPoint> points;
};

/// The parent guard: a piece that walks the level's `guardPatrol` route and watches its action
/// area. Without a `guard` key a level with a patrol route gets the default guard at the
/// route's first point, its area centred on the route.
struct Guard : Piece {
    engine::Vec2 areaCenter{};  ///< (x, z)
    std::optional<float> areaRadius;
    bool loop = false;       ///< round the route instead of there and back
    bool knockDoor = false;  ///< knocks at a door when the level starts
};

struct CameraSpec {
    Placement place;
    float fieldOfView = 60.0f;
    /// The camera's fitAspect (0: none).
    float fitAspect = 0.0f;
    /// Follow-camera fields, as the scene sets them ("childOffset", "speed"...); empty: defaults.
    engine::Json follow = engine::Json::object();
};

/// The showroom: a floor and a podium at the origin, where the skin models are shown.
struct Showroom {
    engine::Color floorColor;
    float floorSize = 20.0f;
    float podiumRadius = 1.2f;
    float podiumHeight = 0.3f;
    engine::Color podiumColor;
};

/// The podium a duel level ends on: where its set stands (hidden until the end), the rival
/// child the player races, and the labels over the children and the snakes.
struct PodiumSpec {
    Placement place;
    std::string rival;      ///< the rival's character name; it holds "New"
    bool flags = true;      ///< counters with a flag and a name; false: the count alone
    bool snakeTags = true;  ///< a flag and a name over every snake
};

struct LevelSource {
    std::string name;                ///< the scene's name: the file's stem
    std::optional<int> levelNumber;  ///< from "level{N}"; none for the showroom
    /// A level's rules ("rules", over the defaults); none for the showroom.
    std::optional<LevelRule> rules;
    std::optional<Room> room;          ///< a level...
    std::optional<Showroom> showroom;  ///< ...or the showroom, never both
    std::vector<InnerWall> innerWalls;
    std::vector<Rug> rugs;
    std::vector<Piece> furniture;
    std::vector<Character> characters;
    Tunables tunables;
    std::string player;  ///< the preset character's name; empty: none (the showroom)
    bool playerKeepsModel = false;
    engine::Json gameManager = engine::Json::object();  ///< GameManager fields
    engine::Vec3 lightRot{50, 160, 0};                  ///< from above the camera's side, so faces turned to it are lit
    CameraSpec camera;
    /// Level scripts, each on its own object: {"type", "fields"}.
    std::vector<engine::Json> scripts;
    std::vector<AnchorGroup> anchors;
    std::optional<Guard> guard;
    std::optional<PodiumSpec> podium;
    /// Coins lying in the level for the player to pick up, one each.
    std::vector<engine::Vec3> coins;
};

struct ParseResult {
    std::optional<LevelSource> level;
    std::string error;  ///< empty on success, else the reason (without the level's name)
};

/// Reads a source. `name` is the level's name (its file's stem). Templates are only named
/// here; whether they resolve is checked when the level is baked.
ParseResult parseLevelSource(std::string_view name, const engine::Json& doc);

/// "level7" -> 7, "level-10" -> -10; none for any other name.
std::optional<int> levelNumberOf(std::string_view name);

/// The wall styles a room may name, and the colour and height each gives.
struct WallStyle {
    const char* name;
    engine::Color color;
    float height;
    const char* model;  ///< the walls' tile model, tinted by the colour
    const char* floor;  ///< the floor style a room of these walls takes unless it says
};
/// Floor styles: the floor's pattern (MeshRenderer's "pattern") and the metres one tile of it
/// covers.
struct FloorStyle {
    const char* name;
    const char* pattern;
    float tile;
};
std::span<const FloorStyle> floorStyles();
std::span<const WallStyle> wallStyles();

}  // namespace levelbake
