#pragma once
// The listener list behind a widget's event (a button's click, a toggle's change). Listeners
// may add listeners or remove them all while the event runs: the list itself is never resized
// mid-call (a moved std::function would pull the running listener out from under itself), so
// additions join after the outermost call and a removal only stops the remaining calls.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener listener) {
        if (!listener) return;
        if (m_depth > 0)
            m_added.push_back(std::move(listener));
        else
            m_listeners.push_back(std::move(listener));
    }

    void removeAllListeners() {
        m_added.clear();
        if (m_depth > 0)
            m_cleared = true;
        else
            m_listeners.clear();
    }

    /// Listeners that a call would run (those added during a call included).
    size_t listenerCount() const { return (m_cleared ? 0 : m_listeners.size()) + m_added.size(); }

    void invoke(Args... args) {
        Dispatch guard(*this);
        for (size_t i = 0, n = m_listeners.size(); i < n && !m_cleared; ++i) m_listeners[i](args...);
    }

private:
    // Settles additions and removals when the outermost call ends, also when a listener throws.
    struct Dispatch {
        explicit Dispatch(UiEvent& e) : event(e) { ++event.m_depth; }
        ~Dispatch() {
            if (--event.m_depth > 0) return;
            if (event.m_cleared) {
                event.m_listeners.clear();
                event.m_cleared = false;
            }
            for (auto& l : event.m_added) event.m_listeners.push_back(std::move(l));
            event.m_added.clear();
        }
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;
        UiEvent& event;
    };

    std::vector<Listener> m_listeners;
    std::vector<Listener> m_added;
    int m_depth = 0;
    bool m_cleared = false;
};

}  // namespace engine
