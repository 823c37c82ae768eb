#include "engine/input/Joystick.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace engine {

Joystick& Joystick::get() {
    static Joystick j;
    return j;
}

void Joystick::setValue(Vec2 v) {
    m_holdUntil = -1;
    if (v == m_value) return;
    m_value = v;
    // Listeners may add or remove listeners while hearing it: removal only blanks the entry
    // until the walk is over, and entries added during the walk wait for the next change.
    m_dispatching = true;
    const size_t n = m_listeners.size();
    for (size_t i = 0; i < n; ++i)
        if (ObjectRegistry::resolve(m_listeners[i].owner)) m_listeners[i].fn(v);
    m_dispatching = false;
}

void Joystick::hold(Vec2 v, double seconds) {
    setValue(v);
    m_holdUntil = m_now + seconds;
}

void Joystick::tick(double unscaledNow) {
    m_now = unscaledNow;
    if (m_holdUntil >= 0 && unscaledNow >= m_holdUntil - 1e-9) setValue({});
    // Owners that are gone leave the list here rather than while it is being walked.
    if (!m_dispatching) std::erase_if(m_listeners, [](const Listener& l) { return !ObjectRegistry::resolve(l.owner); });
}

void Joystick::addListener(const Object* owner, std::function<void(Vec2)> fn) {
    removeListener(owner);
    m_listeners.push_back({owner->id(), std::move(fn)});
}

void Joystick::removeListener(const Object* owner) {
    if (m_dispatching) {
        for (auto& l : m_listeners)
            if (l.owner == owner->id()) l.owner = ObjectId{};
        return;
    }
    std::erase_if(m_listeners, [&](const Listener& l) { return l.owner == owner->id(); });
}

void Joystick::reset() {
    m_listeners.clear();
    m_value = {};
    m_holdUntil = -1;
    m_now = 0;
}

Keyboard& Keyboard::get() {
    static Keyboard k;
    return k;
}

void Keyboard::press(std::string_view key) {
    if (m_count >= kMax || key.size() >= sizeof(m_keys[0])) return;
    char* slot = m_keys[m_count++];
    for (size_t i = 0; i < key.size(); ++i)
        slot[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[i])));
    slot[key.size()] = 0;
}

bool Keyboard::getKeyDown(std::string_view key) const {
    for (int i = 0; i < m_count; ++i) {
        const char* k = m_keys[i];
        if (std::strlen(k) != key.size()) continue;
        bool same = true;
        for (size_t j = 0; j < key.size() && same; ++j)
            same = k[j] == static_cast<char>(std::tolower(static_cast<unsigned char>(key[j])));
        if (same) return true;
    }
    return false;
}

}  // namespace engine
