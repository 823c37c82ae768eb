/*
 * Keeps the untyped half of the bus: a table from event name to a type-erased callback list and
 * its type_index. The header's templates look an entry up here, compare its type and cast the list
 * back. They store a new list instead of changing one in place, so a broadcast under way keeps
 * walking its own. The table belongs to the run: RunState makes it on first use and destroys it
 * when the next run begins.
 */
#include "core/Messenger.h"

#include <cxxabi.h>

#include <cstdlib>

#include "core/RunState.h"
#include "engine/resources/Json.h"

namespace {

engine::Json ToJson(const LogValue& v) {
    using K = LogValue::Kind;
    switch (v.kind) {
        case K::Null: return engine::Json(nullptr);
        case K::Bool: return engine::Json(v.flag);
        case K::Int: return engine::Json(v.whole);
        case K::Uint: return engine::Json(v.natural);
        case K::Float: return engine::Json(v.number);
        case K::Text: return engine::Json(v.text);
        case K::Floats: {
            engine::Json a = engine::Json::array();
            for (uint8_t i = 0; i < v.count; ++i) a.push_back(v.floats[i]);
            return a;
        }
    }
    return engine::Json(nullptr);
}

// __cxa_demangle allocates its result with malloc, hence std::free. If it fails, the raw type name
// is returned.
std::string Readable(std::type_index t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

}  // namespace

Messenger::Table* Messenger::table() {
    // The run's table. Scripts that outlive it at exit (persistent objects torn down by static
    // destructors) may still remove their listeners; those calls then find nothing.
    if (RunState::TornDown()) return nullptr;
    return &RunState::get<Table>();
}

// The pointer leads into the map: it stays good while other names come and go, but not after this
// name is erased or the table is cleared.
Messenger::Entry* Messenger::Find(std::string_view eventType) {
    auto* t = table();
    if (t == nullptr) return nullptr;
    auto it = t->find(eventType);
    return it == t->end() ? nullptr : &it->second;
}

void Messenger::Store(std::string_view eventType, std::type_index type, std::shared_ptr<const void> list) {
    auto* t = table();
    if (t == nullptr) return;
    t->insert_or_assign(std::string(eventType), Entry{type, std::move(list)});
}

void Messenger::Erase(std::string_view eventType) {
    auto* t = table();
    if (t == nullptr) return;
    auto it = t->find(eventType);
    if (it != t->end()) t->erase(it);
}

void Messenger::ClearAllDelegate() {
    if (auto* t = table()) t->clear();
}

void Messenger::ThrowMismatch(std::string_view eventType, std::type_index have, std::type_index want) {
    throw TypeMismatchException("listener for event \"" + std::string(eventType) + "\" has type " + Readable(want) +
                                " but the event's listeners have type " + Readable(have));
}

void Messenger::WriteRecord(std::string_view eventType, const LogValue* args, std::size_t count) {
    engine::Json logged = engine::Json::array();
    for (std::size_t i = 0; i < count; ++i) logged.push_back(ToJson(args[i]));
    engine::EventLog::get().write("bus", engine::Json{{"name", std::string(eventType)}, {"args", std::move(logged)}});
}
