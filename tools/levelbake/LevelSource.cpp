/*
 * Turns the JSON source of one level or of the showroom into a LevelSource, or into the reason why
 * it is refused. parseLevelSource calls parse, which hands each top-level key to a small reader;
 * the readers check shape and range as they go, fill in defaults, and call fail on the first
 * problem, which throws up to parseLevelSource. Later readers use what earlier ones stored: the
 * room bounds what stands in it, the characters are looked up by the player and the podium, the
 * anchors give the guard its route, and the podium sets a default of the rules. The style tables
 * near the end feed the room's defaults through wallStyles and floorStyles.
 */
#include "LevelSource.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <stdexcept>

namespace levelbake {

namespace {

using engine::Json;

// Thrown inside the parser only; parseLevelSource turns it into the result's reason.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `where` is the path of the offending value, empty when the problem belongs to the whole
// document: "room.size" gives "'room.size' must be ...", an empty path gives the bare text. As
// this does not return, readers can end on a call to it without a return value.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw SourceError(where.empty() ? what : "'" + where + "' " + what);
}

// The path grows as the readers descend: child("", "room") is "room" and child("room", "size") is
// "room.size". With item() it becomes, say, "furniture[2].at".
std::string child(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}
std::string item(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

// A typo in a key would otherwise be a setting silently ignored.
void onlyKeys(const Json& obj, const std::string& where, std::initializer_list<std::string_view> keys) {
    // `obj` must already be known to be an object, since key() has no meaning on a list; callers
    // run object() first.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || it.key() == k;
        if (!known) fail(where, "has an unknown key '" + it.key() + "'");
    }
}

// Hands the value back, so that a check and a use fit in one expression, as for `gameManager` in
// parse. The reference is to the caller's document, not to a copy.
const Json& object(const Json& v, const std::string& where) {
    if (!v.is_object()) fail(where, "must be an object");
    return v;
}
const Json& list(const Json& v, const std::string& where) {
    if (!v.is_array()) fail(where, "must be a list");
    return v;
}

// The range is checked on the double, before it narrows to float. 1e6 itself still passes.
float number(const Json& v, const std::string& where) {
    if (!v.is_number()) fail(where, "must be a number");
    // The type test above has to come first: get on another type throws the JSON library's own
    // exception, which parseLevelSource does not catch. The other readers keep the same order.
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e6) fail(where, "must be a finite number of sensible size");
    return static_cast<float>(d);
}
float positive(const Json& v, const std::string& where) {
    const float f = number(v, where);
    // Tests the float and not the source's double, so a number so tiny that it narrows to 0 is
    // refused too.
    if (!(f > 0)) fail(where, "must be above 0");
    return f;
}
std::string text(const Json& v, const std::string& where) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) fail(where, "must be a non-empty text");
    return v.get<std::string>();
}

// The second number is a z on the floor, yet it is stored in Vec2::y. Code that reads floor
// points, sizes and wall ends from a Vec2 must take y as z.
engine::Vec2 vec2(const Json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2) fail(where, "must be [x, z]");
    return {number(v[0], where), number(v[1], where)};
}
engine::Vec3 vec3(const Json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3) fail(where, "must be [x, y, z]");
    return {number(v[0], where), number(v[1], where), number(v[2], where)};
}
// A point of the floor: [x, z] stands on it, [x, y, z] above it.
engine::Vec3 floorPoint(const Json& v, const std::string& where) {
    if (v.is_array() && v.size() == 2) {
        const engine::Vec2 p = vec2(v, where);
        // [2, 3] becomes (2, 0, 3): the Vec2's y moves to z and the height is 0.
        return {p.x, 0, p.y};
    }
    if (v.is_array() && v.size() == 3) return vec3(v, where);
    fail(where, "must be [x, z] or [x, y, z]");
}
// A turn about the vertical axis in degrees, or three Euler angles.
engine::Vec3 rotation(const Json& v, const std::string& where) {
    if (v.is_number()) return {0, number(v, where), 0};
    if (v.is_array() && v.size() == 3) return vec3(v, where);
    fail(where, "must be a turn in degrees or [x, y, z] angles");
}
engine::Color color(const Json& v, const std::string& where) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) fail(where, "must be [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1, so a list of three numbers gives an opaque colour.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        c[i] = number(v[i], where);
        if (c[i] < 0 || c[i] > 1) fail(where, "must hold values from 0 to 1");
    }
    return {c[0], c[1], c[2], c[3]};
}

