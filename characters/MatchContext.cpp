/*
 * Finds the match object of the current run, remembers it, and can have one made when the scene
 * has none. The rest answers questions about the characters in m_SnackList, which holds children
 * and snakes together, so each query filters by IsSnack().
 */
#include "characters/MatchContext.h"

#include <limits>
#include <stdexcept>

#include "characters/BaseControl.h"
#include "characters/ParentControl.h"
#include "core/RunState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
struct MatchLookup {
    engine::Ref<MatchContext> found;
    MatchContext::Maker make = nullptr;
};

MatchContext* Find(MatchLookup& l) {
    MatchContext* m = l.found.get();
    // A match being destroyed counts as gone, so the scene is searched again. A failed search
    // stores an empty reference, and the next call searches anew.
    if (m && !m->gameObject().isDestroying()) return m;
    m = engine::SceneManager::get().findObjectOfType<MatchContext>();
    l.found = engine::Ref<MatchContext>(m);
    return m;
}
}  // namespace

MatchContext* MatchContext::Current() {
    auto& l = RunState::get<MatchLookup>();
    if (MatchContext* m = Find(l)) return m;
    // SetMaker() must have been called before this point if the scene may lack a match.
    if (!l.make) throw std::logic_error("no match in the scene and no way to make one");
    MatchContext* made = l.make();
    l.found = engine::Ref<MatchContext>(made);
    return made;
}

MatchContext* MatchContext::Existing() {
    // No lookup made yet (or the process is ending): search without keeping anything.
    if (auto* l = RunState::find<MatchLookup>()) return Find(*l);
    // Unlike Current(), this returns null when there is no match, and makes none.
    return engine::SceneManager::get().findObjectOfType<MatchContext>();
}

void MatchContext::SetMaker(Maker make) { RunState::get<MatchLookup>().make = make; }

BaseControl* MatchContext::childPlayer() const { return m_childPlayer.get(); }
void MatchContext::setChildPlayer(BaseControl* c) { m_childPlayer = engine::Ref<BaseControl>(c); }
BaseControl* MatchContext::localPlayer() const { return m_localPlayer.get(); }
void MatchContext::setLocalPlayer(BaseControl* c) { m_localPlayer = engine::Ref<BaseControl>(c); }
ParentControl* MatchContext::parentCtrl() const { return m_parentCtrl.get(); }
void MatchContext::setParentCtrl(ParentControl* p) { m_parentCtrl = engine::Ref<ParentControl>(p); }

// Counts inactive children too, whereas the live snake queries require an active object.
int MatchContext::ChildCount() const {
    int n = 0;
    for (BaseControl* c : m_SnackList)
        if (!c->IsSnack()) ++n;
    return n;
}

int MatchContext::LiveSnakeCount() const {
    int n = 0;
    for (BaseControl* c : m_SnackList)
        if (c->IsSnack() && c->gameObject().activeSelf()) ++n;
    return n;
}

std::vector<int> MatchContext::LiveSnakeList() const {
    std::vector<int> out;
    // Returns positions in m_SnackList: for child, live snake, inactive snake, live snake the
    // result is {1, 3}. They hold only until the list changes.
    for (size_t i = 0; i < m_SnackList.size(); ++i)
        if (m_SnackList[i]->IsSnack() && m_SnackList[i]->gameObject().activeSelf()) out.push_back(static_cast<int>(i));
    return out;
}

BaseControl* MatchContext::FindNearSnake(const BaseControl* centen, float radius) const {
    BaseControl* choice = nullptr;
    float best = std::numeric_limits<float>::infinity();
    engine::Vec3 from = centen->transform().position();
    for (BaseControl* c : m_SnackList) {
        if (&c->gameObject() == &centen->gameObject() || !c->IsShow() || !c->IsSnack() || c->IsInvincible) continue;
        float d = engine::Vec3::distance(c->transform().position(), from);
        // "At most" on both: on equal distances the later entry wins.
        if (d <= radius && d <= best) {
            best = d;
            choice = c;
        }
    }
    return choice;
}
