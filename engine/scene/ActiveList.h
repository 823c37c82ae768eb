#pragma once
// The components of one type now active and enabled, in the order they became so, for the
// systems that walk them every frame instead of the scene. Main thread only.
#include <algorithm>
#include <vector>

namespace engine {

/// One component's place in the list of its type: added on enable, removed on disable and in
/// the destructor (one destroyed without onDisable, never live or in a torn-down scene, must
/// not stay listed). Removal keeps the order (draw order among equals follows it); it is rare.
template <class T>
class ActiveList {
public:
    ActiveList() = default;
    ActiveList(const ActiveList&) = delete;  // a copy would think itself listed
    ActiveList& operator=(const ActiveList&) = delete;

    static const std::vector<T*>& all() { return items(); }

    void add(T* self) {
        if (m_listed) return;
        items().push_back(self);
        m_listed = true;
    }
    void remove(T* self) {
        if (!m_listed) return;
        auto& v = items();
        v.erase(std::find(v.begin(), v.end(), self));
        m_listed = false;
    }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> v;
        return v;
    }
    bool m_listed = false;
};

}  // namespace engine