// Null means the key is absent. A key written with a JSON null is found, and then fails its
// reader's type check instead of falling back to the default. The pointer leads into the document
// and holds while that is unchanged.
const Json* find(const Json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Extra components for a template's root: scene-file components, checked for shape here and
// for their types and fields when the level is loaded.
Json components(const Json& v, const std::string& where) {
    // The return value of list() is not needed here: the call is made for its check. Each entry
    // needs a non-empty `type`; `fields` may be left out, but must be an object when given. The
    // whole list is then copied out as it was written.
    list(v, where);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at = item(where, i);
        object(v[i], at);
        onlyKeys(v[i], at, {"type", "enabled", "fields"});
        const Json* type = find(v[i], "type");
        if (!type) fail(at, "needs a 'type'");
        text(*type, child(at, "type"));
        if (const Json* f = find(v[i], "fields")) object(*f, child(at, "fields"));
    }
    return v;
}

// "Table" names "Furniture/Table"; a name with a folder is taken as it is.
std::string templatePath(const std::string& name, std::string_view folder) {
    return name.find('/') == std::string::npos ? std::string(folder) + "/" + name : name;
}
std::string lastPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `needAt` tells whether a missing position is an error or leaves the default one. A missing `rot`
// leaves the default turn in both cases.
Placement placement(const Json& obj, const std::string& where, bool needAt) {
    Placement p;
    if (const Json* at = find(obj, "at"))
        p.at = floorPoint(*at, child(where, "at"));
    else if (needAt)
        fail(where, "needs 'at'");
    if (const Json* rot = find(obj, "rot")) p.rot = rotation(*rot, child(where, "rot"));
    return p;
}

// The wall style is settled first, because it supplies the colour, height, model and floor style;
// `floorStyle` and `wallHeight` then override their part. A room that gives just a size gets the
// "cream" walls and, through them, the "wood" floor.
Room room(const Json& v) {
    const std::string where = "room";
    object(v, where);
    onlyKeys(v, where, {"size", "walls", "wallHeight", "floor", "floorStyle", "yard"});
    Room r;
    const Json* size = find(v, "size");
    if (!size) fail(where, "needs 'size'");
    const engine::Vec2 s = vec2(*size, "room.size");
    // The bounds are inclusive: 3 by 60 passes. The floor under 3 metres also rules out zero and
    // negative sizes, so insideRoom can halve the sides without a check.
    if (s.x < 3 || s.y < 3 || s.x > 60 || s.y > 60) fail("room.size", "must be from 3 to 60 metres a side");
    r.width = s.x;
    r.depth = s.y;
    r.wallStyle = find(v, "walls") ? text(v["walls"], "room.walls") : "cream";
    // Points into the static table, so it stays valid after the loop. It is still null when no
    // name matched.
    const WallStyle* style = nullptr;
    for (const WallStyle& w : wallStyles())
        if (r.wallStyle == w.name) style = &w;
    if (!style) {
        std::string known;
        for (const WallStyle& w : wallStyles()) known += std::string(known.empty() ? "" : ", ") + w.name;
        fail("room.walls", "names no wall style (" + known + ")");
    }
    r.wallColor = style->color;
    r.wallHeight = style->height;
    r.wallModel = style->model;
    // The wall style's own floor name goes through the same lookup as a written one, so each entry
    // of kWallStyles must name an entry of kFloorStyles.
    const std::string floorStyle = find(v, "floorStyle") ? text(v["floorStyle"], "room.floorStyle") : style->floor;
    const FloorStyle* floor = nullptr;
    for (const FloorStyle& f : floorStyles())
        if (floorStyle == f.name) floor = &f;
    if (!floor) fail("room.floorStyle", "names no floor style (wood, tiles)");
    r.floorPattern = floor->pattern;
    r.floorTile = floor->tile;
    if (const Json* h = find(v, "wallHeight")) {
        r.wallHeight = positive(*h, "room.wallHeight");
        // Below a child's height the walls stop nothing a player can see.
        if (r.wallHeight < 0.8f || r.wallHeight > 5) fail("room.wallHeight", "must be from 0.8 to 5 metres");
    }
    r.floorColor = find(v, "floor") ? color(v["floor"], "room.floor") : engine::Color{0.85f, 0.8f, 0.7f, 1};
    r.yardColor = find(v, "yard") ? color(v["yard"], "room.yard") : engine::Color{0.45f, 0.68f, 0.38f, 1};
    return r;
}

// The room is centred on the origin and its edge counts as inside. With a width of 6, x may run
// from -3 to 3, and with a margin of 0.5 from -3.5 to 3.5.
bool insideRoom(const Room& r, float x, float z, float margin = 0) {
    return std::abs(x) <= r.width / 2 + margin && std::abs(z) <= r.depth / 2 + margin;
}

