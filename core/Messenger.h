#pragma once
// The game's event bus: listeners under an event name, broadcasts with 0 to 3 typed arguments.
// The characters report eating, hiding and lifting without knowing who listens (the match,
// the HUD, the tutorials). Main thread only.
//
//   Messenger::AddListener(ConstDefine::Listener::EatSnake, this, &GameManager::EatSnackListener);
//   Messenger::Broadcast<BaseControl*, BaseControl*>(ConstDefine::Listener::EatSnake, this, other);
//
// A broadcast names its argument types explicitly, so that a `Child*` never slips past the
// `BaseControl*` listeners unheard. The first listener under a name fixes its signature until
// the last one is removed. Every broadcast is written to the event log when the log is on.
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/Callback.h"
#include "core/LogArg.h"
#include "engine/log/EventLog.h"

class Messenger {
public:
    /// Declared with the bus for callers that report misuse; the bus itself raises neither.
    class BroadcastException : public std::runtime_error {
    public:
        explicit BroadcastException(const std::string& msg) : std::runtime_error(msg) {}
    };
    class ListenerException : public std::runtime_error {
    public:
        explicit ListenerException(const std::string& msg) : std::runtime_error(msg) {}
    };
    /// A listener whose argument types differ from those of the name's listeners.
    class TypeMismatchException : public std::logic_error {
    public:
        explicit TypeMismatchException(const std::string& msg) : std::logic_error(msg) {}
    };

    /// Appends; the same listener added twice is called twice. Throws TypeMismatchException
    /// when the name's listeners take other arguments (those listeners stay).
    template <class... Args>
    static void AddListener(std::string_view eventType, Callback<Args...> handler) {
        using List = std::vector<Callback<Args...>>;
        Entry* e = Find(eventType);
        if (e == nullptr) {
            Store(eventType, typeid(List), std::make_shared<const List>(1, std::move(handler)));
            return;
        }
        if (e->type != typeid(List)) ThrowMismatch(eventType, e->type, typeid(List));
        auto next = std::make_shared<List>(*std::static_pointer_cast<const List>(e->list));
        next->push_back(std::move(handler));
        e->list = std::move(next);
    }

    /// Removes the last listener equal to `handler` (same method, same object); a name left
    /// without listeners is deleted. Nothing for an unknown name or an absent listener.
    template <class... Args>
    static void RemoveListener(std::string_view eventType, const Callback<Args...>& handler) {
        using List = std::vector<Callback<Args...>>;
        Entry* e = Find(eventType);
        if (e == nullptr) return;
        if (e->type != typeid(List)) ThrowMismatch(eventType, e->type, typeid(List));
        const auto& list = *std::static_pointer_cast<const List>(e->list);
        std::size_t i = list.size();
        while (i > 0 && !(list[i - 1] == handler)) --i;
        if (i == 0) return;
        if (list.size() == 1) {
            Erase(eventType);
            return;
        }
        auto next = std::make_shared<List>();
        next->reserve(list.size() - 1);
        for (std::size_t k = 0; k < list.size(); ++k)
            if (k != i - 1) next->push_back(list[k]);
        e->list = std::move(next);
    }

    /// Shorthands that take the argument types from the method.
    template <class Obj, class C, class R, class... P>
    static void AddListener(std::string_view eventType, Obj* obj, R (C::*method)(P...)) {
        AddListener(eventType, Callback<std::remove_cvref_t<P>...>::Bind(obj, method));
    }
    template <class Obj, class C, class R, class... P>
    static void AddListener(std::string_view eventType, const Obj* obj, R (C::*method)(P...) const) {
        AddListener(eventType, Callback<std::remove_cvref_t<P>...>::Bind(obj, method));
    }
    template <class Obj, class C, class R, class... P>
    static void RemoveListener(std::string_view eventType, Obj* obj, R (C::*method)(P...)) {
        RemoveListener(eventType, Callback<std::remove_cvref_t<P>...>::Bind(obj, method));
    }
    template <class Obj, class C, class R, class... P>
    static void RemoveListener(std::string_view eventType, const Obj* obj, R (C::*method)(P...) const) {
        RemoveListener(eventType, Callback<std::remove_cvref_t<P>...>::Bind(obj, method));
    }

    /// Calls the name's listeners in the order they were added, before returning. Listeners of
    /// other argument types are skipped silently. A listener's exception reaches the caller and
    /// the listeners after it are not called. Listeners added or removed meanwhile count from
    /// the next broadcast on.
    template <class... Args>
    static void Broadcast(std::string_view eventType, const std::type_identity_t<Args>&... args) {
        if (engine::EventLog::get().enabled()) {
            const std::array<LogValue, sizeof...(Args)> logged{ToLogArg(args)...};
            WriteRecord(eventType, logged.data(), logged.size());
        }
        using List = std::vector<Callback<Args...>>;
        Entry* e = Find(eventType);
        if (e == nullptr || e->type != typeid(List)) return;
        // Holding the list keeps it whole while listeners change the table.
        std::shared_ptr<const List> list = std::static_pointer_cast<const List>(e->list);
        for (const auto& cb : *list) cb(args...);
    }

    /// Empties the whole table.
    static void ClearAllDelegate();

private:
    struct Entry {
        std::type_index type;  // the list's callback type, fixed by the first listener
        std::shared_ptr<const void> list;
    };
    using Table = std::map<std::string, Entry, std::less<>>;

    /// Null once the table has been torn down at exit.
    static Table* table();

    static Entry* Find(std::string_view eventType);
    static void Store(std::string_view eventType, std::type_index type, std::shared_ptr<const void> list);
    static void Erase(std::string_view eventType);
    [[noreturn]] static void ThrowMismatch(std::string_view eventType, std::type_index have, std::type_index want);
    static void WriteRecord(std::string_view eventType, const LogValue* args, std::size_t count);
};
