#pragma once
// Owns the active scene and the persistent scene, drives the component lifecycle and loads
// scenes by name. One per process (an engine registry); main thread only.
//
// Scene loads are queued and happen at the end of the frame, after destroyed objects are
// removed: every object not marked persistent is destroyed, then the new scene is built.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/JsonFwd.h"
#include "engine/scene/Scene.h"
#include "engine/time/AsyncOp.h"

namespace engine {

class SceneManager {
public:
    static SceneManager& get();

    /// Where scene files come from by name (the content bundles). Returns the scene JSON, or
    /// nothing with a reason in `why`.
    using SceneSource = std::function<std::optional<Json>(std::string_view name, std::string& why)>;
    void setSceneSource(SceneSource source) { m_source = std::move(source); }

    Scene& activeScene();
    Scene& persistentScene() { return *m_persistent; }

    /// Creates an empty scene as the active one at once (the launch scene, tests).
    Scene& createActiveScene(std::string name);
    /// Builds a scene from its JSON as the active scene at once; the old one is destroyed first.
    /// Returns "" or the reason it failed (then nothing changed).
    std::string loadSceneNow(std::string_view name, const Json& doc);
    /// Queues a load by name from the scene source, done at the end of this frame.
    AsyncOp loadScene(std::string_view name);
    /// Queues a load of `name` whose document `from` gives (a caller that has found the scene
    /// already), done at the end of this frame like a load by name.
    AsyncOp loadScene(std::string_view name, SceneSource from);

    /// A new, active, empty object in the active scene.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    /// Instantiates a template (scene-file JSON) under `parent`; returns its root, or null with
    /// a log line naming `what` and the problem.
    GameObject* instantiate(const Json& templ, Transform* parent, std::string_view what);
    /// Instantiates the built-in template at `path` (see Resources).
    GameObject* instantiate(std::string_view templatePath, Transform* parent = nullptr);
    /// Moves the object's root into the persistent scene.
    void markPersistent(GameObject* object);

    template <class T>
    T* findObjectOfType() {
        if (auto* t = activeScene().findObjectOfType<T>()) return t;
        return m_persistent->findObjectOfType<T>();
    }
    GameObject* findByName(std::string_view name);

    // --- frame phases (called by the application's frame loop) ---
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    /// Removes destroyed objects, then performs a queued scene load.
    void flushDestroyed();
    bool hasPendingLoad() const { return m_pendingLoad.has_value(); }

    /// Destroys everything (tests, shutdown).
    void reset();

    // --- used by GameObject and Component ---
    void registerComponent(Component& c);
    void activate(Component& c);
    void deactivate(Component& c);
    void queueDestroy(GameObject& o);
    void queueDestroy(Component& c);
    /// Calls one lifecycle step, catching and logging what it throws.
    void invoke(Component& c, void (Component::*step)(), const char* phase);
    Scene* sceneOf(const GameObject& o) const;
    /// Sets the hierarchy flag without lifecycle calls (building a scene wakes afterwards).
    static void setActiveFlag(GameObject& o, bool active);

private:
    friend struct SceneBuilder;
    struct PhaseList {
        std::vector<Component*> list;
        size_t holes = 0;
    };

    SceneManager();
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void compact(PhaseList& phase, size_t Component::*index);
    void performLoad();

    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    SceneSource m_source;

    /// The components whose type has an update, and those with a late update, in creation order;
    /// null where destroyed.
    PhaseList m_updates, m_lateUpdates;
    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_startBatch;
    std::vector<Ref<GameObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;

    struct PendingLoad {
        std::string name;
        AsyncOp op;
        SceneSource from;  ///< empty: the scene source
    };
    std::optional<PendingLoad> m_pendingLoad;
};

}  // namespace engine