std::vector<InnerWall> innerWalls(const Json& v, const Room& r) {
    std::vector<InnerWall> out;
    list(v, "innerWalls");
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at = item("innerWalls", i);
        object(v[i], at);
        onlyKeys(v[i], at, {"from", "to", "thickness", "color"});
        if (!find(v[i], "from") || !find(v[i], "to")) fail(at, "needs 'from' and 'to'");
        InnerWall w;
        w.from = vec2(v[i]["from"], child(at, "from"));
        w.to = vec2(v[i]["to"], child(at, "to"));
        // Refused when both coordinates differ, compared exactly: [0, 1] to [0, 3] runs along z
        // and passes, [0, 1] to [2, 3] is slanted. y holds z here.
        if (w.from.x != w.to.x && w.from.y != w.to.y) fail(at, "must run along x or along z");
        // Two equal ends pass the test above, as neither coordinate differs, so they need a test
        // of their own.
        if (w.from == w.to) fail(at, "has no length");
        if (!insideRoom(r, w.from.x, w.from.y) || !insideRoom(r, w.to.x, w.to.y)) fail(at, "leaves the room");
        if (const Json* t = find(v[i], "thickness")) w.thickness = positive(*t, child(at, "thickness"));
        if (const Json* c = find(v[i], "color")) w.color = color(*c, child(at, "color"));
        out.push_back(w);
    }
    return out;
}

std::vector<Rug> rugs(const Json& v) {
    std::vector<Rug> out;
    list(v, "rugs");
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at = item("rugs", i);
        object(v[i], at);
        onlyKeys(v[i], at, {"at", "size", "color"});
        // The presence of all three is settled before the [] lookups below, which on a const
        // object must not be given an absent key.
        if (!find(v[i], "at") || !find(v[i], "size") || !find(v[i], "color"))
            fail(at, "needs 'at', 'size' and 'color'");
        Rug r;
        r.at = vec2(v[i]["at"], child(at, "at"));
        r.size = vec2(v[i]["size"], child(at, "size"));
        // vec2 accepts zero and negative numbers, which are fine for a position but not for a
        // size.
        if (!(r.size.x > 0 && r.size.y > 0)) fail(child(at, "size"), "must be above 0 both ways");
        r.color = color(v[i]["color"], child(at, "color"));
        out.push_back(r);
    }
    return out;
}

std::vector<Piece> furniture(const Json& v, const Room& r) {
    std::vector<Piece> out;
    list(v, "furniture");
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at = item("furniture", i);
        object(v[i], at);
        onlyKeys(v[i], at, {"template", "name", "at", "rot", "components"});
        if (!find(v[i], "template")) fail(at, "needs a 'template'");
        Piece p;
        p.templatePath = templatePath(text(v[i]["template"], child(at, "template")), "Furniture");
        // Without a name the piece is called after its template, "Table" for "Furniture/Table".
        // Two such tables share the name, as repeats are not refused here, unlike among
        // characters.
        p.name = find(v[i], "name") ? text(v[i]["name"], child(at, "name")) : lastPart(p.templatePath);
        p.place = placement(v[i], at, true);
        // Tests the point the piece is placed on, not its extent, so a wide piece near a wall may
        // reach past it.
        if (!insideRoom(r, p.place.at.x, p.place.at.z)) fail(child(at, "at"), "lies outside the room");
        if (const Json* c = find(v[i], "components")) p.components = components(*c, child(at, "components"));
        out.push_back(std::move(p));
    }
    return out;
}

// A number within [low, high] (a speed a character can walk at, a factor that leaves it one).
float within(const Json& v, const std::string& where, float low, float high, const char* unit) {
    // Both ends are allowed. NaN would slip through the comparisons below, but number() has
    // already refused it.
    const float f = number(v, where);
    if (f < low || f > high) {
        // %g drops trailing zeros, so 0.5 and 6 with " m/s" read "must be from 0.5 to 6 m/s". A
        // unit text brings its own leading space.
        char range[96];
        std::snprintf(range, sizeof range, "must be from %g to %g%s", static_cast<double>(low),
                      static_cast<double>(high), unit);
        fail(where, range);
    }
    return f;
}

// A key left out keeps the default that Tunables sets for it.
Tunables tunables(const Json& v) {
    object(v, "tunables");
    onlyKeys(v, "tunables", {"snakeSpeed", "childSpeed", "childAISpeed"});
    Tunables d;
    if (const Json* s = find(v, "snakeSpeed")) d.snakeSpeed = within(*s, "tunables.snakeSpeed", 0.5f, 6, " m/s");
    if (const Json* s = find(v, "childSpeed")) d.childSpeed = within(*s, "tunables.childSpeed", 0.5f, 6, " m/s");
    if (const Json* s = find(v, "childAISpeed")) d.childAISpeed = within(*s, "tunables.childAISpeed", 0.05f, 3, "");
    return d;
}

