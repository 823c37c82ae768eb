/*
 * Gives each live Object a slot in one table and turns handles back into pointers. The constructor
 * takes a slot through add and the destructor gives it up through remove; resolve yields the
 * pointer only while slot and handle carry the same generation.
 */
#include "engine/scene/Object.h"

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    // Starts at 1 because a handle with generation 0 counts as invalid.
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() : m_id(ObjectRegistry::add(this)) {}
Object::~Object() { ObjectRegistry::remove(m_id); }

Object* ObjectRegistry::resolve(ObjectId id) {
    auto& t = table();
    if (!id.valid() || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

ObjectId ObjectRegistry::add(Object* object) {
    auto& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void ObjectRegistry::remove(ObjectId id) {
    auto& t = table();
    if (!id.valid() || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // Generation 0 means "no object", so skip it when the counter wraps.
    if (++s.generation == 0) s.generation = 1;
    // The generation has already moved on, so the index can be reused: after handle {4, 1} is
    // removed, the next object in slot 4 gets {4, 2} and the old handle resolves to null.
    t.free.push_back(id.index);
    --t.live;
}

size_t ObjectRegistry::liveCount() { return table().live; }

}  // namespace engine
