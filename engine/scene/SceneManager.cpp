/*
 * Turns checked JSON into trees of objects and takes their components through awake, onEnable,
 * start, the updates, onDisable and onDestroy. A build creates objects with their building flag
 * set, wires parents and fields, settles who is active and only then wakes components. Waking puts
 * a component in the start queue; runStarts must run before the update loops will call it.
 * Destruction and scene loads requested during a frame are queued and carried out by
 * flushDestroyed, so that the loops over components are not disturbed. Update lists hold raw
 * pointers, kept valid by emptying a component's slot when it is destroyed.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneFileCheck.h"

namespace engine {
namespace {
// The file being built is at depth 0 and its templates nest up to eight levels below it; a ninth
// level is refused, which ends a template that includes itself.
constexpr int kMaxTemplateDepth = 8;

// State of one buildAndActivate call, shared with the templates nested in it, so that created
// holds the objects of every level.
struct BuildContext {
    Scene& scene;
    std::string what;
    std::vector<GameObject*> created;
    // These do not stop a build: they are logged as warnings once it is complete.
    std::vector<std::string> problems;
    /// The first template that could not be read: a build with one is refused whole, since
    /// what it leaves out (a level's player, a panel) is what the file was there for.
    std::string missingTemplate;
    int depth = 0;
};

// Leaves out untouched when it returns false, so a template's own value stays in place. The
// comparison is written as a negated <= so that NaN is refused too.
bool readVec3(const Json& entry, const char* key, Vec3& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_array() || it->size() != 3) return false;
    for (auto& v : *it)
        if (!v.is_number() || !(std::fabs(v.get<double>()) <= kMaxSceneNumber)) return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}
}  // namespace

SceneManager& SceneManager::get() {
    static SceneManager manager;
    return manager;
}

SceneManager::SceneManager()
    : m_active(std::make_unique<Scene>("")), m_persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    // The handle table is made first so that it is torn down last, after every scene object
    // that the scenes still hold at process exit.
    (void)ObjectRegistry::liveCount();
}

Scene& SceneManager::activeScene() { return *m_active; }

Scene* SceneManager::sceneOf(const GameObject& o) const { return o.m_scene; }

void SceneManager::setActiveFlag(GameObject& o, bool active) { o.m_activeInHierarchy = active; }

// Roots are gathered first because destroyNow takes objects out of the list being walked. The old
// scene stays active while its objects get their onDisable and onDestroy.
Scene& SceneManager::createActiveScene(std::string name) {
    std::vector<GameObject*> roots;
    for (auto& o : m_active->m_objects)
        if (!o->transform().parent()) roots.push_back(o.get());
    for (GameObject* r : roots) destroyNow(*r);
    m_active = std::make_unique<Scene>(std::move(name));
    return *m_active;
}

// --- lifecycle -------------------------------------------------------------------------

void SceneManager::invoke(Component& c, void (Component::*step)(), const char* phase) {
    // An exception ends only this one call: the loops that call invoke go on with the next
    // component.
    try {
        (c.*step)();
    } catch (const std::exception& e) {
        log::error("object '" + c.gameObject().name() + "' component " + std::string(c.typeName()) + " threw in " +
                   phase + ": " + e.what());
    } catch (...) {
        log::error("object '" + c.gameObject().name() + "' component " + std::string(c.typeName()) + " threw in " +
                   phase);
    }
}

// Each component remembers its slot in a list, so destruction can empty it without a search.
void SceneManager::registerComponent(Component& c) {
    if (c.m_calls & calls::kUpdate) {
        c.m_updateIndex = m_updates.list.size();
        m_updates.list.push_back(&c);
    }
    if (c.m_calls & calls::kLateUpdate) {
        c.m_lateIndex = m_lateUpdates.list.size();
        m_lateUpdates.list.push_back(&c);
    }
}

// Awake runs once per component, even a disabled one; onEnable runs on each change to live. The
// hierarchy flag is not tested before awake, so callers pass only components of active objects.
void SceneManager::activate(Component& c) {
    if (c.m_destroying) return;
    if (!c.m_awoken) {
        // Set before the call, so that an awake which leads back here does not run a second time.
        c.m_awoken = true;
        invoke(c, &Component::awake, "awake");
        // awake may have disabled or deactivated; only go on if still wanted.
        if (!c.m_object->activeInHierarchy()) return;
    }
    if (c.m_enabled && !c.m_live) {
        c.m_live = true;
        invoke(c, &Component::onEnable, "onEnable");
        // A component switched off and on again before its start is still queued once.
        if (!c.m_started && !c.m_startQueued) {
            c.m_startQueued = true;
            m_startQueue.push_back(&c);
        }
    }
}

void SceneManager::deactivate(Component& c) {
    if (!c.m_live) return;
    // Cleared before the call, so an onDisable that leads back here finds nothing left to do.
    c.m_live = false;
    invoke(c, &Component::onDisable, "onDisable");
}

void SceneManager::runStarts() {
    // A component woken by one of these starts lands in the emptied queue and has its start in the
    // next runStarts.
    m_startBatch.swap(m_startQueue);
    for (Component* c : m_startBatch) {
        // A component that is inactive now leaves the queue unstarted. With the mark cleared, its
        // next onEnable queues it again.
        c->m_startQueued = false;
        if (c->m_started || !c->isActiveAndEnabled()) continue;
        c->m_started = true;
        invoke(*c, &Component::start, "start");
    }
    m_startBatch.clear();
}

void SceneManager::runUpdates() {
    // Components added during the loop wait for the next frame (after their start).
    const size_t n = m_updates.list.size();
    // Goes by index because an update may add components and make the list reallocate. Components
    // destroyed on the way leave null, and slots are not moved until flushDestroyed.
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_updates.list[i];
        if (c && c->m_started && c->isActiveAndEnabled()) invoke(*c, &Component::update, "update");
    }
}

void SceneManager::runLateUpdates() {
    const size_t n = m_lateUpdates.list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_lateUpdates.list[i];
        if (c && c->m_started && c->isActiveAndEnabled()) invoke(*c, &Component::lateUpdate, "lateUpdate");
    }
}

// --- destruction -------------------------------------------------------------------------

void SceneManager::queueDestroy(GameObject& o) { m_destroyObjects.emplace_back(&o); }
void SceneManager::queueDestroy(Component& c) { m_destroyComponents.emplace_back(&c); }

// Closes the gaps left by destroyed components, keeping creation order and rewriting each stored
// slot number through index. It waits until there are more than 64 holes and they fill more than
// half the list: 100 holes in 150 slots are removed, 100 in 200 are left.
void SceneManager::compact(PhaseList& phase, size_t Component::*index) {
    if (phase.holes <= 64 || phase.holes * 2 <= phase.list.size()) return;
    size_t w = 0;
    for (Component* c : phase.list)
        if (c) {
            c->*index = w;
            phase.list[w++] = c;
        }
    phase.list.resize(w);
    phase.holes = 0;
}

// Ends the component's lifecycle and unhooks it from the lists here, but does not free it; the
// caller or the dying object does that. onDisable comes before onDestroy, and a component that
// never awoke gets no onDestroy.
void SceneManager::destroyComponentNow(Component& c) {
    if (c.m_destroying) return;
    deactivate(c);
    c.m_destroying = true;
    if (c.m_calls & calls::kTriggers) --c.m_object->m_triggerListeners;
    if (c.m_awoken) invoke(c, &Component::onDestroy, "onDestroy");
    if (c.m_updateIndex != SIZE_MAX) {
        // Emptied rather than erased: erasing would shift the slot numbers of all later components
        // and upset a running update loop.
        m_updates.list[c.m_updateIndex] = nullptr;
        ++m_updates.holes;
    }
    if (c.m_lateIndex != SIZE_MAX) {
        m_lateUpdates.list[c.m_lateIndex] = nullptr;
        ++m_lateUpdates.holes;
    }
    auto& list = m_startQueue;
    // The queue holds raw pointers, so an entry left here would dangle once the component is
    // freed.
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
}

// Destroys the object and everything below it at once. Neither o nor a pointer into its subtree
// may be used afterwards.
void SceneManager::destroyNow(GameObject& o) {
    if (o.m_destroying) return;
    // Children first, so that a parent's onDestroy still sees a consistent tree above it.
    while (!o.m_transform.children().empty()) {
        // Each child unhooks itself from this transform at the end of its own destroyNow, which is
        // what shortens the list and ends the loop.
        GameObject& child = o.m_transform.children().back()->gameObject();
        destroyNow(child);
    }
    // All components get onDisable before the first onDestroy, while the object still counts as
    // active.
    for (auto& c : o.m_components) deactivate(*c);
    o.m_destroying = true;
    o.m_activeInHierarchy = false;
    for (auto& c : o.m_components) destroyComponentNow(*c);
    o.m_building = true;  // no activation calls while unhooking
    o.m_transform.setParent(nullptr);
    if (Scene* s = o.m_scene) s->release(&o);  // the unique_ptr dies here
}

void SceneManager::flushDestroyed() {
    // onDestroy may destroy more; keep going until nothing is queued (bounded to stop a loop).
    for (int round = 0; round < 16 && (!m_destroyComponents.empty() || !m_destroyObjects.empty()); ++round) {
        // Taken out of the member first, so that what an onDestroy queues goes into a fresh list
        // for the next round. Whatever remains after 16 rounds waits for the next flush.
        auto comps = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            // The handle is null when the component went earlier in this flush, so queueing one
            // twice, or along with its object, does no harm.
            if (!c || c->m_destroying) continue;
            GameObject& owner = c->gameObject();
            destroyComponentNow(*c);
            auto& v = owner.m_components;
            // Erasing the owning pointer frees the component, so c must not be used after this.
            v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
        }
        auto objs = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (auto& ref : objs)
            if (GameObject* o = ref.get()) destroyNow(*o);
    }
    // Slots move only here, after the round's destruction is done, so the update loops can rely on
    // fixed indices.
    compact(m_updates, &Component::m_updateIndex);
    compact(m_lateUpdates, &Component::m_lateIndex);
    // Comes last, so that objects destroyed during the frame are gone before the old scene is torn
    // down.
    if (m_pendingLoad) performLoad();
}

// The persistent scene is emptied but stays the same object. Dropping the queued handles first is
// harmless, since their objects are destroyed below anyway.
void SceneManager::reset() {
    m_pendingLoad.reset();
    m_destroyObjects.clear();
    m_destroyComponents.clear();
    createActiveScene("");
    std::vector<GameObject*> roots;
    for (auto& o : m_persistent->m_objects)
        if (!o->transform().parent()) roots.push_back(o.get());
    for (GameObject* r : roots) destroyNow(*r);
    m_updates.list.clear();
    m_updates.holes = 0;
    m_lateUpdates.list.clear();
    m_lateUpdates.holes = 0;
    m_startQueue.clear();
}

// --- objects -------------------------------------------------------------------------------

GameObject* SceneManager::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* o = owned.get();
    // A child joins its parent's scene, so one created under a persistent object survives loads as
    // well.
    Scene* scene = parent ? parent->gameObject().m_scene : m_active.get();
    scene->adopt(std::move(owned));
    // Keeps setParent from making activation calls; refreshActive then settles the state once,
    // from the parent's.
    o->m_building = true;
    if (parent) o->m_transform.setParent(parent);
    o->m_building = false;
    o->refreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
    return o;
}

// Moves the whole tree, not just the given object: marking a grandchild takes its root and all
// siblings along. Null, or a tree that is persistent already, changes nothing.
void SceneManager::markPersistent(GameObject* object) {
    if (!object) return;
    GameObject& root = object->transform().root()->gameObject();
    if (root.m_scene == m_persistent.get()) return;
    Scene* from = root.m_scene;
    std::vector<GameObject*> subtree{&root};
    // The list grows while it is walked, until it holds every descendant; an index stays valid
    // when it reallocates.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->gameObject());
    for (GameObject* o : subtree) m_persistent->adopt(from->release(o));
}

GameObject* SceneManager::findByName(std::string_view name) {
    // The active scene wins when both have an object of that name.
    if (auto* o = m_active->findByName(name)) return o;
    return m_persistent->findByName(name);
}

// --- building from JSON ----------------------------------------------------------------------

// Builds objects from scene-file JSON. A friend of the scene classes: it creates objects in a
// "building" state and wakes them once the whole file is wired.
struct SceneBuilder {
    static GameObject* buildFile(SceneManager& sm, const Json& doc, Transform* parent, BuildContext& ctx);
    static GameObject* buildEntryFromTemplate(SceneManager& sm, const Json& entry, BuildContext& ctx);
    static void markActiveTree(GameObject& o, bool parentActive, std::vector<GameObject*>& woken);
    static std::string buildAndActivate(SceneManager& sm, Scene& scene, const Json& doc, Transform* parent,
                                        std::string_view what, GameObject** rootOut);
};

// Returns null on failure, and the two kinds of failure differ. Nesting too deep is only a problem
// to log, and the entry becomes a plain object; a template that cannot be read or fails its check
// makes buildAndActivate undo the whole build.
GameObject* SceneBuilder::buildEntryFromTemplate(SceneManager& sm, const Json& entry, BuildContext& ctx) {
    std::string path = entry["template"].get<std::string>();
    if (ctx.depth >= kMaxTemplateDepth) {
        ctx.problems.push_back("template '" + path + "' nests too deep (does it include itself?)");
        return nullptr;
    }
    std::string why;
    auto doc = Resources::loadJson(path, why);
    if (!doc) {
        if (ctx.missingTemplate.empty()) ctx.missingTemplate = "template '" + path + "': " + why;
        return nullptr;
    }
    if (std::string bad = checkSceneFile(*doc); !bad.empty()) {
        if (ctx.missingTemplate.empty()) ctx.missingTemplate = "template '" + path + "': " + bad;
        return nullptr;
    }
    ++ctx.depth;
    // Built without a parent: the calling buildFile places the root according to the entry.
    GameObject* root = buildFile(sm, *doc, nullptr, ctx);
    --ctx.depth;
    return root;
}

// Works in three passes: objects with their components, then parents, then field values. The
// document must have passed checkSceneFile, because ids, types and parents are read here without
// further tests. Returns the first object without a parent in the file; nothing is woken.
GameObject* SceneBuilder::buildFile(SceneManager& sm, const Json& doc, Transform* parent, BuildContext& ctx) {
    const auto& registry = ComponentRegistry::get();
    // Ids count within one file only. A nested template has its own map, so its id 1 does not
    // clash with id 1 of the file that uses it.
    std::unordered_map<int64_t, GameObject*> byId;
    // Points into doc, which has to outlive this call's last pass.
    std::vector<std::pair<Component*, const Json*>> fieldJobs;
    std::vector<std::pair<GameObject*, int64_t>> parentJobs;
    GameObject* firstRoot = nullptr;

    for (const Json& entry : doc["objects"]) {
        int64_t id = entry["id"].get<int64_t>();
        std::string name = entry.value("name", std::string("GameObject"));
        GameObject* o = nullptr;
        if (entry.contains("template")) {
            o = buildEntryFromTemplate(sm, entry, ctx);
            // The instance keeps the template's name unless the entry gives one.
            if (o && entry.contains("name")) o->setName(name);
        }
        if (!o) {
            auto owned = std::make_unique<GameObject>(name);
            o = owned.get();
            // Stays set until the whole build is wired, so that adding components and parents
            // wakes nothing.
            o->m_building = true;
            ctx.scene.adopt(std::move(owned));
            ctx.created.push_back(o);
        }
        byId[id] = o;
        Vec3 v;
        if (readVec3(entry, "position", v)) o->transform().setLocalPosition(v);
        if (readVec3(entry, "rotation", v)) o->transform().setLocalEulerAngles(v);
        if (readVec3(entry, "scale", v)) o->transform().setLocalScale(v);
        // Written directly, without lifecycle calls; markActiveTree reads it later.
        if (auto it = entry.find("active"); it != entry.end() && it->is_boolean()) o->m_activeSelf = it->get<bool>();
        if (auto it = entry.find("layer"); it != entry.end()) {
            // Clamped as 64 bits before narrowing. A layer of 4294967296 would become 0 in a
            // 32-bit int and pass for valid; clamped it becomes kCount and is reported as unknown.
            int layer = it->is_number_integer()
                            ? static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), -1, Layers::kCount))
                        : it->is_string() ? Layers::nameToLayer(it->get<std::string>())
                                          : -1;
            if (layer < 0 || layer >= Layers::kCount)
                ctx.problems.push_back("object '" + name + "': unknown layer " + it->dump());
            else
                o->setLayer(layer);
        }

        if (auto comps = entry.find("components"); comps != entry.end()) {
            for (const Json& ce : *comps) {
                std::string type = ce["type"].get<std::string>();
                Component* c = nullptr;
                // A component of this type that is already there, usually from the template, is
                // reused, so the entry overrides its settings instead of adding a second one.
                for (auto& existing : o->m_components)
                    if (existing->typeName() == type) c = existing.get();
                if (!c) {
                    auto made = registry.create(type);
                    if (!made) {
                        ctx.problems.push_back("object '" + name + "': unknown component type " + type);
                        continue;
                    }
                    c = o->addComponent(std::move(made));
                }
                if (auto en = ce.find("enabled"); en != ce.end() && en->is_boolean()) c->m_enabled = en->get<bool>();
                // Fields wait until all objects exist, since a ref may name one further down the
                // file. A template's own fields were applied inside its nested build, so the
                // entry's values come later and win.
                if (auto f = ce.find("fields"); f != ce.end()) fieldJobs.emplace_back(c, &*f);
            }
        }
        int64_t p = entry.value("parent", int64_t{0});
        if (p != 0)
            parentJobs.emplace_back(o, p);
        else if (!firstRoot)
            firstRoot = o;
        // Every root of the file goes under the given parent, though only the first is returned.
        if (p == 0 && parent) o->transform().setParent(parent);
    }
    // Done after the loop because a parent may be listed after its child: object 1 can have parent
    // 5.
    for (auto& [o, p] : parentJobs) o->transform().setParent(&byId.at(p)->transform());

    FieldContext fctx;
    fctx.resolveRef = [&byId](int64_t id) -> GameObject* {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    };
    for (auto& [c, fields] : fieldJobs) {
        std::vector<std::string> problems;
        registry.applyFields(*c, *fields, fctx, problems);
        for (auto& pr : problems) ctx.problems.push_back("object '" + c->gameObject().name() + "': " + pr);
    }
    return firstRoot;
}

// Sets the flags for a whole tree and collects the objects that turn active, parents before
// children. With an active root, an inactive child and an active grandchild, the flags become
// true, false, false and only the root is collected.
void SceneBuilder::markActiveTree(GameObject& o, bool parentActive, std::vector<GameObject*>& woken) {
    bool now = parentActive && o.activeSelf() && !o.isDestroying();
    if (now && !o.activeInHierarchy()) woken.push_back(&o);
    SceneManager::setActiveFlag(o, now);
    for (Transform* c : o.transform().children()) markActiveTree(c->gameObject(), now, woken);
}

// Returns an empty string on success, else the reason, in which case nothing built here remains.
std::string SceneBuilder::buildAndActivate(SceneManager& sm, Scene& scene, const Json& doc, Transform* parent,
                                           std::string_view what, GameObject** rootOut) {
    if (std::string bad = checkSceneFile(doc); !bad.empty()) return bad;
    BuildContext ctx{scene, std::string(what), {}, {}, {}, 0};
    GameObject* root = buildFile(sm, doc, parent, ctx);
    if (!ctx.missingTemplate.empty()) {
        // Nothing of it wakes: what was built goes again, each root of it with its children.
        std::vector<GameObject*> roots;
        for (GameObject* o : ctx.created) {
            Transform* p = o->transform().parent();
            // Only the tops are listed, because destroyNow takes the children along; a listed
            // child would already be freed when its turn came. A top may still have a parent: the
            // one given by the caller.
            if (!p || std::find(ctx.created.begin(), ctx.created.end(), &p->gameObject()) == ctx.created.end())
                roots.push_back(o);
        }
        for (GameObject* r : roots) sm.destroyNow(*r);
        return ctx.missingTemplate;
    }
    for (auto& p : ctx.problems) log::warning(std::string(what) + ": " + p);
    // Everything exists and is wired. First settle who is active, then wake them: an awake that
    // looks for another object of the same build (a singleton, a panel root) finds it active.
    for (GameObject* o : ctx.created) o->m_building = false;
    std::vector<GameObject*> woken;
    for (GameObject* o : ctx.created) {
        Transform* p = o->transform().parent();
        bool topOfBuild =
            !p || std::find(ctx.created.begin(), ctx.created.end(), &p->gameObject()) == ctx.created.end();
        // The caller's parent counts too: a template placed under an inactive object stays asleep.
        if (topOfBuild) markActiveTree(*o, p ? p->gameObject().activeInHierarchy() : true, woken);
    }
    for (GameObject* o : woken) {
        // Activity is tested before each component because an awake may deactivate its own object,
        // and the size is read again because it may add components.
        for (size_t i = 0; i < o->components().size() && o->activeInHierarchy(); ++i) sm.activate(*o->components()[i]);
    }
    if (rootOut) *rootOut = root;
    return {};
}

GameObject* SceneManager::instantiate(const Json& templ, Transform* parent, std::string_view what) {
    // The instance lives in its parent's scene, and so is persistent if the parent is.
    Scene& scene = parent ? *parent->gameObject().m_scene : *m_active;
    GameObject* root = nullptr;
    std::string bad = SceneBuilder::buildAndActivate(*this, scene, templ, parent, what, &root);
    if (!bad.empty()) {
        log::error(std::string(what) + ": " + bad);
        return nullptr;
    }
    return root;
}

GameObject* SceneManager::instantiate(std::string_view templatePath, Transform* parent) {
    std::string why;
    auto doc = Resources::loadJson(templatePath, why);
    if (!doc) {
        log::error(why);
        return nullptr;
    }
    return instantiate(*doc, parent, templatePath);
}

// --- scene loads -----------------------------------------------------------------------------

std::string SceneManager::loadSceneNow(std::string_view name, const Json& doc) {
    // Checked before the old scene is destroyed, so that an invalid file leaves it running.
    if (std::string bad = checkSceneFile(doc); !bad.empty()) return "scene " + std::string(name) + ": " + bad;
    createActiveScene(std::string(name));
    auto& events = EventLog::get();
    if (events.enabled()) events.write("scene", Json{{"name", std::string(name)}});
    std::string bad =
        SceneBuilder::buildAndActivate(*this, *m_active, doc, nullptr, "scene " + std::string(name), nullptr);
    return bad.empty() ? bad : "scene " + std::string(name) + ": " + bad;
}

// An empty source makes performLoad use the one given to setSceneSource.
AsyncOp SceneManager::loadScene(std::string_view name) { return loadScene(name, {}); }

AsyncOp SceneManager::loadScene(std::string_view name, SceneSource from) {
    if (m_pendingLoad) {
        // A second request in the same frame replaces nothing; it shares the first one's outcome.
        return m_pendingLoad->op;
    }
    m_pendingLoad = PendingLoad{std::string(name), AsyncOp{}, std::move(from)};
    return m_pendingLoad->op;
}

void SceneManager::performLoad() {
    // Moved out and cleared before anything is built, so that a loadScene called from an awake of
    // the new scene queues a load of its own for the next flush.
    PendingLoad load = std::move(*m_pendingLoad);
    m_pendingLoad.reset();
    std::string why;
    const SceneSource& source = load.from ? load.from : m_source;
    std::optional<Json> doc = source ? source(load.name, why) : std::nullopt;
    if (!doc) {
        // The current scene has not been touched yet and simply goes on.
        load.op.fail(why.empty() ? "scene " + load.name + " is in no loaded bundle" : why);
        return;
    }
    std::string bad = loadSceneNow(load.name, *doc);
    if (bad.empty())
        load.op.succeed();
    else
        load.op.fail(bad);
}

}  // namespace engine