// Names come out unique within the level, because the player, the podium's rival and the guard's
// name check all compare by name.
std::vector<Character> characters(const Json& v, const Room& r) {
    std::vector<Character> out;
    std::set<std::string> names;
    list(v, "characters");
    // Explicit names first, so that a default name never takes one given further down.
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].is_object() && find(v[i], "name")) {
            const std::string n = text(v[i]["name"], child(item("characters", i), "name"));
            if (!names.insert(n).second) fail(item("characters", i), "repeats the name '" + n + "'");
        }
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at = item("characters", i);
        object(v[i], at);
        onlyKeys(v[i], at, {"template", "name", "at", "rot", "speed", "aiSpeed", "components"});
        if (!find(v[i], "template")) fail(at, "needs a 'template'");
        Character c;
        c.templatePath = templatePath(text(v[i]["template"], child(at, "template")), "Characters");
        if (find(v[i], "name")) {
            // Already checked as a non-empty, unrepeated text in the first pass, and already in
            // `names`.
            c.name = v[i]["name"].get<std::string>();
        } else {
            // The template's name, numbered from 2 when it is taken: Snake, Snake2, Snake3.
            const std::string base = lastPart(c.templatePath);
            c.name = base;
            // With three unnamed snakes and a later character explicitly called "Snake2", the
            // unnamed ones become Snake, Snake3 and Snake4.
            for (int n = 2; names.contains(c.name); ++n) c.name = base + std::to_string(n);
            names.insert(c.name);
        }
        c.place = placement(v[i], at, true);
        if (!insideRoom(r, c.place.at.x, c.place.at.z)) fail(child(at, "at"), "lies outside the room");
        if (const Json* s = find(v[i], "speed")) c.speed = positive(*s, child(at, "speed"));
        if (const Json* s = find(v[i], "aiSpeed")) c.aiSpeed = positive(*s, child(at, "aiSpeed"));
        if (const Json* comps = find(v[i], "components")) c.components = components(*comps, child(at, "components"));
        out.push_back(std::move(c));
    }
    return out;
}

// `key` is the word the source uses for a kind; `object` is the name of its group and the start of
// its points' default names.
struct AnchorKind {
    const char* key;
    const char* object;
    /// What a point of the kind holds when it names no template ("": an empty marker).
    const char* piece = "";
};
// The pieces later features add, each on the points the level keeps for it.
constexpr AnchorKind kAnchorKinds[] = {
    {"guardPatrol", "GuardPatrol"},
    {"animalSpawn", "AnimalSpawn", "Characters/Cat"},
    {"pickups", "PickupSpawns", "Buffs/BuffPoint"},
    {"toilets", "Toilets", "Props/Toilet"},
    {"podium", "Podium"},
    {"exit", "Exit"},
};

// `r` is empty for the showroom, whose points then have no bounds to keep.
std::vector<AnchorGroup> anchors(const Json& v, const std::optional<Room>& r) {
    std::vector<AnchorGroup> out;
    object(v, "anchors");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const AnchorKind* kind = nullptr;
        for (const AnchorKind& k : kAnchorKinds)
            if (it.key() == k.key) kind = &k;
        if (!kind) {
            std::string known;
            for (const AnchorKind& k : kAnchorKinds) known += std::string(known.empty() ? "" : ", ") + k.key;
            fail("anchors", "has an unknown kind '" + it.key() + "' (" + known + ")");
        }
        const std::string where = child("anchors", it.key());
        // The kind's texts come from the static table, so they do not depend on the document's
        // lifetime.
        AnchorGroup g{kind->key, kind->object, {}};
        list(it.value(), where);
        for (std::size_t i = 0; i < it.value().size(); ++i) {
            const Json& p = it.value()[i];
            const std::string at = item(where, i);
            AnchorPoint a;
            // Numbered by place in the list, from 0: the third pickup point is "PickupSpawns2"
            // even when the first two have names of their own.
            a.name = g.name + std::to_string(i);
            a.templatePath = kind->piece;
            // The short form, a bare point, keeps the default name, the kind's template and no
            // extra components. The object form starts from the same defaults and replaces what it
            // names.
            if (p.is_array()) {
                a.place.at = floorPoint(p, at);
            } else {
                object(p, at);
                onlyKeys(p, at, {"name", "at", "rot", "template", "components"});
                a.place = placement(p, at, true);
                if (const Json* n = find(p, "name")) a.name = text(*n, child(at, "name"));
                // Taken as written: templatePath is not applied, since the kinds draw their pieces
                // from different folders. A point must therefore give the full path, such as
                // "Props/Toilet".
                if (const Json* t = find(p, "template")) a.templatePath = text(*t, child(at, "template"));
                if (const Json* c = find(p, "components")) a.components = components(*c, child(at, "components"));
            }
            // Half a metre past the edge is allowed, more than for furniture, characters and
            // coins, which get no margin.
            if (r && !insideRoom(*r, a.place.at.x, a.place.at.z, 0.5f)) fail(at, "lies outside the room");
            g.points.push_back(std::move(a));
        }
        out.push_back(std::move(g));
    }
    return out;
}

