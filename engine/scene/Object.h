#pragma once
// Handles to scene objects and components. A handle is an index and a generation into the
// object registry; it resolves to nothing once its object is gone, which is how delayed calls,
// routines and listeners owned by a destroyed object are dropped without bookkeeping.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 = no object
    bool valid() const { return generation != 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

/// Base of everything a handle can name (scene objects and components). Registers itself at
/// construction and unregisters at destruction. Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return m_id; }

private:
    ObjectId m_id;
};

/// The engine's one table of live objects (a registry: it lives for the whole process).
class ObjectRegistry {
public:
    static Object* resolve(ObjectId id);
    static ObjectId add(Object* object);
    static void remove(ObjectId id);
    static size_t liveCount();
};

/// A typed handle. `get()` is null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object)
        : m_id(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}  // NOLINT: implicit on purpose

    T* get() const { return static_cast<T*>(ObjectRegistry::resolve(m_id)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return m_id; }
    void reset() { m_id = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    ObjectId m_id;
};

}  // namespace engine
