#include "match/RunContext.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "match/GameData.h"
#include "match/PrefKeys.h"

namespace {

// A saved value the game cannot play (a damaged store, a tester's typo) plays the nearest one
// that it can; the store keeps what it had until the game writes the next level.
int PlayableLevel(const LevelRules& rules, int saved) {
    if (rules.IsPlayable(saved)) return saved;
    engine::log::warning("saved level " + std::to_string(saved) + " is no level the game plays; level 1 plays");
    return 1;
}

int PlayableRandomLevel(const LevelRules& rules, int saved) {
    const int first = rules.FirstLoopScene(), last = rules.LastLoopScene();
    if (saved >= first && saved <= last) return saved;
    const int nearest = saved < first ? first : last;
    engine::log::warning("saved loop scene " + std::to_string(saved) + " is not one of levels " +
                         std::to_string(first) + " to " + std::to_string(last) + "; level " + std::to_string(nearest) +
                         " plays");
    return nearest;
}

}  // namespace

RunContext::RunContext() = default;
RunContext::~RunContext() = default;

BindableProperty<int>& RunContext::level() {
    if (!m_level) {
        m_level = std::make_unique<BindableProperty<int>>(PlayableLevel(rules, GameData::GetLevel()));
        BindableProperty<int>* p = m_level.get();
        p->OnChange += [p] { GameData::SetLevel(p->Value()); };
    }
    return *m_level;
}

BindableProperty<int>& RunContext::randomLevel() {
    if (!m_randomLevel) {
        // The default (no key yet) is the design's 1; only a stored value is a damaged one.
        int saved = GameData::GetRandomLevel();
        if (engine::prefs().hasKey(PrefKeys::RandomLevel)) saved = PlayableRandomLevel(rules, saved);
        m_randomLevel = std::make_unique<BindableProperty<int>>(saved);
        BindableProperty<int>* p = m_randomLevel.get();
        p->OnChange += [p] { GameData::SetRandomLevel(p->Value()); };
    }
    return *m_randomLevel;
}