const AnchorGroup* anchorGroup(const LevelSource& s, std::string_view kind) {
    for (const AnchorGroup& g : s.anchors)
        if (g.kind == kind) return &g;
    return nullptr;
}

// The guard of the source's `guard` key, or the default guard of a patrol route.
std::optional<Guard> guard(const Json* v, const LevelSource& s) {
    const AnchorGroup* route = anchorGroup(s, "guardPatrol");
    Guard g;
    g.templatePath = "Characters/Parent";
    g.name = "Parent";
    if (route && !route->points.empty()) {
        // The route's middle is the area's centre; the guard starts on its first point, facing
        // the second.
        engine::Vec3 sum{};
        for (const AnchorPoint& p : route->points) sum += p.place.at;
        sum = sum / static_cast<float>(route->points.size());
        // The height of the average is dropped. Points at (0, 0, 0) and (4, 0, 2) give the centre
        // x 2, z 1.
        g.areaCenter = {sum.x, sum.z};
        g.place.at = route->points.front().place.at;
        if (route->points.size() > 1) {
            const engine::Vec3 d = route->points[1].place.at - g.place.at;
            // A turn of 0 faces along +z and 90 along +x, hence x before z; the factor turns
            // radians into degrees. From (0, 0, 0) to (4, 0, 2) the turn is about 63 degrees.
            g.place.rot = {0, std::atan2(d.x, d.z) * 57.29578f, 0};
        }
    }
    if (!v) {
        // With neither a `guard` key nor a patrol route the level has no guard; a route alone is
        // enough to get the default one.
        if (!route) return std::nullopt;
        return g;
    }
    const std::string where = "guard";
    object(*v, where);
    onlyKeys(*v, where, {"template", "name", "at", "rot", "area", "loop", "knockDoor", "components"});
    if (const Json* t = find(*v, "template"))
        g.templatePath = templatePath(text(*t, child(where, "template")), "Characters");
    if (const Json* n = find(*v, "name")) g.name = text(*n, child(where, "name"));
    // A written `at` replaces the derived place as a whole, so the turn towards the second point
    // goes with it and `rot` must be given again if wanted. Without a route there is nothing to
    // derive a place from, and `at` is required.
    if (find(*v, "at") || !route) {
        g.place = placement(*v, where, true);
        // Without a route the area is centred on the guard itself. With one, the route's middle
        // stays the centre even when `at` moves the guard.
        if (!route) g.areaCenter = {g.place.at.x, g.place.at.z};
    } else if (const Json* rot = find(*v, "rot")) {
        // A `rot` alone turns the guard but leaves it on the route's first point.
        g.place.rot = rotation(*rot, child(where, "rot"));
    }
    if (const Json* a = find(*v, "area")) {
        object(*a, child(where, "area"));
        onlyKeys(*a, child(where, "area"), {"at", "radius"});
        // Read after the derived centre, so a written one wins over it. `at` and `radius` are
        // independent: either can be given alone.
        if (const Json* at = find(*a, "at")) g.areaCenter = vec2(*at, child(where, "area.at"));
        if (const Json* r = find(*a, "radius")) g.areaRadius = positive(*r, child(where, "area.radius"));
    }
    for (const char* k : {"loop", "knockDoor"})
        if (const Json* b = find(*v, k)) {
            if (!b->is_boolean()) fail(child(where, k), "must be true or false");
            (std::string_view(k) == "loop" ? g.loop : g.knockDoor) = b->get<bool>();
        }
    if (const Json* c = find(*v, "components")) g.components = components(*c, child(where, "components"));
    // The characters must have been read before this, which parse sees to.
    for (const Character& c : s.characters)
        if (c.name == g.name) fail(child(where, "name"), "repeats the name of the character '" + c.name + "'");
    return g;
}

