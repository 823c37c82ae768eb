#include "engine/bt/BehaviourTree.h"

namespace engine::bt {

Status Wait::tick(float dt) {
    // The wait starts on its first tick; that frame's time was spent before it started.
    if (!m_started)
        m_started = true;
    else
        m_elapsed += dt;
    return m_elapsed >= m_seconds ? Status::Success : Status::Running;
}

Status Sequence::tick(float dt) {
    for (size_t i = m_running; i < m_children.size(); ++i) {
        Status s = m_children[i]->tick(dt);
        if (s == Status::Running) {
            m_running = i;
            return s;
        }
        if (s == Status::Failure) {
            m_running = 0;
            return s;
        }
    }
    m_running = 0;
    return Status::Success;
}

void Sequence::reset() {
    m_running = 0;
    for (auto& c : m_children) c->reset();
}

Status Tree::tick(float dt) {
    Status s = m_root->tick(dt);
    if (s != Status::Running) m_root->reset();
    return s;
}

}  // namespace engine::bt
