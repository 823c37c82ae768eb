#include "LevelCheck.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "characters/BaseControl.h"
#include "characters/ChildControl.h"
#include "characters/CreateBuffPoint.h"
#include "characters/FieldOfView.h"
#include "characters/FurnitureTag.h"
#include "characters/LocalNavMeshBuilder.h"
#include "characters/ParentControl.h"
#include "characters/SmallSnake.h"
#include "characters/SnackControl.h"
#include "core/GameReset.h"
#include "engine/app/EngineComponents.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/nav/NavWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RegisterUi.h"
#include "match/MatchComponents.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"

namespace levelbake {

namespace {

using engine::Json;
using engine::Vec3;

// Above this many characters the match hides the snake row.
constexpr int kMostCharactersWithRow = 6;
// How far a character may stand from the walkable mesh and still be on it: agents are placed
// on the mesh within about this distance when they start.
constexpr float kOnMeshDistance = 0.5f;
// A point this close to the floor stands on it (a small snake lies 5 cm above it).
constexpr float kFloorPointHeight = 0.06f;

// A point as the source gives it: (x, z) on the floor, (x, y, z) above it.
std::string where(const Vec3& p) {
    auto r = [](float v) { return std::round(static_cast<double>(v) * 100) / 100 + 0.0; };
    char buf[96];
    if (std::abs(p.y) <= kFloorPointHeight)
        std::snprintf(buf, sizeof buf, "(%g, %g)", r(p.x), r(p.z));
    else
        std::snprintf(buf, sizeof buf, "(%g, %g, %g)", r(p.x), r(p.y), r(p.z));
    return buf;
}

// Empty when `path` names a template that can be built, else why not.
std::string templateProblem(const std::string& path) {
    std::string why;
    auto doc = engine::Resources::loadJson(path, why);
    if (!doc) return "template '" + path + "' does not resolve: " + why;
    if (std::string bad = engine::checkSceneFile(*doc); !bad.empty())
        return "template '" + path + "' is damaged: " + bad;
    return {};
}

// Whether the root of the template at `path` (which resolves) carries a component of `type`.
bool rootHas(const std::string& path, std::string_view type) {
    std::string why;
    auto doc = engine::Resources::loadJson(path, why);
    if (!doc) return false;
    for (const Json& o : (*doc)["objects"]) {
        if (o.value("parent", std::int64_t{0}) != 0) continue;
        for (const Json& c : o.value("components", Json::array()))
            if (c.value("type", "") == type) return true;
        return false;  // the first root is the instance's root
    }
    return false;
}

std::string componentTypesProblem(const Json& components, const std::string& what, bool types) {
    if (!types) return {};
    const auto& registry = engine::ComponentRegistry::get();
    for (const Json& c : components) {
        const std::string type = c["type"].get<std::string>();
        if (!registry.has(type)) return what + ": '" + type + "' is no component type of the game";
    }
    return {};
}

// What the source names: templates and (with the whole game, which knows them all) component
// types, before anything is built from them.
std::string namesProblem(const LevelSource& level, bool types) {
    for (const Piece& p : level.furniture) {
        if (std::string why = templateProblem(p.templatePath); !why.empty())
            return "furniture '" + p.name + "': " + why;
        if (std::string why = componentTypesProblem(p.components, "furniture '" + p.name + "'", types); !why.empty())
            return why;
    }
    for (const Character& c : level.characters) {
        if (std::string why = templateProblem(c.templatePath); !why.empty())
            return "character '" + c.name + "': " + why;
        if (std::string why = componentTypesProblem(c.components, "character '" + c.name + "'", types); !why.empty())
            return why;
    }
    for (const AnchorGroup& g : level.anchors)
        for (const AnchorPoint& a : g.points) {
            if (!a.templatePath.empty())
                if (std::string why = templateProblem(a.templatePath); !why.empty())
                    return "anchor '" + a.name + "': " + why;
            if (std::string why = componentTypesProblem(a.components, "anchor '" + a.name + "'", types); !why.empty())
                return why;
        }
    if (level.guard) {
        if (std::string why = templateProblem(level.guard->templatePath); !why.empty())
            return "guard '" + level.guard->name + "': " + why;
        // The level adds the guard's route and area to the template's guard: it makes none.
        if (!rootHas(level.guard->templatePath, "ParentControl"))
            return "guard '" + level.guard->name + "': template '" + level.guard->templatePath +
                   "' holds no parent guard";
        if (std::string why =
                componentTypesProblem(level.guard->components, "guard '" + level.guard->name + "'", types);
            !why.empty())
            return why;
    }
    if (std::string why = componentTypesProblem(Json(level.scripts), "scripts", types); !why.empty()) return why;
    return {};
}

// Loads the scene as the game would and returns the problems the build reported (each one a
// warning the game would log and play on with).
// Without the whole game, a component type the baker does not know is one of the upper folders':
// the whole game's checks look at those.
std::string load(const LevelSource& level, const Json& scene, bool wholeGame) {
    auto& events = engine::EventLog::get();
    events.keepInMemory(true);
    events.clearRecords();
    std::string bad = engine::SceneManager::get().loadSceneNow(level.name, scene);
    const std::string prefix = "scene " + level.name + ": ";
    for (const Json& r : events.records()) {
        if (!bad.empty()) break;
        if (r.value("type", "") != "log") continue;
        const std::string text = r.value("text", "");
        if (!wholeGame && text.find(": unknown component type ") != std::string::npos) continue;
        if (text.starts_with(prefix)) bad = text.substr(prefix.size());
    }
    events.keepInMemory(false);
    events.clearRecords();
    return bad;
}

struct Loaded {
    BaseControl* preset = nullptr;
    std::vector<BaseControl*> characters;  ///< active, in creation order; the guard is none
    std::vector<ParentControl*> guards;
    std::vector<engine::GameObject*> smallSnakes;
};

Loaded survey(const LevelSource& level) {
    Loaded l;
    for (const auto& o : engine::SceneManager::get().activeScene().objects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        if (auto* g = o->getComponent<ParentControl>()) {
            l.guards.push_back(g);
        } else if (auto* c = o->getComponent<BaseControl>()) {
            l.characters.push_back(c);
            if (o->name() == level.player && o->transform().parent() &&
                o->transform().parent()->gameObject().name() == "Characters")
                l.preset = c;
        }
        if (o->getComponent<SmallSnake>()) l.smallSnakes.push_back(o.get());
    }
    return l;
}

std::string reachProblem(const Vec3& from, const Vec3& to, const std::string& what, const std::string& player) {
    auto& nav = engine::NavWorld::get();
    Vec3 onMesh;
    if (!nav.samplePosition(to, kOnMeshDistance, onMesh))
        return what + " at " + where(to) + " stands off the walkable mesh";
    if (nav.pathLength(from, to) < 0)
        return what + " at " + where(to) + " cannot be reached from the player '" + player + "'";
    return {};
}

// A toilet stands in the way of walking itself; a snake dives in from 1.5 m away, so a walkable
// spot a little nearer than that, joined to the player, is what it needs.
std::string toiletProblem(const Vec3& from, const AnchorPoint& a, const std::string& player) {
    constexpr float kNear = 1.2f;
    auto& nav = engine::NavWorld::get();
    Vec3 spot;
    const std::string what = "toilet '" + a.name + "' at " + where(a.place.at);
    if (!nav.samplePosition(a.place.at, kNear, spot))
        return what + " has no walkable spot within 1.2 m: no snake can dive in";
    if (nav.pathLength(from, spot) < 0) return what + " cannot be reached from the player '" + player + "'";
    return {};
}

std::string reachability(const LevelSource& level, const Loaded& l) {
    auto& nav = engine::NavWorld::get();
    // The first build's reason, as the game refuses the level at load for it.
    if (auto* builder = engine::SceneManager::get().findObjectOfType<LocalNavMeshBuilder>();
        builder && !builder->BuildProblem().empty())
        return "the walkable mesh cannot be built: " + builder->BuildProblem();
    if (!nav.hasMesh()) return "the walkable mesh could not be built";
    const Vec3 from = l.preset->transform().position();
    Vec3 onMesh;
    if (!nav.samplePosition(from, kOnMeshDistance, onMesh))
        return "the player '" + level.player + "' at " + where(from) + " stands off the walkable mesh";
    for (BaseControl* c : l.characters) {
        if (c == l.preset) continue;
        const std::string what = "character '" + c->gameObject().name() + "'";
        if (std::string why = reachProblem(from, c->transform().position(), what, level.player); !why.empty())
            return why;
    }
    for (engine::GameObject* s : l.smallSnakes) {
        const std::string what = "small snake '" + s->name() + "'";
        if (std::string why = reachProblem(from, s->transform().position(), what, level.player); !why.empty())
            return why;
    }
    for (engine::NavMeshModifierVolume* v : FurnitureTag::collList()) {
        // The hiding spot the snake brains run to is the volume's node.
        const engine::Transform* piece = v->transform().parent();
        const std::string name = piece ? piece->gameObject().name() : v->gameObject().name();
        const std::string what = "the hiding volume of '" + name + "'";
        if (std::string why = reachProblem(from, v->transform().position(), what, level.player); !why.empty())
            return why;
    }
    // A coin the player cannot reach is a coin nobody can pick up.
    for (size_t i = 0; i < level.coins.size(); ++i) {
        const Vec3& at = level.coins[i];
        if (std::abs(at.y) > kFloorPointHeight) continue;
        const std::string what = "coin 'Coin" + std::to_string(i) + "'";
        if (std::string why = reachProblem(from, at, what, level.player); !why.empty()) return why;
    }
    // The points kept for later pieces that stand on the floor (a guard's patrol, a toilet...)
    // must be reachable too, or the piece added there later would be cut off.
    for (const AnchorGroup& g : level.anchors)
        for (const AnchorPoint& a : g.points) {
            if (std::abs(a.place.at.y) > kFloorPointHeight) continue;
            if (g.kind == "toilets" && !a.templatePath.empty()) {
                if (std::string why = toiletProblem(from, a, level.player); !why.empty()) return why;
                continue;
            }
            const std::string what = "anchor '" + a.name + "'";
            if (std::string why = reachProblem(from, a.place.at, what, level.player); !why.empty()) return why;
        }
    return {};
}

// A guard that watches walks a route of two points or more, each on the walkable mesh (a point
// beside it would never count as reached, and the guard would stop there for good); a guard
// that walks stands on the mesh, joined to the player.
std::string guardProblem(const LevelSource& level, const Loaded& l) {
    const AnchorGroup* route = nullptr;
    for (const AnchorGroup& g : level.anchors)
        if (g.kind == "guardPatrol") route = &g;
    auto& nav = engine::NavWorld::get();
    for (ParentControl* g : l.guards) {
        const std::string what = "guard '" + g->gameObject().name() + "'";
        const bool watches = g->gameObject().getComponentInChildren<FieldOfView>(true) != nullptr;
        if (watches && (!route || route->points.size() < 2))
            return what + " watches but has no patrol path (anchors.guardPatrol needs two points or more)";
        if (!g->gameObject().getComponent<engine::NavMeshAgent>()) continue;
        if (std::string why =
                reachProblem(l.preset->transform().position(), g->transform().position(), what, level.player);
            !why.empty())
            return why;
        if (!route) continue;
        for (const AnchorPoint& p : route->points)
            if (!nav.isWalkable(p.place.at))
                return "patrol point '" + p.name + "' at " + where(p.place.at) +
                       " lies off the walkable mesh (it keeps 0.3 from walls and furniture): the guard would never "
                       "reach it";
    }
    return {};
}

// A pick-up point has something to spawn, whichever side the player plays, and what it spawns
// resolves.
std::string pickupProblem() {
    std::vector<CreateBuffPoint*> points;
    for (const auto& o : engine::SceneManager::get().activeScene().objects())
        if (auto* p = o->getComponent<CreateBuffPoint>(); p && o->activeInHierarchy()) points.push_back(p);
    for (CreateBuffPoint* p : points) {
        const std::string what = "pick-up point '" + p->gameObject().name() + "'";
        std::vector<const engine::TemplateRef*> lists[2];
        if (p->isUseNewBuild) {
            p->Candidates(lists[0]);
            if (lists[0].empty()) return what + " has no pick-up to spawn (no ShowBuffList entry that can show)";
        } else {
            for (const auto* list : {&p->childBuffList, &p->snackBuffList}) {
                auto& out = lists[list == &p->childBuffList ? 0 : 1];
                for (const engine::TemplateRef& t : *list)
                    if (!t.empty()) out.push_back(&t);
            }
            if (lists[0].empty() || lists[1].empty())
                return what + " has no pick-up to spawn for the " + (lists[0].empty() ? "child" : "snake") + " side";
        }
        for (const auto& list : lists)
            for (const engine::TemplateRef* t : list)
                if (std::string why = templateProblem(t->path); !why.empty()) return what + ": " + why;
    }
    return {};
}

std::string sideProblem(const Loaded& l) {
    // The side choice picks among the active characters of the preset's group (and below).
    const engine::Transform* group = l.preset->transform().parent();
    std::vector<ChildControl*> children;
    std::vector<SnackControl*> snakes;
    group->gameObject().getComponentsInChildren(children, false);
    group->gameObject().getComponentsInChildren(snakes, false);
    const std::string offer =
        "offers the side choice but the preset's group '" + group->gameObject().name() + "' holds no ";
    if (children.empty()) return offer + "child";
    if (snakes.empty()) return offer + "snake";
    return {};
}

std::string checkLoaded(const LevelSource& level, const std::string& loadProblem, const CheckOptions& options) {
    const Loaded l = survey(level);
    // Without the whole game the source says whether the level ends on a podium.
    const bool podium = options.game ? options.game->Podium() : level.podium.has_value();
    // Before the load's own report, which would only say that the binder's reference is no character.
    if (level.room && !l.preset)
        return "the player '" + level.player + "' is no character (its template has no character script)";
    if (!loadProblem.empty()) return loadProblem;
    if (level.room) {
        if (std::string why = reachability(level, l); !why.empty()) return why;
        if (std::string why = guardProblem(level, l); !why.empty()) return why;
        if (std::string why = pickupProblem(); !why.empty()) return why;
        const bool choice = level.rules && level.rules->sideChoice && !podium;
        if (choice && !level.playerKeepsModel)
            if (std::string why = sideProblem(l); !why.empty()) return why;
        if (options.game)
            if (std::string why = options.game->Check(level, l.preset); !why.empty()) return why;
    } else if (!l.characters.empty()) {
        return "the showroom holds a character ('" + l.characters.front()->gameObject().name() + "')";
    }
    const int n = static_cast<int>(l.characters.size());
    if (n <= kMostCharactersWithRow && options.snakeRowIcons < n - 1)
        return "the snake row has " + std::to_string(options.snakeRowIcons) + " icon(s) but the level's " +
               std::to_string(n) + " characters need " + std::to_string(n - 1);
    return {};
}

// The game's state around one check: fresh before, fresh after. The baker's own game is the
// engine's components with the characters' and the match's, and a run of its own.
class HeadlessGame {
public:
    explicit HeadlessGame(GameChecks* game) {
        ResetGameState();
        if (game) {
            game->SetUp(m_run);
        } else {
            auto& registry = engine::ComponentRegistry::get();
            engine::registerUiComponents(registry);
            engine::registerEngineComponents(registry);
            RegisterMatchComponents(registry);
            MatchPorts::get().run = &m_run;
            WireMatchMaker();
        }
        engine::NavWorld::get().setSynchronous(true);
    }
    ~HeadlessGame() { ResetGameState(); }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

private:
    // A run of its own while the level loads (the level number is the store's default).
    RunContext m_run;
};

}  // namespace

std::string checkLevel(const LevelSource& level, const Json& scene, const CheckOptions& options, std::string* navBake) {
    HeadlessGame game(options.game);
    if (std::string why = namesProblem(level, options.game != nullptr); !why.empty()) return why;
    if (std::string why = engine::checkSceneFile(scene); !why.empty())
        return "the baked scene fails the scene check: " + why;
    const std::string loadProblem = load(level, scene, options.game != nullptr);
    // The mesh as the level's load built it, before any check moves a thing.
    if (navBake) *navBake = engine::NavWorld::get().bakeMesh();
    return checkLoaded(level, loadProblem, options);
}

int guideHints(std::string& why, const std::string& panelPath) {
    auto doc = engine::Resources::loadJson(panelPath, why);
    if (!doc) return -1;
    if (std::string bad = engine::checkSceneFile(*doc); !bad.empty()) {
        why = "panel '" + panelPath + "': " + bad;
        return -1;
    }
    for (const Json& o : (*doc)["objects"])
        for (const Json& c : o.value("components", Json::array()))
            if (c.value("type", "") == "ComponentAutoBindTool")
                return static_cast<int>(c["fields"].value("m_BindComs", Json::array()).size());
    why = "panel '" + panelPath + "' has no binding list";
    return -1;
}

int snakeRowIcons(std::string& why, const std::string& panelPath) {
    auto doc = engine::Resources::loadJson(panelPath, why);
    if (!doc) return -1;
    if (std::string bad = engine::checkSceneFile(*doc); !bad.empty()) {
        why = "panel '" + panelPath + "': " + bad;
        return -1;
    }
    const Json* row = nullptr;
    for (const Json& o : (*doc)["objects"])
        if (o.value("name", "") == "m_HGroup_PlayerGroup") row = &o;
    if (!row) {
        why = "panel '" + panelPath + "' has no m_HGroup_PlayerGroup";
        return -1;
    }
    const std::int64_t rowId = (*row)["id"].get<std::int64_t>();
    int icons = 0;
    for (const Json& o : (*doc)["objects"])
        if (o.value("parent", std::int64_t{0}) == rowId) ++icons;
    return icons;
}

}  // namespace levelbake