CameraSpec camera(const Json* v, const std::optional<Room>& r) {
    CameraSpec c;
    // Above the south wall, looking down at the room, as every hand-made level had it.
    const float depth = r ? r->depth : 0;
    // Two metres beyond the room's edge on the +z side: a depth of 8 puts the camera at z 6.
    // Without a room the depth counts as 0 and z is 2.
    c.place.at = {0, 7, depth / 2 + 2};
    c.place.rot = {55, 180, 0};
    if (r) {
        // The follow camera's framing: a little steeper than its own default, so that the far
        // side shows less beyond the walls, kept to the room and its walls (0.2 m), and a
        // start screen's view wide enough to see the room without bending what stands at its
        // edges.
        constexpr float kWall = 0.2f;
        // For a room 6 wide and 8 deep the confining box runs from x -3.2 to 3.2 and z -4.2 to
        // 4.2, and from the floor up to the walls' height. It uses the final wall height, so the
        // room must be read first.
        c.follow = Json{{"childOffset", Json::array({0, 6.2, 3.3})},
                        {"snakeOffset", Json::array({0, 5.0, 2.65})},
                        {"cameraRot", Json::array({62, 180, 0})},
                        {"confineMin", Json::array({-r->width / 2 - kWall, 0, -r->depth / 2 - kWall})},
                        {"confineMax", Json::array({r->width / 2 + kWall, r->wallHeight, r->depth / 2 + kWall})},
                        {"startFieldOfView", 72}};
    }
    if (!v) return c;
    object(*v, "camera");
    onlyKeys(*v, "camera", {"at", "rot", "fov", "follow"});
    if (const Json* at = find(*v, "at")) c.place.at = vec3(*at, "camera.at");
    if (const Json* rot = find(*v, "rot")) c.place.rot = rotation(*rot, "camera.rot");
    if (const Json* fov = find(*v, "fov")) {
        // A zero or negative angle is refused here; the upper bound follows.
        c.fieldOfView = positive(*fov, "camera.fov");
        if (c.fieldOfView >= 170) fail("camera.fov", "must be below 170 degrees");
    }
    if (const Json* f = find(*v, "follow")) {
        object(*f, "camera.follow");
        // `confineMin` and `confineMax` are not accepted: they are derived from the room above and
        // follow its size.
        onlyKeys(*f, "camera.follow",
                 {"childOffset", "snakeOffset", "cameraRot", "speed", "confineSlack", "startFieldOfView"});
        // These calls are made for their checks alone and their results are dropped. The loop
        // further down copies the JSON values as they were written.
        for (const char* k : {"childOffset", "snakeOffset", "cameraRot"})
            if (const Json* p = find(*f, k)) vec3(*p, child("camera.follow", k));
        for (const char* k : {"speed", "startFieldOfView"})
            if (const Json* s = find(*f, k)) positive(*s, child("camera.follow", k));
        // Unlike the speed and the field of view, the slack may be zero or negative.
        if (const Json* s = find(*f, "confineSlack")) number(*s, "camera.follow.confineSlack");
        // Merges key by key: a source that sets just `speed` keeps the offsets, the turn and the
        // confining box set above.
        for (auto it = f->begin(); it != f->end(); ++it) c.follow[it.key()] = it.value();
    }
    return c;
}

// Each key is optional, down to the podium's radius, height and colour, so an empty object is a
// valid showroom.
Showroom showroom(const Json& v) {
    object(v, "showroom");
    onlyKeys(v, "showroom", {"floor", "floorSize", "podium"});
    Showroom s;
    s.floorColor = find(v, "floor") ? color(v["floor"], "showroom.floor") : engine::Color{0.9f, 0.88f, 0.95f, 1};
    if (const Json* f = find(v, "floorSize")) s.floorSize = positive(*f, "showroom.floorSize");
    s.podiumColor = {1, 1, 1, 1};
    if (const Json* p = find(v, "podium")) {
        object(*p, "showroom.podium");
        onlyKeys(*p, "showroom.podium", {"radius", "height", "color"});
        if (const Json* x = find(*p, "radius")) s.podiumRadius = positive(*x, "showroom.podium.radius");
        if (const Json* x = find(*p, "height")) s.podiumHeight = positive(*x, "showroom.podium.height");
        if (const Json* x = find(*p, "color")) s.podiumColor = color(*x, "showroom.podium.color");
    }
    return s;
}

// The characters and the player's name must be final, because the rival is checked against both:
// it has to be one of the level's characters and not the player's.
PodiumSpec podium(const Json& v, const std::vector<Character>& characters, const std::string& player) {
    const std::string where = "podium";
    object(v, where);
    onlyKeys(v, where, {"at", "rot", "rival", "labels", "snakeTags"});
    PodiumSpec p;
    p.place = placement(v, where, true);
    const Json* rival = find(v, "rival");
    if (!rival) fail(where, "needs the 'rival': the name of the child the player races");
    p.rival = text(*rival, "podium.rival");
    bool found = false;
    for (const Character& c : characters) found = found || c.name == p.rival;
    if (!found) fail("podium.rival", "names '" + p.rival + "', which is no character of the level");
    if (p.rival == player) fail("podium.rival", "names the player's own character");
    // The rival's counter knows itself by this mark in its character's name.
    if (p.rival.find("New") == std::string::npos) fail("podium.rival", "must be a name holding \"New\"");
    if (const Json* l = find(v, "labels")) {
        const std::string kind = text(*l, "podium.labels");
        if (kind != "flags" && kind != "counts") fail("podium.labels", "must be \"flags\" or \"counts\"");
        // Either word sets the flag, true for "flags" and false for "counts"; without `labels` the
        // default of PodiumSpec stays.
        p.flags = kind == "flags";
    }
    if (const Json* t = find(v, "snakeTags")) {
        if (!t->is_boolean()) fail("podium.snakeTags", "must be true or false");
        p.snakeTags = t->get<bool>();
    }
    return p;
}

