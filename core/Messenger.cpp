#include "core/Messenger.h"

#include <cxxabi.h>

#include <cstdlib>

#include "core/RunState.h"

namespace {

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

void Messenger::WriteRecord(std::string_view eventType, engine::Json args) {
    engine::EventLog::get().write("bus", engine::Json{{"name", std::string(eventType)}, {"args", std::move(args)}});
}
