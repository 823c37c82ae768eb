#pragma once
// Base of every component script that exists once per scene or per run. `T::Instance()` finds
// the active T in the loaded scenes, or creates a persistent object "(singleton) T" holding one.
// A T found in a scene lives as long as its scene; the next scene's own T is found afresh.
// Instance() takes a per-type lock; everything else is main-thread only. `Base` is the component
// class the single instance derives from (a match controller is also the characters' match).
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

template <class T, class Base = engine::Component>
class Singleton : public Base {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        T* found = _instance.get();
        if (!found || found->gameObject().isDestroying()) {
            found = engine::SceneManager::get().findObjectOfType<T>();
            if (!found) {
                auto& scenes = engine::SceneManager::get();
                engine::GameObject* o = scenes.createObject("(singleton) " + TypeName());
                found = o->addComponent<T>();
                scenes.markPersistent(o);
            }
            _instance = engine::Ref<T>(found);
        }
        return found;
    }
    /// The instance if there is one in the loaded scenes; never creates one.
    static T* Existing() {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        T* found = _instance.get();
        if (!found || found->gameObject().isDestroying()) {
            found = engine::SceneManager::get().findObjectOfType<T>();
            _instance = engine::Ref<T>(found);
        }
        return found;
    }
    static bool IsDestroy() { return applicationIsQuitting; }

    ~Singleton() override { applicationIsQuitting = true; }

protected:
    /// The name used for a created instance's object; types override with their own name.
    static std::string TypeName() { return T::kSingletonName; }

private:
    static inline engine::Ref<T> _instance;
    // Recursive: creating an instance wakes it, and its wake-up may ask for the instance again.
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};