std::vector<Json> scripts(const Json& v) {
    std::vector<Json> out;
    list(v, "scripts");
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at = item("scripts", i);
        if (v[i].is_string()) {
            // A bare text is short for a component with no fields: "Foo" becomes {"type": "Foo"}.
            out.push_back(Json{{"type", text(v[i], at)}});
            continue;
        }
        // Wrapped in a list of one so that components() can check the entry by the same rules as a
        // template's extra components.
        Json one = Json::array({v[i]});
        components(one, "scripts");
        out.push_back(v[i]);
    }
    return out;
}

// The level's rules over the defaults: a duel offers no side choice, and the extra levels (below
// 1) are not in the loop, unless the source says otherwise, which the checks then weigh.
LevelRule rules(const Json* v, const LevelSource& s) {
    LevelRule r;
    // Needs a level number. parse calls this for a level with a room, and its first checks have by
    // then refused a room without a number.
    r.level = *s.levelNumber;
    r.sideChoice = !s.podium;
    r.loop = r.level >= 1;
    if (!v) return r;
    // Read returns the reason it refuses the source, empty when it took it.
    if (std::string why = r.Read(*v); !why.empty()) fail("", why);
    // These two tests come after Read, so they weigh the values as the source left them. The
    // defaults alone pass both: a podium turns sideChoice off and a number below 1 turns loop off.
    if (r.sideChoice && s.podium) fail("rules.sideChoice", "cannot be true on a duel: its player is the preset child");
    if (r.loop && r.level < 1) fail("rules.loop", "cannot be true below level 1: the loop draws numbered levels");
    return r;
}

LevelSource parse(std::string_view name, const Json& doc) {
    object(doc, "");
    onlyKeys(doc, "",
             {"room", "showroom", "innerWalls", "rugs", "furniture", "characters", "player", "playerKeepsModel",
              "tunables", "gameManager", "camera", "light", "scripts", "anchors", "guard", "podium", "coins", "rules"});
    LevelSource s;
    s.name = std::string(name);
    s.levelNumber = levelNumberOf(name);
    const Json* roomV = find(doc, "room");
    const Json* showV = find(doc, "showroom");
    // These three checks together tie the name to the content: a name with a level number has a
    // room and no showroom, another name has a showroom and no room. After them exactly one of the
    // two is present, so the branches below can rely on it.
    if (roomV && showV) fail("", "holds both a 'room' and a 'showroom'");
    if (s.levelNumber && !roomV) fail("", "needs a 'room'");
    if (!s.levelNumber && !showV) fail("", "needs a 'showroom' (a name other than level{N} is the showroom)");

    if (showV) {
        s.showroom = showroom(*showV);
        // The showroom shows skins on its podium: nothing may walk there.
        for (const char* k :
             {"innerWalls", "rugs", "furniture", "characters", "player", "tunables", "podium", "coins", "rules"})
            if (find(doc, k)) fail("", "is the showroom and cannot have '" + std::string(k) + "'");
    } else {
        s.room = room(*roomV);
        if (const Json* t = find(doc, "tunables")) s.tunables = tunables(*t);
        if (const Json* w = find(doc, "innerWalls")) s.innerWalls = innerWalls(*w, *s.room);
        if (const Json* rg = find(doc, "rugs")) s.rugs = rugs(*rg);
        if (const Json* f = find(doc, "furniture")) s.furniture = furniture(*f, *s.room);
        // Comes before the player and the podium, whose names are looked up among these
        // characters.
        if (const Json* c = find(doc, "characters")) s.characters = characters(*c, *s.room);
        const Json* p = find(doc, "player");
        if (!p) fail("", "needs a 'player': the name of the preset character");
        s.player = text(*p, "player");
        bool found = false;
        for (const Character& c : s.characters) found = found || c.name == s.player;
        if (!found) fail("player", "names '" + s.player + "', which is no character of the level");
        if (const Json* pd = find(doc, "podium")) s.podium = podium(*pd, s.characters, s.player);
        if (const Json* cs = find(doc, "coins")) {
            list(*cs, "coins");
            for (std::size_t i = 0; i < cs->size(); ++i) {
                // A coin may carry a height, [x, y, z], but the room test looks at x and z alone.
                const engine::Vec3 at = floorPoint((*cs)[i], item("coins", i));
                if (!insideRoom(*s.room, at.x, at.z)) fail(item("coins", i), "lies outside the room");
                s.coins.push_back(at);
            }
        }
    }
    if (const Json* k = find(doc, "playerKeepsModel")) {
        if (!k->is_boolean()) fail("playerKeepsModel", "must be true or false");
        s.playerKeepsModel = k->get<bool>();
    }
    // Checked to be an object, with no look at its keys, and copied as it is.
    if (const Json* g = find(doc, "gameManager")) s.gameManager = object(*g, "gameManager");
    if (const Json* l = find(doc, "light")) {
        object(*l, "light");
        onlyKeys(*l, "light", {"rot"});
        if (const Json* rot = find(*l, "rot")) s.lightRot = rotation(*rot, "light.rot");
    }
    // From here on the order matters: the camera is framed by the room, the rules look at the
    // podium, and the guard takes its route from s.anchors and compares its name with
    // s.characters.
    s.camera = camera(find(doc, "camera"), s.room);
    if (const Json* sc = find(doc, "scripts")) s.scripts = scripts(*sc);
    if (const Json* a = find(doc, "anchors")) s.anchors = anchors(*a, s.room);
    if (s.room) s.rules = rules(find(doc, "rules"), s);
    if (s.room) {
        s.guard = guard(find(doc, "guard"), s);
    } else if (find(doc, "guard")) {
        fail("", "is the showroom and cannot have 'guard'");
    }
    return s;
}

}  // namespace

// "level12" gives 12 and "level007" gives 7. "level", "level3b" and "level+3" give nothing, and
// parse then takes the name for the showroom's. A minus sign is accepted, so "level-1" is the
// level -1, one of those below 1 that stay out of the loop.
std::optional<int> levelNumberOf(std::string_view name) {
    constexpr std::string_view kPrefix = "level";
    if (!name.starts_with(kPrefix)) return std::nullopt;
    std::string_view digits = name.substr(kPrefix.size());
    if (digits.empty()) return std::nullopt;
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Two things can go wrong: no number that fits an int, and a number followed by other
    // characters. from_chars stops quietly at the first character that is no digit, so the end has
    // to be compared too.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

namespace {
// In order: name, colour, height in metres, model, and the floor style used when the room names
// none. room() falls back on "cream", so that entry has to stay. These heights do not pass the
// check for a written `wallHeight`, so a new one should keep to its 0.8 to 5 metres.
constexpr WallStyle kWallStyles[] = {
    {"cream", {0.95f, 0.93f, 0.88f, 1}, 2.0f, "Models/Room/Paper", "wood"},
    {"mint", {0.78f, 0.92f, 0.84f, 1}, 2.0f, "Models/Room/Paper", "wood"},
    {"sky", {0.75f, 0.86f, 0.96f, 1}, 2.0f, "Models/Room/Paper", "tiles"},
    {"peach", {0.98f, 0.82f, 0.7f, 1}, 2.0f, "Models/Room/Paper", "wood"},
    {"lilac", {0.86f, 0.8f, 0.95f, 1}, 2.0f, "Models/Room/Paper", "wood"},
    {"stone", {0.72f, 0.72f, 0.74f, 1}, 2.2f, "Models/Room/Plaster", "tiles"},
    {"brick", {0.72f, 0.42f, 0.34f, 1}, 2.2f, "Models/Room/Brick", "wood"},
    {"low", {0.95f, 0.93f, 0.88f, 1}, 1.2f, "Models/Room/Plaster", "wood"},
};
// In order: name, pattern, tile size. room() spells out these names in its error text, so a new
// style has to be added there as well.
constexpr FloorStyle kFloorStyles[] = {
    {"wood", "boards", 1.2f},
    {"tiles", "tiles", 1.2f},
};
}  // namespace

// The spans view static arrays, so they and pointers to their entries stay valid for the whole
// run.
std::span<const WallStyle> wallStyles() { return kWallStyles; }
std::span<const FloorStyle> floorStyles() { return kFloorStyles; }

// On failure parse throws before the assignment, so the level stays as ParseResult starts it and
// `error` holds the first problem found. Only SourceError is caught: another exception, such as
// one from memory running out, passes on to the caller.
ParseResult parseLevelSource(std::string_view name, const engine::Json& doc) {
    ParseResult r;
    try {
        r.level = parse(name, doc);
    } catch (const SourceError& e) {
        r.error = e.what();
    }
    return r;
}

}  // namespace levelbake
